#include "project/oblique_pick.h"

#include "frame/host_interfaces.h"
#include "locate/coordinate_text.h"
#include "locate/host_lod_setting.h"
#include "locate/location_texts.h"
#include "lx3d/cp936.h"
#include "project/oblique_page.h"
#include "project/wizard_texts.h"
#include "qvz3d/drawing_utils.h"
#include "qvz3d/layer_list.h"

namespace {
// Names of the wizard's own rubber line and text layer, apart from the positioning tool's.
constexpr char kDragLineName[] = "QmPrjDragLineName";
constexpr char kDragTextLayerName[] = "GetPrjPointDragTextLayer";
constexpr uint32_t kTextStyle = 0x3200FF00u;
constexpr double kLineWidth = 5.0;

AcGeVector3d CurrentSceneOrigin() {
    QVZ3D::SceneOriginService* service = hostInterfaces.sceneOrigin;
    if (service == nullptr || !service->IsOriginAvailable()) return AcGeVector3d();
    QV3DViewAPI::AcGePoint3d origin{};
    service->GetOrigin(&origin);
    return AcGeVector3d(origin.x, origin.y, origin.z);
}

QV3DViewAPI::AcGePoint3d HostPoint(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }

/** Whether the host shows the data set itself: its LOD settings name this folder and the
 *  scene holds the layer it shows that data set in. The settings file outlives the scene, so
 *  it alone does not tell that anything is shown. */
bool HostShowsDataset(const std::string& path) {
    std::string shown;
    return lx3d::ReadHostLodSetting(shown) && lx3d::AsciiEqualsNoCase(shown, path) &&
           CQmLayerList::Instance()->Find(lx3d::texts::kLayerName) != nullptr;
}
}  // namespace

ObliquePagePick::ObliquePagePick(CLX3DDozoDavizad& owner) : page(owner) {}

ObliquePagePick::~ObliquePagePick() { Abandon(); }

void ObliquePagePick::Begin(int index, Side pickSide) {
    Abandon();
    if (index < 0 || index >= static_cast<int>(page.datasets.size())) return;
    entryId = page.datasets[static_cast<size_t>(index)].id;
    datasetPath = page.datasets[static_cast<size_t>(index)].dataset.path;
    side = pickSide;
    point1 = AcGePoint3d();
    point2 = AcGePoint3d();
    secondPointClicked = false;
    dragPhase = 0;
    sceneOrigin = CurrentSceneOrigin();
    if (side == Side::Photo) {
        if (!ShowDatasetForPick()) {
            Stop();
            ShowAgain();
            return;
        }
        // Read after the layer was built from the same files, so that a click is mapped back
        // through exactly the placement it landed on.
        placement = lx3d::LoadDataSetPlacement(datasetPath);
    }
    pickMode = side == Side::Photo ? 1 : 3;
    active = true;
    SetSecondaryPickTarget(this);
}

