/*
 * Keeps the ordered list of data sets behind the page and applies the add, delete and move buttons
 * and finished picks to it. The list is the truth and the grid only a view: each change ends in
 * RebuildDatasetGrid, which makes all the rows anew. A pick starts from a grid button, runs in
 * ObliquePagePick and comes back through OnPickFinished, which looks its entry up by id because
 * positions may have shifted meanwhile. GetDatasets and DescribeUnwrittenDatasets judge entries
 * with the same fault test, so the explanation given to the user matches what counts as
 * positioned.
 */
#include "project/oblique_page.h"

#include <objbase.h>

#include <utility>

#include "frame/host_interfaces.h"
#include "locate/coordinate_limit.h"
#include "locate/location_files.h"
#include "locate/location_texts.h"
#include "project/browse_folder.h"
#include "project/wizard_texts.h"
#include "resources/resource.h"

namespace {
void ShowNotice(CWnd& owner, LPCSTR text) {
    owner.MessageBox(text, wizard_text::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
}

/** The positioning the project writer writes for a data set: the two-point method. */
lx3d::LocationRecord WrittenRecord(const ObliqueDataset& dataset) {
    lx3d::LocationRecord record;
    record.locationType = lx3d::kTwoPointMethod;
    record.photoPoint1 = dataset.photoPoint1;
    record.photoPoint2 = dataset.photoPoint2;
    record.modelPoint1 = dataset.modelPoint1;
    record.modelPoint2 = dataset.modelPoint2;
    return record;
}
}  // namespace

IMPLEMENT_DYNAMIC(CLX3DDozoDavizad, CDialog)

CLX3DDozoDavizad::CLX3DDozoDavizad(CWnd* pParent) : CDialog(IDD, pParent), pick(*this) {}

CLX3DDozoDavizad::~CLX3DDozoDavizad() {
    // A pick still running refers to this page; end it before the page goes.
    pick.Abandon();
    // Comes after Abandon, so the pick's line, texts and layer are gone before the page's own
    // layer and group are removed.
    ReleaseHostDrawings();
}

BOOL CLX3DDozoDavizad::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return CDialog::Create(nIDTemplate, pParentWnd);
}

void CLX3DDozoDavizad::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_OSG_ADD, addButton);
    DDX_Control(pDX, IDC_BTN_OSG_DELETE, deleteButton);
    DDX_Control(pDX, IDC_BTN_OSG_UP, moveUpButton);
    DDX_Control(pDX, IDC_BTN_OSG_DOWN, moveDownButton);
    DDX_Control(pDX, IDC_GRID_OSG, datasetGrid);
}

// clang-format off
BEGIN_MESSAGE_MAP(CLX3DDozoDavizad, CDialog)
    ON_BN_CLICKED(IDC_BTN_OSG_ADD, &CLX3DDozoDavizad::OnAddDataset)
    ON_BN_CLICKED(IDC_BTN_OSG_DELETE, &CLX3DDozoDavizad::OnDeleteDataset)
    ON_BN_CLICKED(IDC_BTN_OSG_UP, &CLX3DDozoDavizad::OnMoveDatasetUp)
    ON_BN_CLICKED(IDC_BTN_OSG_DOWN, &CLX3DDozoDavizad::OnMoveDatasetDown)
    ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, &CLX3DDozoDavizad::OnGridNotify)
END_MESSAGE_MAP()
// clang-format on

BOOL CLX3DDozoDavizad::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the buttons and the grid to their windows;
    // the calls below need that.
    CDialog::OnInitDialog();
    addButton.SetIcon(CSize(16, 16), IDI_ADD);
    deleteButton.SetIcon(CSize(16, 16), IDI_DELETE);
    moveUpButton.SetIcon(CSize(16, 16), IDI_MOVE_UP);
    moveDownButton.SetIcon(CSize(16, 16), IDI_MOVE_DOWN);
    SetUpDatasetGrid();
    RebuildDatasetGrid(-1);

    // The group needs its id before it is created, and the layer is created only once the group
    // exists.
    CoCreateGuid(&drawingGroup.groupId);
    if (QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups) {
        if (groups->CreateGroup(&drawingGroup, 1, &drawingGroup))
            groups->CreateLayer(&pageLayerId, 1);
    }
    return TRUE;
}

// Undoes OnInitDialog in reverse, layer before group. If the layer cannot be removed, the group is
// left alone and both ids are kept; an id is cleared only after its removal succeeded.
void CLX3DDozoDavizad::ReleaseHostDrawings() {
    QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups;
    if (groups == nullptr) return;
    if (!groups->RemoveLayer(&pageLayerId)) return;
    pageLayerId = QVZ3D::ObjectId{};
    if (groups->RemoveGroup(&drawingGroup.groupId)) drawingGroup.groupId = QVZ3D::ObjectId{};
}

std::vector<ObliqueDataset> CLX3DDozoDavizad::GetDatasets() const {
    std::vector<ObliqueDataset> copy;
    copy.reserve(datasets.size());
    for (const ObliqueDatasetEntry& entry : datasets) {
        copy.push_back(entry.dataset);
        // Computed on the copy, so the flag stored in the list plays no part. The fault test runs
        // only when both sides were picked; unpicked points are not judged.
        copy.back().pointsSet = entry.photoSidePicked && entry.modelSidePicked &&
                                !lx3d::FindLocationFault(WrittenRecord(entry.dataset));
    }
    return copy;
}

