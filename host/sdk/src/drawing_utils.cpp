/*
 * Forwards drawing calls to the currently installed backend; without one they return false.
 */
#include "qvz3d/drawing_utils.h"

#include "qvz3d/backend.h"

bool CZ3DLibUitils::FreeEntityDrawings(const QVZ3D::HostString& name, bool first, bool second) {
    QVZ3D::HostBackend* backend = QVZ3D::CurrentHostBackend();
    return backend ? backend->FreeEntityDrawings(name, first, second) : false;
}

bool CZ3DLibUitils::CreatePolyLine(const QVZ3D::HostString& name,
                                   const QV3DViewAPI::AcGePoint3d* points, int count,
                                   QV3DViewAPI::DataColor color, double width, bool flag) {
    QVZ3D::HostBackend* backend = QVZ3D::CurrentHostBackend();
    // Null points pass only with count 0, since an empty vector's data() may be null; count -1
    // stops here.
    if (backend == nullptr || (points == nullptr && count > 0) || count < 0) return false;
    return backend->CreatePolyLine(name, points, count, color, width, flag);
}
