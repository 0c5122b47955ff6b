#include "frame/pick_dispatch.h"

#include <afxwin.h>
#include <windows.h>

#include "frame/pick_target.h"
#include "qvz3d/mouse_pick.h"

namespace {
constexpr const char kPickFailed[] = "\xca\xb0\xc8\xa1\xb5\xe3\xca\xa7\xb0\xdc";  // 拾取点失败
constexpr uint32_t kRedrawIntervalMs = 10;

bool IsFirstPoint(int mode) { return mode == 1 || mode == 3; }
}  // namespace

MousePick PickAtMouse() {
    QVZ3D::APP::CSlectResult result;
    result.SetIsCalIntersection(true);
    QVZ3D::HostStringArray texts;
    MousePick pick;
    pick.hit = QVZ3D::APP::GetMouseSelectedModel(result, texts);
    if (pick.hit) {
        QV3DViewAPI::AcGePoint3d p = result.GetIntersectionPosition();
        pick.point.set(p.x, p.y, p.z);
    }
    return pick;
}

bool DispatchClickPick(PickTarget& target) {
    const int mode = target.PickMode();
    target.SetDragPhase(0);
    MousePick pick = PickAtMouse();

    if (!pick.hit) {
        if (target.IgnoreNextPickMiss()) {
            target.SetIgnoreNextPickMiss(false);
            // The flag spares only a first point: the pick waits for the next click.
            if (IsFirstPoint(mode)) return true;
        }
        target.ClearDragFeedback();
        target.ShowAgain();
        AfxMessageBox(kPickFailed, MB_OK);
        target.SetPickMode(0);
        return false;
    }

    target.StorePickedPoint(pick.point, mode);
    int next = mode;
    if (target.LocationType() == 1) {
        target.ShowAgain();
        next = 0;
    } else if (mode == 1) {
        target.SetDragPhase(1);
        next = 2;
    } else if (mode == 3) {
        target.SetDragPhase(2);
        next = 4;
    } else if (mode == 2 || mode == 4) {
        target.ClearDragFeedback();
        target.ShowAgain();
        next = 0;
    }
    target.SetPickMode(next);
    return true;
}

void DispatchMovePick(PickTarget& target, uint32_t& lastRedrawTick) {
    const uint32_t now = GetTickCount();
    MousePick pick = PickAtMouse();
    if (static_cast<uint32_t>(now - lastRedrawTick) > kRedrawIntervalMs) {
        if (pick.hit) {
            target.StorePickedPoint(pick.point, target.PickMode());
            target.DrawDragLine();
            // From the end of the redraw, so drawing time does not eat the interval. Only a
            // redraw restarts the clock: moves coming closer than the interval would otherwise
            // hold the line still for as long as the mouse keeps moving.
            lastRedrawTick = GetTickCount();
        }
    } else if (pick.hit && target.LocationType() == 1) {
        target.StorePickedPoint(pick.point, target.PickMode());
    }
}