bool ObliquePagePick::ShowDatasetForPick() {
    // The host's layer was placed by the files as they were when it was added (an earlier OK
    // of the wizard may have written init.ini since): like the tool's load, build it anew. A
    // pick layer left from an earlier pick would show another data set: it goes the same way.
    const bool hostLayer = HostShowsDataset(datasetPath);
    const char* layerName = hostLayer ? lx3d::texts::kLayerName : wizard_text::kPickLayerName;
    CQmLayerList* layers = CQmLayerList::Instance();
    QVZ3D::HostString error;
    if (CQmLayer* old = layers->Find(layerName)) {
        if (!layers->RemoveLayer(old, error)) {
            page.MessageBox(error.c_str(), wizard_text::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }

    CString descriptor;
    descriptor.Format(lx3d::texts::kLayerDescriptorFormat, datasetPath.c_str(), layerName);
    if (layers->AddLayer(descriptor.GetString(), error, true, true) == nullptr) {
        page.MessageBox(error.c_str(), wizard_text::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The host's own layer stays when the pick ends, as the tool's load leaves it.
    pickLayerAdded = !hostLayer;
    return true;
}

void ObliquePagePick::RemovePickLayer() {
    if (!pickLayerAdded) return;
    pickLayerAdded = false;
    CQmLayerList* layers = CQmLayerList::Instance();
    if (CQmLayer* layer = layers->Find(wizard_text::kPickLayerName)) {
        QVZ3D::HostString error;
        layers->RemoveLayer(layer, error);
    }
}

void ObliquePagePick::Stop() {
    active = false;
    pickMode = 0;
    dragPhase = 0;
    if (SecondaryPickTarget() == this) SetSecondaryPickTarget(nullptr);
    RemovePickLayer();
    page.photoPickPending = FALSE;
    page.modelPickPending = FALSE;
}

void ObliquePagePick::Abandon() {
    if (!active) return;
    ClearDragFeedback();
    Stop();
}

void ObliquePagePick::SetPickMode(int mode) {
    pickMode = mode;
    if (mode != 0 || !active) return;
    // The listener ends every pick with mode 0: after the second click, or after a miss.
    const bool stored = secondPointClicked;
    const unsigned entry = entryId;
    const std::string path = datasetPath;
    Stop();
    if (stored) page.OnPickFinished(entry, path, side, point1, point2);
}

void ObliquePagePick::StorePickedPoint(const AcGePoint3d& world, int mode) {
    if (!active) return;
    AcGePoint3d point;
    if (side == Side::Photo) {
        point = lx3d::WorldToPhoto(placement.registration, placement.load.registered, sceneOrigin,
                                   world);
    } else {
        point = world - sceneOrigin;
    }
    const bool firstPoint = side == Side::Photo ? mode == 1 : mode == 3;
    const bool secondPoint = side == Side::Photo ? mode == 2 : mode == 4;
    if (firstPoint) {
        point1 = point;
        point2 = point;
    } else if (secondPoint) {
        point2 = point;
        // Moves store the line's free end while the line is shown; the closing click comes
        // after the listener took the line down (drag phase 0).
        if (dragPhase == 0) secondPointClicked = true;
    }
}

void ObliquePagePick::DrawDragLine() {
    if (!active || dragPhase == 0) return;
    CZ3DLibUitils::FreeEntityDrawings(kDragLineName, true, false);
    AcGePoint3d a = point1;
    AcGePoint3d b = point2;
    if (side == Side::Photo) {
        a = placement.photoToWorld(point1, sceneOrigin) - sceneOrigin;
        b = placement.photoToWorld(point2, sceneOrigin) - sceneOrigin;
    }
    ShowPointText(text1Id, a);
    ShowPointText(text2Id, b);
    const QV3DViewAPI::AcGePoint3d line[2] = {HostPoint(a), HostPoint(b)};
    const QV3DViewAPI::DataColor color{1, 1, 0, 1};
    CZ3DLibUitils::CreatePolyLine(kDragLineName, line, 2, color, kLineWidth, true);
}

void ObliquePagePick::ShowPointText(QVZ3D::ObjectId& textId, const AcGePoint3d& modelPoint) {
    QVZ3D::OverlayService* overlay = hostInterfaces.overlay;
    if (overlay == nullptr) return;
    if (QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups) {
        if (groups->GroupExists(&page.drawingGroup.groupId) &&
            groups->LayerExists(&page.pageLayerId))
            overlay->SelectTextLayer(kDragTextLayerName, 1, 2);
    }
    overlay->RemoveText(&textId);
    textId = QVZ3D::ObjectId{};

    QV3DViewAPI::AcGePoint3d origin{};
    if (hostInterfaces.sceneOrigin != nullptr) hostInterfaces.sceneOrigin->GetOrigin(&origin);
    const QV3DViewAPI::AcGePoint3d world{modelPoint.x + origin.x, modelPoint.y + origin.y,
                                         modelPoint.z + origin.z};
    QV3DViewAPI::AcGePoint3d at{};
    double depth = 0.0;
    if (!overlay->ProjectPoint(&world, &at, &depth)) at = QV3DViewAPI::AcGePoint3d{};

    QVZ3D::TextElementRecord text;
    text.position = at;
    text.text = lx3d::FormatPointLabel(modelPoint.x, modelPoint.y, modelPoint.z).c_str();
    overlay->AddText(&text, kTextStyle, &textId);
}

void ObliquePagePick::ClearDragFeedback() {
    if (QVZ3D::OverlayService* overlay = hostInterfaces.overlay) {
        overlay->RemoveText(&text1Id);
        overlay->RemoveText(&text2Id);
    }
    text1Id = QVZ3D::ObjectId{};
    text2Id = QVZ3D::ObjectId{};
    CZ3DLibUitils::FreeEntityDrawings(kDragLineName, true, false);
}

void ObliquePagePick::CancelPick() {
    if (!active) return;
    Abandon();
    ShowAgain();
}

void ObliquePagePick::ShowAgain() {
    if (CWnd* wizard = page.GetParent()) wizard->ShowWindow(SW_SHOW);
}
