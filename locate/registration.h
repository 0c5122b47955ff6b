#pragma once

#include <gemat3d.h>
#include <gepnt3d.h>
#include <gevec3d.h>

#include "locate/location_record.h"

namespace lx3d {

/** Carries photography coordinates onto model coordinates: a shift of photoBase onto
 *  modelBase, then about modelBase a heading rotation, a tilt rotation and a uniform scale.
 *  All zero until computed. */
struct RegistrationTransform {
    AcGePoint3d photoBase;     ///< photoPoint1 at computation time (photography coordinates)
    AcGePoint3d modelBase;     ///< modelPoint1 at computation time (model coordinates)
    double headingAngle = 0.0; ///< radians, in (-2*pi, 2*pi), not wrapped
    AcGeVector3d headingAxis;  ///< always +Z once computed
    double tiltAngle = 0.0;    ///< radians, in [0, pi]
    AcGeVector3d tiltAxis;     ///< not normalised; may be (nearly) zero when no tilt is needed
    double scale = 0.0;        ///< uniform factor; never 0 once computed
};

/** Registration from two pairs: photoPoint1/2 (photography) onto modelPoint1/2 (model). A pair
 *  whose points lie 0.01 units apart or closer gives scale 1. */
RegistrationTransform ComputeTwoPointRegistration(const AcGePoint3d& photoPoint1, const AcGePoint3d& photoPoint2,
                                                  const AcGePoint3d& modelPoint1, const AcGePoint3d& modelPoint2);

/** Registration from one pair: the translation by modelPoint1 - photoPoint1. */
RegistrationTransform ComputeSinglePointRegistration(const AcGePoint3d& photoPoint1, const AcGePoint3d& modelPoint1);

/** The registration of a loaded record, by its method. For the single-point method the second
 *  points are first set to the first points plus 100 units along +X, as the tool shows them. */
RegistrationTransform ComputeRegistration(LocationRecord& record);

/** Photography coordinates to world coordinates (model + sceneOrigin); the identity while the
 *  data set is not registered. */
AcGePoint3d PhotoToWorld(const RegistrationTransform& registration, bool registered, const AcGeVector3d& sceneOrigin,
                         const AcGePoint3d& photoPoint);

/** World coordinates to photography coordinates, the inverse of PhotoToWorld; the identity
 *  while the data set is not registered. */
AcGePoint3d WorldToPhoto(const RegistrationTransform& registration, bool registered, const AcGeVector3d& sceneOrigin,
                         const AcGePoint3d& worldPoint);

/** PhotoToWorld as one affine matrix (photography to world coordinates), for a scene graph
 *  transform; equal to PhotoToWorld up to rounding. */
AcGeMatrix3d PhotoToWorldMatrix(const RegistrationTransform& registration, bool registered,
                                const AcGeVector3d& sceneOrigin);

}  // namespace lx3d
