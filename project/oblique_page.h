// The wizard's "倾斜摄影" page: the oblique-photography data sets of the project.
#pragma once

#include <string>
#include <vector>

#include <afxwin.h>

#include "resources/resource.h"
#include <XTToolkitPro.h>

#include "project/oblique_pick.h"
#include "project/project_entries.h"
#include "qvz3d/records.h"

using lx3d::ObliqueDataset;

/** One data set of the page: what the project writes, and which sides the user picked. */
struct ObliqueDatasetEntry {
    ObliqueDataset dataset;
    bool photoSidePicked = false;  ///< photoPoint1/2 came from a pick
    bool modelSidePicked = false;  ///< modelPoint1/2 came from a pick
    /** Names the entry for as long as it is listed, wherever it moves: a pick finds its entry
     *  by this, never by position or folder (one folder may be listed twice). Never 0. */
    unsigned id = 0;
};

/** Child page that keeps the ordered list of data sets and shows it in a property grid, one
 *  category per data set; the categories always mirror datasets in the same order. */
class CLX3DDozoDavizad : public CDialog {
    DECLARE_DYNAMIC(CLX3DDozoDavizad)

public:
    enum { IDD = IDD_DOZODAVIZAD_DIALOG };

    explicit CLX3DDozoDavizad(CWnd* pParent = nullptr);
    ~CLX3DDozoDavizad() override;

    /** Creates the page's window from its template as a child of pParentWnd. */
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;

    /** Copy of the list at the moment of the call, first category first. A data set counts as
     *  positioned (pointsSet) once both of its sides have been picked and its points can place
     *  it (within the coordinate limit, a finite registration). */
    std::vector<ObliqueDataset> GetDatasets() const;
    /** One line for each data set with picked points that OK leaves without an init.ini, and
     *  why (one side only, or points that cannot place it); empty when there is none. */
    CString DescribeUnwrittenDatasets() const;
    /** Index of the listed entry id names; -1 when it is no longer listed. */
    int IndexOfEntry(unsigned id) const;

    /** Clears the grid and builds the rows of every data set; the "路径" row of data set
     *  selectIndex, or null when selectIndex names none. */
    CXTPPropertyGridItem* RebuildDatasetGrid(int selectIndex);
    /** Index in datasets of the data set whose category holds row (read from its "序号" row). */
    int DatasetIndexOfItem(CXTPPropertyGridItem* row) const;

    /** The pick in the 3D view that a pick button started; the listener feeds it. */
    ObliquePagePick& Pick() { return pick; }

    CXTPButton addButton;
    CXTPButton deleteButton;
    CXTPButton moveUpButton;
    CXTPButton moveDownButton;
    CXTPPropertyGrid datasetGrid;
    std::vector<ObliqueDatasetEntry> datasets;
    BOOL modelPickPending = FALSE;
    BOOL photoPickPending = FALSE;
    int currentDataset = -1;
    QVZ3D::DrawingGroupRecord drawingGroup;
    QVZ3D::ObjectId pageLayerId{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void SetUpDatasetGrid();
    void AddPointRows(CXTPPropertyGridItem* parent, LPCSTR caption, const AcGePoint3d& point);
    /** Data set of the grid's selected row; -1 when no row is selected. */
    int SelectedDataset() const;
    void MoveDataset(int from, int to);
    void ReleaseHostDrawings();
    /** Stores the points of a finished pick into the entry entryId names and shows them; a pick
     *  whose entry is gone, whose photography side was picked on a folder the entry no longer
     *  names (pickedPath), or whose points lie beyond the coordinate limit is dropped with a
     *  message. */
    void OnPickFinished(unsigned entryId, const std::string& pickedPath, ObliquePagePick::Side side,
                        const AcGePoint3d& point1, const AcGePoint3d& point2);
    void OnPathTyped(CXTPPropertyGridItem* row);
    /** Gives data set index the folder path; another folder than before drops the picked
     *  photography side, whose points belong to the old folder's coordinates. */
    void SetDatasetPath(int index, const std::string& path);

    afx_msg void OnAddDataset();
    afx_msg void OnDeleteDataset();
    afx_msg void OnMoveDatasetUp();
    afx_msg void OnMoveDatasetDown();
    afx_msg LRESULT OnGridNotify(WPARAM code, LPARAM object);

    DECLARE_MESSAGE_MAP()

private:
    friend class ObliquePagePick;
    ObliquePagePick pick;
    unsigned lastEntryId = 0;
};
