/*
 * Turns matching points into a shift, two rotations and a uniform scale, and maps points with them
 * in both directions. ComputeRegistration chooses the method from the record; PhotoToWorld,
 * WorldToPhoto and PhotoToWorldMatrix take the resulting transform. The forward map shifts, turns,
 * tilts, scales and adds the scene origin, and the way back undoes these steps in reverse, so a
 * change to one of the three mappings must be carried into the other two.
 */
#include "locate/registration.h"

#include <numbers>

#include <geplane.h>

namespace lx3d {

namespace {

/** Below this length a pair's difference says nothing about scale. */
constexpr double kMinimumScaleSpan = 0.01;

double Angle2d(const AcGeVector3d& v) { return v.convert2d(AcGePlane::kXYPlane).angle(); }

}  // namespace

RegistrationTransform ComputeTwoPointRegistration(const AcGePoint3d& photoPoint1, const AcGePoint3d& photoPoint2,
                                                  const AcGePoint3d& modelPoint1, const AcGePoint3d& modelPoint2)
{
    const AcGeVector3d u = photoPoint2 - photoPoint1;
    const AcGeVector3d w = modelPoint2 - modelPoint1;

    RegistrationTransform t;
    // Only the directions in the XY plane count here; the height difference is left to the tilt.
    t.headingAngle = Angle2d(w) - Angle2d(u);
    t.headingAxis = AcGeVector3d::kZAxis;

    AcGeVector3d turned = u;
    turned.rotateBy(t.headingAngle, t.headingAxis);
    // After the heading turn, both differences point the same way in plan, so their cross product
    // is the axis of the remaining tilt. For u (10, 0, 0) and w (0, 10, 10), the heading is pi/2,
    // turned is (0, 10, 0), the axis (100, 0, 0) and the tilt pi/4.
    t.tiltAxis = turned.crossProduct(w);
    t.tiltAngle = turned.angleTo(w, t.tiltAxis);
    // Opposite vertical differences leave no axis in the cross product; a half turn about any
    // axis across them still brings one onto the other, where turning "about" the zero vector
    // would mirror the data set through modelBase.
    if (t.tiltAxis.isZeroLength() && t.tiltAngle > std::numbers::pi / 2)
        t.tiltAxis = turned.perpVector();

    const double photoSpan = u.length();
    const double modelSpan = w.length();
    // The fallback to 1 avoids a division by a tiny span and keeps the scale above zero, which
    // WorldToPhoto needs because it divides by it.
    t.scale = (photoSpan <= kMinimumScaleSpan || modelSpan <= kMinimumScaleSpan) ? 1.0 : modelSpan / photoSpan;

    t.photoBase = photoPoint1;
    t.modelBase = modelPoint1;
    return t;
}

RegistrationTransform ComputeSinglePointRegistration(const AcGePoint3d& photoPoint1, const AcGePoint3d& modelPoint1)
{
    RegistrationTransform t;
    t.photoBase = photoPoint1;
    t.modelBase = modelPoint1;
    t.headingAngle = 0.0;
    t.headingAxis = AcGeVector3d::kZAxis;
    t.tiltAngle = 0.0;
    t.tiltAxis = AcGeVector3d::kZAxis;
    t.scale = 1.0;
    return t;
}

RegistrationTransform ComputeRegistration(LocationRecord& record)
{
    // Every method value other than kTwoPointMethod is treated as single-point, and the record's
    // second points are overwritten.
    if (record.locationType != kTwoPointMethod) {
        const AcGeVector3d alongX(100.0, 0.0, 0.0);
        record.photoPoint2 = record.photoPoint1 + alongX;
        record.modelPoint2 = record.modelPoint1 + alongX;
        return ComputeSinglePointRegistration(record.photoPoint1, record.modelPoint1);
    }
    return ComputeTwoPointRegistration(record.photoPoint1, record.photoPoint2, record.modelPoint1, record.modelPoint2);
}

AcGePoint3d PhotoToWorld(const RegistrationTransform& registration, bool registered, const AcGeVector3d& sceneOrigin,
                         const AcGePoint3d& photoPoint)
{
    if (!registered)
        return photoPoint;
    const RegistrationTransform& t = registration;
    // The shift comes first because the rotations and the scale all keep modelBase fixed:
    // photoPoint1 lands on it and stays there.
    AcGePoint3d p = photoPoint + (t.modelBase - t.photoBase);
    p.rotateBy(t.headingAngle, t.headingAxis, t.modelBase);
    p.rotateBy(t.tiltAngle, t.tiltAxis, t.modelBase);
    p.scaleBy(t.scale, t.modelBase);
    return p + sceneOrigin;
}

AcGePoint3d WorldToPhoto(const RegistrationTransform& registration, bool registered, const AcGeVector3d& sceneOrigin,
                         const AcGePoint3d& worldPoint)
{
    if (!registered)
        return worldPoint;
    const RegistrationTransform& t = registration;
    AcGePoint3d q = worldPoint - sceneOrigin;
    q.scaleBy(1.0 / t.scale, t.modelBase);
    // Turning by the same angle about the negated axis undoes the forward rotation.
    q.rotateBy(t.tiltAngle, -t.tiltAxis, t.modelBase);
    q.rotateBy(t.headingAngle, -t.headingAxis, t.modelBase);
    return q + (t.photoBase - t.modelBase);
}

AcGeMatrix3d PhotoToWorldMatrix(const RegistrationTransform& registration, bool registered,
                                const AcGeVector3d& sceneOrigin)
{
    if (!registered)
        return AcGeMatrix3d();
    const RegistrationTransform& t = registration;
    // The rightmost factor acts first, so the product reads backwards compared with the steps in
    // PhotoToWorld.
    return AcGeMatrix3d::translation(sceneOrigin) * AcGeMatrix3d::scaling(t.scale, t.modelBase) *
           AcGeMatrix3d::rotation(t.tiltAngle, t.tiltAxis, t.modelBase) *
           AcGeMatrix3d::rotation(t.headingAngle, t.headingAxis, t.modelBase) *
           AcGeMatrix3d::translation(t.modelBase - t.photoBase);
}

}  // namespace lx3d
