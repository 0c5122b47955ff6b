#include "project/oblique_page.h"

#include <objbase.h>

#include <utility>

#include "frame/host_interfaces.h"
#include "project/browse_folder.h"
#include "project/wizard_texts.h"
#include "resources/resource.h"

namespace {
void ShowNotice(CWnd& owner, LPCSTR text) {
    owner.MessageBox(text, wizard_text::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
}
}  // namespace

IMPLEMENT_DYNAMIC(CLX3DDozoDavizad, CDialog)

CLX3DDozoDavizad::CLX3DDozoDavizad(CWnd* pParent) : CDialog(IDD, pParent), pick(*this) {}

CLX3DDozoDavizad::~CLX3DDozoDavizad() {
    // A pick still running refers to this page; end it before the page goes.
    pick.Abandon();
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
    CDialog::OnInitDialog();
    addButton.SetIcon(CSize(16, 16), IDI_ADD);
    deleteButton.SetIcon(CSize(16, 16), IDI_DELETE);
    moveUpButton.SetIcon(CSize(16, 16), IDI_MOVE_UP);
    moveDownButton.SetIcon(CSize(16, 16), IDI_MOVE_DOWN);
    SetUpDatasetGrid();
    RebuildDatasetGrid(-1);

    CoCreateGuid(&drawingGroup.groupId);
    if (QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups) {
        if (groups->CreateGroup(&drawingGroup, 1, &drawingGroup))
            groups->CreateLayer(&pageLayerId, 1);
    }
    return TRUE;
}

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
        copy.back().pointsSet = entry.photoSidePicked && entry.modelSidePicked;
    }
    return copy;
}

int CLX3DDozoDavizad::SelectedDataset() const {
    CXTPPropertyGridItem* selected = datasetGrid.GetSelectedItem();
    if (selected == nullptr) return -1;
    const int index = DatasetIndexOfItem(selected);
    return index >= 0 && index < static_cast<int>(datasets.size()) ? index : -1;
}

void CLX3DDozoDavizad::OnAddDataset() {
    const CString folder = BrowseFolder(this);
    if (folder.IsEmpty()) return;
    ObliqueDatasetEntry entry;
    entry.dataset.path = folder.str();
    datasets.push_back(std::move(entry));
    RebuildDatasetGrid(-1);
}

void CLX3DDozoDavizad::OnDeleteDataset() {
    const int index = SelectedDataset();
    if (index < 0) return;
    datasets.erase(datasets.begin() + index);
    currentDataset = -1;
    RebuildDatasetGrid(-1);
}

void CLX3DDozoDavizad::MoveDataset(int from, int to) {
    std::swap(datasets[static_cast<size_t>(from)], datasets[static_cast<size_t>(to)]);
    currentDataset = to;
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
    if (index >= static_cast<int>(datasets.size()) - 1) {
        ShowNotice(*this, wizard_text::kAlreadyLast);
        return;
    }
    MoveDataset(index, index + 1);
}

void CLX3DDozoDavizad::OnPickFinished(int dataset, ObliquePagePick::Side side,
                                      const AcGePoint3d& point1, const AcGePoint3d& point2) {
    ObliqueDatasetEntry& entry = datasets[static_cast<size_t>(dataset)];
    if (side == ObliquePagePick::Side::Photo) {
        entry.dataset.photoPoint1 = point1;
        entry.dataset.photoPoint2 = point2;
        entry.photoSidePicked = true;
    } else {
        entry.dataset.modelPoint1 = point1;
        entry.dataset.modelPoint2 = point2;
        entry.modelSidePicked = true;
    }
    currentDataset = dataset;
    if (CXTPPropertyGridItem* path = RebuildDatasetGrid(dataset)) path->Select();
}
