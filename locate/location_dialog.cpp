/*
 * Runs the dialog that positions a data set against a city model by one or two pairs of points. On
 * Apply, coordinates go from the edits into the point members and on to the data set's file;
 * reloading then reads them back, recomputes the registration and refreshes the edits. Location
 * and SetLocation carry the members to and from the record that the file and registration
 * functions use. A pick hides the dialog and first copies the points, so that closing during a
 * pick can restore them. Host services may be null and are checked before use.
 */
#include "locate/location_dialog.h"

#include "frame/host_interfaces.h"
#include "locate/coordinate_text.h"
#include "locate/host_lod_setting.h"
#include "locate/location_files.h"
#include "locate/location_texts.h"
#include "lx3d/ui/prompts.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(COSGLocationDlg, CDialog)

BEGIN_MESSAGE_MAP(COSGLocationDlg, CDialog)
    ON_BN_CLICKED(IDC_BTN_BROWSE_DATA, &COSGLocationDlg::OnBrowseData)
    ON_CBN_SELCHANGE(IDC_COMBO_METHOD, &COSGLocationDlg::OnMethodChanged)
    ON_BN_CLICKED(IDC_BTN_APPLY, &COSGLocationDlg::OnApply)
    ON_BN_CLICKED(IDC_BTN_PICK_PHOTO1, &COSGLocationDlg::OnPickPhotoPoint1)
    ON_BN_CLICKED(IDC_BTN_PICK_PHOTO2, &COSGLocationDlg::OnPickPhotoPoint2)
    ON_BN_CLICKED(IDC_BTN_PICK_MODEL1, &COSGLocationDlg::OnPickModelPoint1)
    ON_BN_CLICKED(IDC_BTN_PICK_MODEL2, &COSGLocationDlg::OnPickModelPoint2)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_BTN_ZOOM_PHOTO, &COSGLocationDlg::OnZoomToPhoto)
    ON_BN_CLICKED(IDC_BTN_ZOOM_MODEL, &COSGLocationDlg::OnZoomToModel)
    ON_BN_CLICKED(IDOK, &COSGLocationDlg::OnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &COSGLocationDlg::OnCancel)
END_MESSAGE_MAP()

COSGLocationDlg::COSGLocationDlg(CWnd* pParent)
    : CDialog(IDD, pParent), layerName(lx3d::texts::kLayerName)
{
}

COSGLocationDlg::~COSGLocationDlg()
{
    // Unloaded in the middle of a drag: the line and its texts are the host's, and would stay.
    if (dragPhase != kDragNone) ClearDragFeedback();
    ReleaseHostDrawings();
    // The message threads run this module's code and show its texts, so none may outlive it.
    // One that had not yet asked when the module's boxes were closed asks now: answer it too.
    for (int attempt = 0; attempt < 5 && !WaitForMessageThreads(50); ++attempt)
        lx3d::ui::CloseOpenMessageBoxes();
    for (const MessageThread& thread : messageThreads_) CloseHandle(thread.handle);
    // The start records freed here own the texts that the message threads show, which is why the
    // wait comes first.
    messageThreads_.clear();
}

// The first call attaches the controls to their windows. Until then their handles are NULL, which
// is why the methods that also run during loading test GetSafeHwnd.
void COSGLocationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_METHOD, methodCombo);
    DDX_Control(pDX, IDC_EDIT_DATAPATH, dataPathEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO1_X, photo1XEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO1_Y, photo1YEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO1_Z, photo1ZEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO2_X, photo2XEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO2_Y, photo2YEdit);
    DDX_Control(pDX, IDC_EDIT_PHOTO2_Z, photo2ZEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL1_X, model1XEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL1_Y, model1YEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL1_Z, model1ZEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL2_X, model2XEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL2_Y, model2YEdit);
    DDX_Control(pDX, IDC_EDIT_MODEL2_Z, model2ZEdit);
    DDX_Control(pDX, IDC_BTN_PICK_PHOTO2, pickPhoto2Button);
    DDX_Control(pDX, IDC_BTN_PICK_MODEL2, pickModel2Button);
}