// An entry with neither side picked gets no line. With three data sets of which only the second
// has just one side picked, the result is the lead followed by one line numbered 2.
CString CLX3DDozoDavizad::DescribeUnwrittenDatasets() const {
    CString lines;
    for (size_t i = 0; i < datasets.size(); ++i) {
        const ObliqueDatasetEntry& entry = datasets[i];
        LPCSTR reason = nullptr;
        // True when exactly one side was picked. In the branch after it the flags are equal, so
        // testing the photography side alone stands for both.
        if (entry.photoSidePicked != entry.modelSidePicked)
            reason = entry.photoSidePicked ? wizard_text::kOnlyPhotoSidePicked
                                           : wizard_text::kOnlyModelSidePicked;
        else if (entry.photoSidePicked && lx3d::FindLocationFault(WrittenRecord(entry.dataset)))
            reason = wizard_text::kPointsCannotPlace;
        if (reason == nullptr) continue;
        CString line;
        line.Format(wizard_text::kUnwrittenDatasetFormat, static_cast<int>(i) + 1,
                    entry.dataset.path.c_str(), reason);
        lines += "\n";
        lines += line;
    }
    // Without this return the lead sentence would appear with nothing listed under it.
    if (lines.IsEmpty()) return lines;
    return CString(wizard_text::kUnwrittenDatasetsLead) + lines;
}

int CLX3DDozoDavizad::IndexOfEntry(unsigned id) const {
    for (size_t i = 0; i < datasets.size(); ++i) {
        if (datasets[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int CLX3DDozoDavizad::SelectedDataset() const {
    CXTPPropertyGridItem* selected = datasetGrid.GetSelectedItem();
    if (selected == nullptr) return -1;
    const int index = DatasetIndexOfItem(selected);
    // A number outside the list is turned into -1, so callers need only test for a negative index.
    return index >= 0 && index < static_cast<int>(datasets.size()) ? index : -1;
}

void CLX3DDozoDavizad::OnAddDataset() {
    const CString folder = BrowseFolder(this);
    if (folder.IsEmpty()) return;
    ObliqueDatasetEntry entry;
    entry.dataset.path = folder.str();
    // Incremented before use, so the first id is 1. A deleted entry's id is not handed out again,
    // which keeps a late pick from landing on a newer data set.
    entry.id = ++lastEntryId;
    datasets.push_back(std::move(entry));
    RebuildDatasetGrid(-1);
}

void CLX3DDozoDavizad::OnDeleteDataset() {
    const int index = SelectedDataset();
    if (index < 0) return;
    datasets.erase(datasets.begin() + index);
    // Erasing shifts the later entries down by one, so a remembered index could now name another
    // data set.
    currentDataset = -1;
    RebuildDatasetGrid(-1);
}

// Both indices must be in range; the two move handlers see to that. Whole entries are swapped, so
// ids and picked flags travel with their data sets.
void CLX3DDozoDavizad::MoveDataset(int from, int to) {
    std::swap(datasets[static_cast<size_t>(from)], datasets[static_cast<size_t>(to)]);
    currentDataset = to;
    // Selecting the moved row lets a repeated click move the same data set further.
    if (CXTPPropertyGridItem* row = RebuildDatasetGrid(to)) row->Select();
}

void CLX3DDozoDavizad::OnMoveDatasetUp() {
    const int index = SelectedDataset();
    if (index < 0) {
        ShowNotice(*this, wizard_text::kNothingToMove);
        return;
    }
    if (index == 0) {
        ShowNotice(*this, wizard_text::kAlreadyFirst);
        return;
    }
    MoveDataset(index, index - 1);
}

void CLX3DDozoDavizad::OnMoveDatasetDown() {
    const int index = SelectedDataset();
    if (index < 0) {
        ShowNotice(*this, wizard_text::kNothingToMove);
        return;
    }
    // With three data sets, index 2 is the last and stops here. The size is cast before
    // subtracting to keep the arithmetic signed.
    if (index >= static_cast<int>(datasets.size()) - 1) {
        ShowNotice(*this, wizard_text::kAlreadyLast);
        return;
    }
    MoveDataset(index, index + 1);
}

void CLX3DDozoDavizad::OnPickFinished(unsigned entryId, const std::string& pickedPath,
                                      ObliquePagePick::Side side, const AcGePoint3d& point1,
                                      const AcGePoint3d& point2) {
    const bool photoSide = side == ObliquePagePick::Side::Photo;
    const int dataset = IndexOfEntry(entryId);
    // Photography points are coordinates of the folder they were picked on; model points are
    // the scene's and stay good for the same entry whatever folder it names now.
    if (dataset < 0 || (photoSide && datasets[static_cast<size_t>(dataset)].dataset.path != pickedPath)) {
        ShowNotice(*this, wizard_text::kPickDropped);
        return;
    }
    // Both points are checked before either is stored, so a rejected pick leaves the entry exactly
    // as it was.
    if (!lx3d::IsWithinCoordinateLimit(point1) || !lx3d::IsWithinCoordinateLimit(point2)) {
        ShowNotice(*this, photoSide ? lx3d::texts::kInvalidPhotoCoordinate
                                    : lx3d::texts::kInvalidModelCoordinate);
        return;
    }
    ObliqueDatasetEntry& entry = datasets[static_cast<size_t>(dataset)];
    if (photoSide) {
        entry.dataset.photoPoint1 = point1;
        entry.dataset.photoPoint2 = point2;
        entry.photoSidePicked = true;
    } else {
        entry.dataset.modelPoint1 = point1;
        entry.dataset.modelPoint2 = point2;
        entry.modelSidePicked = true;
    }
    currentDataset = dataset;
    // Uses the position found by id, which may differ from the one where the pick began.
    if (CXTPPropertyGridItem* path = RebuildDatasetGrid(dataset)) path->Select();
}
