// The positioning tool's modeless dialog: one OSGB data set shown as a scene layer, its
// positioning (typed or picked point pairs) and the camera targets of its two zoom buttons.
#pragma once

#include <afxwin.h>

#include <gepnt3d.h>
#include <gevec3d.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "locate/location_record.h"
#include "locate/registration.h"
#include "qvz3d/records.h"

class CQmLayer;

/** Which dialog point a pending mouse pick fills. */
enum PickMode : int {
    kPickNone = 0,
    kPickPhotoPoint1 = 1,
    kPickPhotoPoint2 = 2,
    kPickModelPoint1 = 3,
    kPickModelPoint2 = 4,
};

/** Rubber-line phase while the second point of a side is picked. */
enum DragPhase : int {
    kDragNone = 0,
    kDragPhotoSide = 1,  ///< photoPoint1 to photoPoint2
    kDragModelSide = 2,  ///< modelPoint1 to modelPoint2
};

class COSGLocationDlg : public CDialog {
    DECLARE_DYNAMIC(COSGLocationDlg)

public:
    /** Built without a window; Create(IDD, parent) makes it from the module's template. */
    explicit COSGLocationDlg(CWnd* pParent = NULL);
    /** Releases the tool's drawing group at the host (ReleaseHostDrawings). */
    ~COSGLocationDlg() override;

    enum { IDD = 3008 };

    // ---- state; the listener reads and writes pickMode, dragPhase, ignoreNextPickMiss ----
    bool ignoreNextPickMiss = true;       ///< one missed first-point pick is forgiven
    QVZ3D::DrawingGroupRecord drawingGroup;  ///< the tool's group; groupId is toolGroupId
    QVZ3D::ObjectId dragTextLayerId{};    ///< text layer inside the group (zero: none)
    QVZ3D::ObjectId pointText1Id{};       ///< coordinate text at the line's first end
    QVZ3D::ObjectId pointText2Id{};       ///< coordinate text at the line's second end
    CString dataPath;                     ///< data-set folder, Windows path
    QVZ3D::CameraRecord savedView;        ///< camera right after the data-set layer was added
    int locationType = lx3d::kSinglePointMethod;  ///< 0 two-point, 1 single-point method
    CString layerName;                    ///< the data set's scene layer
    int pickMode = kPickNone;             ///< PickMode of the pending pick
    AcGePoint3d photoPoint1;              ///< photography coordinates
    AcGePoint3d photoPoint2;              ///< photography coordinates
    AcGePoint3d modelPoint1;              ///< model coordinates
    AcGePoint3d modelPoint2;              ///< model coordinates
    int dragPhase = kDragNone;            ///< DragPhase of the rubber line
    CQmLayer* modelLayer = nullptr;       ///< first model layer (types 1, 4); not owned
    bool modelBoxValid = false;           ///< the corners hold the scene model's box
    AcGePoint3d modelBoxCorner1;          ///< model coordinates
    AcGePoint3d modelBoxCorner2;          ///< model coordinates
    AcGeVector3d sceneOrigin;             ///< world = model + sceneOrigin
    lx3d::RegistrationTransform registration;  ///< photography onto model, at the last load
    bool registered = false;              ///< a positioning file was found at the last load

    CComboBox methodCombo;
    CEdit dataPathEdit;
    CEdit photo1XEdit, photo1YEdit, photo1ZEdit;
    CEdit photo2XEdit, photo2YEdit, photo2ZEdit;
    CEdit model1XEdit, model1YEdit, model1ZEdit;
    CEdit model2XEdit, model2YEdit, model2ZEdit;
    CButton pickPhoto2Button;
    CButton pickModel2Button;

    // ---- positioning ----
    /** Enables the second-point edits and pick buttons for the two-point method only. */
    void UpdateMethodControls();
    /** Shows p in three edits, FormatCoordinate each. */
    void ShowPointInEdits(const AcGePoint3d& p, CEdit& ex, CEdit& ey, CEdit& ez);
    /** Shows the four stored points in their edits (typed, unapplied text is replaced). */
    void RefreshPointEdits();
    /** Reads the coordinate edits into the points, first pair then (two-point method) second
     *  pair; false at the first refused edit, after its message (earlier values stay). */
    bool ValidateAndStorePoints();
    /** Selects the method's combo entry, completes the single-point method's second points,
     *  computes registration from the points and shows them. */
    void UpdateRegistration();
    /** The method and the four points as one record. */
    lx3d::LocationRecord Location() const;
    /** Takes the method and the four points of record. */
    void SetLocation(const lx3d::LocationRecord& record);