BOOL COSGLocationDlg::OnInitDialog()
{
    // The base class runs DoDataExchange, so the combo box and edits can be used only after this
    // call.
    CDialog::OnInitDialog();

    methodCombo.ResetContent();
    // The order of insertion fixes the indexes: 0 is the two-point method and 1 the single-point
    // one. OnMethodChanged and UpdateRegistration depend on this.
    methodCombo.AddString(lx3d::texts::kTwoPointMethod);
    methodCombo.AddString(lx3d::texts::kSinglePointMethod);

    std::string path = dataPath.str();
    if (lx3d::ReadHostLodSetting(path)) {
        dataPath = path.c_str();
        dataPathEdit.SetWindowText(dataPath);
        LoadDataSet();
        // A successful load has already selected the method. This and the next call also bring the
        // controls in line with locationType when the load failed.
        methodCombo.SetCurSel(locationType);
        UpdateMethodControls();
    } else {
        // ReadHostLodSetting may have set path to a folder that does not exist. The path is kept
        // but nothing is loaded, so loadedDataPath_ does not match it and OnApply refuses to write
        // there.
        dataPath = path.c_str();
    }

    CoCreateGuid(&drawingGroup.groupId);
    if (QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups) {
        // The text layer is created only after its group exists; ReleaseHostDrawings takes them
        // down in the reverse order.
        if (groups->CreateGroup(&drawingGroup, 1, &drawingGroup))
            groups->CreateLayer(&dragTextLayerId, 1);
    }
    return TRUE;
}

void COSGLocationDlg::OnBrowseData()
{
    // A data set that cannot be shown brings the picker back after its message.
    while (ChooseDataFolder()) {
        // The loop ends with the first data set that loads, or when the user cancels the picker.
        if (LoadDataSet()) break;
    }
}

void COSGLocationDlg::OnMethodChanged()
{
    // With no selection GetCurSel returns -1, which falls to the single-point method.
    locationType = methodCombo.GetCurSel() == 0 ? lx3d::kTwoPointMethod : lx3d::kSinglePointMethod;
    UpdateMethodControls();
}

// The second pair is only disabled, not cleared, so its values are still there when the user
// switches back to two points.
void COSGLocationDlg::UpdateMethodControls()
{
    const BOOL enable = locationType == lx3d::kTwoPointMethod;
    CWnd* secondPointControls[] = {&photo2XEdit, &photo2YEdit, &photo2ZEdit, &model2XEdit,
                                   &model2YEdit, &model2ZEdit, &pickPhoto2Button, &pickModel2Button};
    for (CWnd* control : secondPointControls) {
        if (control->GetSafeHwnd() != NULL) control->EnableWindow(enable);
    }
}

// Validation comes first because it also stores the edits in the point members, and Location()
// builds the record to be written from those members.
void COSGLocationDlg::OnApply()
{
    if (!ValidateAndStorePoints()) return;
    if (loadedDataPath_.IsEmpty() || dataPath != loadedDataPath_) {
        // Without a data set the file would land in the root folder of the current drive; a
        // folder the host's settings name but that was missing at start was never loaded; and
        // after a failed load the points belong to no folder the dialog names.
        MessageBox(lx3d::texts::kNoDataSetChosen, NULL, MB_OK);
        return;
    }
    lx3d::FileFailure failure;
    if (!lx3d::WriteLocationIni(dataPath.str(), Location(), &failure)) {
        // Reloading now would read the old file back over the points the user typed.
        CString message;
        message.Format(lx3d::texts::kSaveFailedFormat, failure.localMessage().c_str());
        MessageBox(message, NULL, MB_OK);
        return;
    }
    // Reloading replaces the layer and reads the written file back, so the points and the
    // registration shown afterwards are those on disk.
    LoadDataSet();
}

// value is assigned only on success, so a refused text leaves the stored coordinate as it was.
bool COSGLocationDlg::ReadCoordinate(CEdit& edit, double& value, bool photoSide)
{
    CString text;
    edit.GetWindowText(text);
    const std::optional<double> read =
        lx3d::IsCoordinateText(text.str()) ? lx3d::CoordinateValue(text.str()) : std::nullopt;
    if (!read) {
        MessageBox(photoSide ? lx3d::texts::kInvalidPhotoCoordinate
                             : lx3d::texts::kInvalidModelCoordinate,
                   NULL, MB_OK);
        return false;
    }
    value = *read;
    return true;
}

