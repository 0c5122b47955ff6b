// The wizard's "Urbis数据" page: the city-model index files of the project.
#pragma once

#include <vector>

#include <afxwin.h>

#include "resources/resource.h"
#include <XTToolkitPro.h>

#include "project/project_entries.h"

using lx3d::UrbisIndexEntry;

/** Child page that keeps the ordered list of city-model index files and their index marks;
 *  the rows of its report always mirror indexEntries in the same order. */
class CLX3DUrbisDlg : public CDialog {
    DECLARE_DYNAMIC(CLX3DUrbisDlg)

public:
    enum { IDD = IDD_URBIS_DIALOG };

    explicit CLX3DUrbisDlg(CWnd* pParent = nullptr);
    ~CLX3DUrbisDlg() override;

    /** Creates the page's window from its template as a child of pParentWnd. */
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;

    /** Copy of the list at the moment of the call, top row first. */
    std::vector<UrbisIndexEntry> GetIndexEntries() const;
    /** Rebuilds every row of the report from indexEntries. */
    void RefreshIndexList();

    CXTPButton addButton;
    CXTPButton deleteButton;
    CXTPButton moveUpButton;
    CXTPButton moveDownButton;
    CXTPReportControl indexList;
    std::vector<UrbisIndexEntry> indexEntries;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void InitIndexColumns();
    /** Position of the first selected row; -1 when no row is selected. */
    int FirstSelectedRow() const;
    void MoveEntry(int from, int to);

    afx_msg void OnAddIndexFile();
    afx_msg void OnDeleteIndexFile();
    afx_msg void OnMoveIndexUp();
    afx_msg void OnMoveIndexDown();
    afx_msg void OnIndexChecked(NMHDR* pNotifyStruct, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
