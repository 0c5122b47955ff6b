// What happens around a mouse pick of the positioning dialog: the picked point stored in its
// frame, the rubber line with its two coordinate texts, the focus handed to the 3D view.
#include <gept3dar.h>

#include "frame/host_interfaces.h"
#include "locate/coordinate_text.h"
#include "locate/location_dialog.h"
#include "locate/location_texts.h"
#include "qvz3d/drawing_utils.h"

namespace {

/** Style value the host takes with each coordinate text. */
constexpr uint32_t kPointTextStyle = 0x3200FF00u;
/** Rubber-line width, host units. */
constexpr double kDragLineWidth = 5.0;

QV3DViewAPI::DataColor DragLineColor()
{
    QV3DViewAPI::DataColor color;
    color.r = 1;
    color.g = 1;
    color.b = 0;
    color.a = 1;
    return color;
}

// The id is reset even when there is no overlay service, so a second call does not pass on an id
// that was already removed.
void RemoveText(QVZ3D::ObjectId& textId)
{
    if (QVZ3D::OverlayService* overlay = hostInterfaces.overlay) overlay->RemoveText(&textId);
    textId = QVZ3D::ObjectId{};
}

}  // namespace

// Photo picks go back through the registration in force at the time of the pick, model picks only
// lose the scene origin. While the data set is unregistered, WorldToPhoto returns the world point
// as it is, so photo points then still contain the scene origin.
void COSGLocationDlg::StorePickedPoint(const AcGePoint3d& worldPoint, int mode)
{
    switch (mode) {
    case kPickPhotoPoint1:
        photoPoint1 = lx3d::WorldToPhoto(registration, registered, sceneOrigin, worldPoint);
        break;
    case kPickPhotoPoint2:
        photoPoint2 = lx3d::WorldToPhoto(registration, registered, sceneOrigin, worldPoint);
        break;
    case kPickModelPoint1:
        modelPoint1 = worldPoint - sceneOrigin;
        break;
    case kPickModelPoint2:
        modelPoint2 = worldPoint - sceneOrigin;
        break;
    default:
        break;
    }
}

void COSGLocationDlg::DrawDragLine()
{
    if (dragPhase == kDragNone) return;
    const QVZ3D::HostString lineName(lx3d::texts::kDragLineName);
    // The previous line goes first, found by the same name under which the new one is created
    // below.
    CZ3DLibUitils::FreeEntityDrawings(lineName, true, false);

    AcGePoint3d a = modelPoint1;
    AcGePoint3d b = modelPoint2;
    // Both ends are kept relative to the scene origin, like the model points. PhotoToWorld returns
    // world coordinates, hence the subtraction; ShowPointText adds the host's origin again before
    // projecting.
    if (dragPhase == kDragPhotoSide) {
        // Start the line where the data set is displayed, through the current registration.
        a = lx3d::PhotoToWorld(registration, registered, sceneOrigin, photoPoint1) - sceneOrigin;
        b = lx3d::PhotoToWorld(registration, registered, sceneOrigin, photoPoint2) - sceneOrigin;
    }
    ShowPointText(1, a);
    ShowPointText(2, b);

    AcGePoint3dArray points;
    points.append(a);
    points.append(b);
    CZ3DLibUitils::CreatePolyLine(lineName, points, DragLineColor(), kDragLineWidth, true);
}

void COSGLocationDlg::ShowPointText(int end, const AcGePoint3d& point)
{
    QVZ3D::ObjectId& textId = end == 1 ? pointText1Id : pointText2Id;
    QVZ3D::OverlayService* overlay = hostInterfaces.overlay;
    QVZ3D::DrawingGroupService* groups = hostInterfaces.drawingGroups;

    if (groups != nullptr && overlay != nullptr && groups->GroupExists(&drawingGroup.groupId) &&
        groups->LayerExists(&dragTextLayerId)) {
        overlay->SelectTextLayer(QVZ3D::HostString(lx3d::texts::kDragTextLayerName), 1, 2);
    }
    // The old text goes before any early return, so without an overlay service the id still ends
    // up reset.
    RemoveText(textId);

    QV3DViewAPI::AcGePoint3d position{0.0, 0.0, 0.0};
    QV3DViewAPI::AcGePoint3d origin{0.0, 0.0, 0.0};
    if (QVZ3D::SceneOriginService* scene = hostInterfaces.sceneOrigin) scene->GetOrigin(&origin);
    const QV3DViewAPI::AcGePoint3d world{point.x + origin.x, point.y + origin.y, point.z + origin.z};
    if (overlay == nullptr) return;
    QV3DViewAPI::AcGePoint3d projected{};
    double depth = 0.0;
    // When the projection fails, position stays (0, 0, 0) and the text is still added there.
    if (overlay->ProjectPoint(&world, &projected, &depth)) position = projected;

    QVZ3D::TextElementRecord text;
    text.position = position;
    // The label shows the point without the scene origin, although its place on screen is computed
    // from the world position.
    text.text = QVZ3D::HostString(lx3d::FormatPointLabel(point.x, point.y, point.z).c_str());
    overlay->AddText(&text, kPointTextStyle, &textId);
}

void COSGLocationDlg::ClearDragFeedback()
{
    RemoveText(pointText1Id);
    RemoveText(pointText2Id);
    CZ3DLibUitils::FreeEntityDrawings(QVZ3D::HostString(lx3d::texts::kDragLineName), true, false);
}

// The focus goes to the parent of the view window when it has one, otherwise to the view itself.
// True means that a view window was found; the outcome of SetFocus is not checked.
bool COSGLocationDlg::FocusHostView()
{
    HWND view = NULL;
    if (QVZ3D::ViewWindowService* windows = hostInterfaces.viewWindow) windows->GetViewWindow(&view);
    if (view == NULL) return false;
    HWND parent = ::GetParent(view);
    ::SetFocus(parent != NULL ? parent : view);
    return true;
}