bool COSGLocationDlg::ValidateAndStorePoints()
{
    // Each row binds an edit to the member it fills by reference, so reading a row stores it at
    // once. If photo X reads 12.5 and photo Y is refused, photoPoint1.x is already 12.5 while the
    // later members are unchanged.
    struct Field {
        CEdit& edit;
        double& value;
        bool photoSide;
    };
    const Field firstPair[] = {
        {photo1XEdit, photoPoint1.x, true},  {photo1YEdit, photoPoint1.y, true},
        {photo1ZEdit, photoPoint1.z, true},  {model1XEdit, modelPoint1.x, false},
        {model1YEdit, modelPoint1.y, false}, {model1ZEdit, modelPoint1.z, false},
    };
    for (const Field& field : firstPair) {
        if (!ReadCoordinate(field.edit, field.value, field.photoSide)) return false;
    }
    // In single-point mode the second pair is not read, so a bad text in its disabled edits cannot
    // block Apply.
    if (locationType == lx3d::kTwoPointMethod) {
        const Field secondPair[] = {
            {photo2XEdit, photoPoint2.x, true},  {photo2YEdit, photoPoint2.y, true},
            {photo2ZEdit, photoPoint2.z, true},  {model2XEdit, modelPoint2.x, false},
            {model2YEdit, modelPoint2.y, false}, {model2ZEdit, modelPoint2.z, false},
        };
        for (const Field& field : secondPair) {
            if (!ReadCoordinate(field.edit, field.value, field.photoSide)) return false;
        }
    }
    // Coordinates within the limit always register; this only keeps a pair set whose
    // registration is not finite from ever being stored.
    if (lx3d::FindLocationFault(Location())) {
        MessageBox(lx3d::texts::kInvalidPhotoCoordinate, NULL, MB_OK);
        return false;
    }
    return true;
}

// The edits hold three decimals and Apply reads the edits, so a picked 1.23456 is shown, and later
// saved, as 1.235.
void COSGLocationDlg::ShowPointInEdits(const AcGePoint3d& p, CEdit& ex, CEdit& ey, CEdit& ez)
{
    ex.SetWindowText(lx3d::FormatCoordinate(p.x).c_str());
    ey.SetWindowText(lx3d::FormatCoordinate(p.y).c_str());
    ez.SetWindowText(lx3d::FormatCoordinate(p.z).c_str());
}

void COSGLocationDlg::RefreshPointEdits()
{
    // Without a window there are no edits to fill; the point members stay the source, and
    // OnShowWindow fills the edits once the dialog appears.
    if (GetSafeHwnd() == NULL) return;
    ShowPointInEdits(photoPoint1, photo1XEdit, photo1YEdit, photo1ZEdit);
    ShowPointInEdits(photoPoint2, photo2XEdit, photo2YEdit, photo2ZEdit);
    ShowPointInEdits(modelPoint1, model1XEdit, model1YEdit, model1ZEdit);
    ShowPointInEdits(modelPoint2, model2XEdit, model2YEdit, model2ZEdit);
}

lx3d::LocationRecord COSGLocationDlg::Location() const
{
    lx3d::LocationRecord record;
    record.locationType = locationType;
    record.photoPoint1 = photoPoint1;
    record.modelPoint1 = modelPoint1;
    record.photoPoint2 = photoPoint2;
    record.modelPoint2 = modelPoint2;
    return record;
}

void COSGLocationDlg::SetLocation(const lx3d::LocationRecord& record)
{
    locationType = record.locationType;
    photoPoint1 = record.photoPoint1;
    modelPoint1 = record.modelPoint1;
    photoPoint2 = record.photoPoint2;
    modelPoint2 = record.modelPoint2;
}

void COSGLocationDlg::UpdateRegistration()
{
    lx3d::LocationRecord record = Location();
    registration = lx3d::ComputeRegistration(record);
    // Copying the record back lets the members and the edits follow any adjustment made while the
    // registration was computed.
    SetLocation(record);
    if (methodCombo.GetSafeHwnd() != NULL)
        methodCombo.SetCurSel(locationType != lx3d::kTwoPointMethod ? 1 : 0);
    RefreshPointEdits();
}

