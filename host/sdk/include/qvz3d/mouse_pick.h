#pragma once

#include "qvz3d/export.h"
#include "qvz3d/geometry.h"
#include "qvz3d/host_string.h"

// The mouse pick of the host's 3D view (library QVZ3DOgreAppTools).

namespace QVZ3D::APP {

/** What a mouse pick found. */
class QVZ3D_EXPORT CSlectResult {
public:
    CSlectResult();
    ~CSlectResult();

    /** Asks the next pick to compute the intersection point. */
    void SetIsCalIntersection(bool calculate);
    bool GetIsCalIntersection() const;
    /** After a pick that answered true and was asked for it: the hit point, world coordinates. */
    QV3DViewAPI::AcGePoint3d GetIntersectionPosition() const;
    /** Set by the host's pick. */
    void SetIntersectionPosition(const QV3DViewAPI::AcGePoint3d& position);

private:
    bool calculateIntersection_ = false;
    QV3DViewAPI::AcGePoint3d intersection_{};
};

/**
 * Picks the scene under the mouse cursor into result; names may receive the names of the
 * objects hit. True when a scene object lies under the cursor; false for none or no backend.
 */
QVZ3D_EXPORT bool GetMouseSelectedModel(CSlectResult& result, QVZ3D::HostStringArray& names);

}  // namespace QVZ3D::APP