    // ---- the data set in the scene ----
    /** Asks for a data-set folder; false when the user cancelled (nothing changes). */
    bool ChooseDataFolder();
    /** Builds the data-set layer anew and loads its positioning; false when the old layer
     *  could not be removed or the new one was refused (the message has been shown). */
    bool LoadDataSet();
    /** Removes the scene layer of that name if there is one; false (message shown) when the
     *  host refuses. */
    bool RemoveDataLayer(const CString& name);
    /** Adds the data set as the scene layer name and takes savedView; false with the host's
     *  reason in error. */
    bool AddDataLayer(const CString& name, CString& error);
    /** Reads init.ini, else metadata.xml; without either, or with one whose numbers cannot
     *  place the data set, zero points and a message from a worker thread. Always true. */
    bool LoadLocation();
    /** Worker thread: the message about missing or unusable positioning files; returns when
     *  it closes.
     *  parameter is the thread's MessageThreadStart. */
    static DWORD WINAPI ShowNoLocationMessage(LPVOID parameter);
    /** Takes the scene model's box (model coordinates) and the first model layer. */
    bool ComputeModelBounds();
    /** Looks at the model box's centre from 1000 units along the current viewing direction,
     *  else zooms onto modelLayer; a camera without direction is left alone. */
    void ZoomToModel();

    // ---- picks (called by the listener) ----
    /** Stores a world point into the point that mode names, in that point's frame. */
    void StorePickedPoint(const AcGePoint3d& worldPoint, int mode);
    /** Redraws the rubber line of dragPhase and its two coordinate texts. */
    void DrawDragLine();
    /** Replaces the coordinate text of line end 1 or 2 at point (model coordinates). */
    void ShowPointText(int end, const AcGePoint3d& point);
    /** Removes the rubber line and both coordinate texts. */
    void ClearDragFeedback();
    /** Gives the keyboard focus to the host's 3D view; false when the host has none. */
    bool FocusHostView();
    /** Ends a pending pick without taking it: the four points back to their values when its
     *  pick button was pressed, rubber line and texts removed, pickMode and dragPhase 0. The
     *  window is left as it is. Without a pending pick nothing happens. */
    void EndPick();

    /** Removes the tool's text layer and, if that worked, its drawing group at the host. */
    void ReleaseHostDrawings();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    afx_msg void OnBrowseData();
    afx_msg void OnMethodChanged();
    afx_msg void OnApply();
    afx_msg void OnPickPhotoPoint1();
    afx_msg void OnPickPhotoPoint2();
    afx_msg void OnPickModelPoint1();
    afx_msg void OnPickModelPoint2();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnZoomToPhoto();
    afx_msg void OnZoomToModel();
    afx_msg void OnClickedOk();

    DECLARE_MESSAGE_MAP()

private:
    /** The pick buttons' common road: hide, focus the view, wait for the pick of mode. */
    void StartPick(int mode);
    /** dataPath = path, shown in the data-path edit. */
    void NameDataSet(const CString& path);
    /** Sets sceneOrigin from the host when it has one. */
    void RefreshSceneOrigin();
    /** Reads one coordinate edit into value; false (message shown) when refused. */
    bool ReadCoordinate(CEdit& edit, double& value, bool photoSide);

    /** Starts ShowNoLocationMessage with text on a thread of its own; returns once it runs. */
    void StartNoLocationMessage(LPCSTR text);
    /** Waits up to timeoutMs for each message thread; true when none is left running. */
    bool WaitForMessageThreads(DWORD timeoutMs);

    /** Set by a message thread once it runs; owned by the dialog until the thread is joined. */
    struct MessageThreadStart {
        std::atomic<bool> started{false};
        std::string text;  ///< the message, CP936
    };
    struct MessageThread {
        HANDLE handle;
        std::unique_ptr<MessageThreadStart> start;
    };
    std::vector<MessageThread> messageThreads_;  ///< message threads not yet joined
    /** The folder whose layer the last successful load added and whose files gave the points;
     *  empty while the scene shows none (nothing loaded yet, or the last load failed after the
     *  old layer was gone). Apply writes only into this folder. */
    CString loadedDataPath_;
    /** photoPoint1, photoPoint2, modelPoint1, modelPoint2 when the pending pick started. */
    AcGePoint3d pointsBeforePick_[4];
};