void COSGLocationDlg::StartPick(int mode)
{
    // A pick started while another one is pending restores to what the first one found.
    if (pickMode == kPickNone) {
        // The order of the four slots is photo 1, photo 2, model 1, model 2, and EndPick reads
        // them back in the same order.
        pointsBeforePick_[0] = photoPoint1;
        pointsBeforePick_[1] = photoPoint2;
        pointsBeforePick_[2] = modelPoint1;
        pointsBeforePick_[3] = modelPoint2;
    }
    Sleep(20);
    ShowWindow(SW_HIDE);
    FocusHostView();
    // The mode is set after the copy above, since kPickNone is what tells that no pick is pending.
    // A photo pick followed at once by a model pick therefore keeps the first copy.
    pickMode = mode;
}

void COSGLocationDlg::OnPickPhotoPoint1() { StartPick(kPickPhotoPoint1); }
void COSGLocationDlg::OnPickPhotoPoint2() { StartPick(kPickPhotoPoint2); }
void COSGLocationDlg::OnPickModelPoint1() { StartPick(kPickModelPoint1); }
void COSGLocationDlg::OnPickModelPoint2() { StartPick(kPickModelPoint2); }

void COSGLocationDlg::RefreshSceneOrigin()
{
    QVZ3D::SceneOriginService* scene = hostInterfaces.sceneOrigin;
    // When the host cannot give an origin, the last known sceneOrigin stays in use.
    if (scene == nullptr || !scene->IsOriginAvailable()) return;
    QV3DViewAPI::AcGePoint3d origin;
    scene->GetOrigin(&origin);
    sceneOrigin.set(origin.x, origin.y, origin.z);
}

void COSGLocationDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow) return;
    // The origin has to be current before ComputeModelBounds, which subtracts it from the box
    // corners: a corner at x 500100 with an origin at 500000 is stored as 100. All three steps run
    // again when the dialog returns after a pick.
    RefreshSceneOrigin();
    RefreshPointEdits();
    ComputeModelBounds();
}

void COSGLocationDlg::OnZoomToPhoto()
{
    // savedView is the camera as AddDataLayer read it right after adding the layer.
    if (QVZ3D::CameraService* camera = hostInterfaces.camera) camera->SetCamera(&savedView);
}

// The box from ComputeModelBounds is preferred; without one the model layer's own zoom is used,
// and with neither nothing happens.
void COSGLocationDlg::OnZoomToModel() { ZoomToModel(); }

void COSGLocationDlg::EndPick()
{
    // Without a pick or drag under way the saved copies are stale, and restoring them would
    // overwrite the current points.
    if (pickMode == kPickNone && dragPhase == kDragNone) return;
    photoPoint1 = pointsBeforePick_[0];
    photoPoint2 = pointsBeforePick_[1];
    modelPoint1 = pointsBeforePick_[2];
    modelPoint2 = pointsBeforePick_[3];
    ClearDragFeedback();
    pickMode = kPickNone;
    dragPhase = kDragNone;
}

void COSGLocationDlg::OnClickedOk()
{
    // An unfinished pick is undone before the dialog closes. OK itself neither validates nor
    // writes the edits; saving is left to Apply.
    EndPick();
    ignoreNextPickMiss = true;
    CDialog::OnOK();
}

void COSGLocationDlg::OnCancel()
{
    EndPick();
    ignoreNextPickMiss = true;
    CDialog::OnCancel();
}

void COSGLocationDlg::ReleaseHostDrawings()
{
    QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups;
    // The group is removed only once its layer is gone, and each id is cleared only after the host
    // reports success, so a failed step keeps its id.
    if (groups == nullptr || !groups->RemoveLayer(&dragTextLayerId)) return;
    dragTextLayerId = QVZ3D::ObjectId{};
    if (groups->RemoveGroup(&drawingGroup.groupId)) drawingGroup.groupId = QVZ3D::ObjectId{};
}
