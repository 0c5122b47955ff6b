/*
 * Stateless checks on numbers: a coordinate must be finite and within a magnitude limit, while a
 * registration must be finite with a scale other than zero.
 */
#include "locate/coordinate_limit.h"

#include <cmath>

namespace lx3d {

namespace {

bool IsFinitePoint(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

// Both ends are included, so 1e9 and -1e9 pass; NaN and the infinities fail.
bool IsWithinCoordinateLimit(double value) { return std::isfinite(value) && std::fabs(value) <= kCoordinateLimit; }

bool IsWithinCoordinateLimit(const AcGePoint3d& point)
{
    return IsWithinCoordinateLimit(point.x) && IsWithinCoordinateLimit(point.y) && IsWithinCoordinateLimit(point.z);
}

// A scale of zero is finite but refused too. Bases are not held to kCoordinateLimit here.
bool IsFiniteRegistration(const RegistrationTransform& t)
{
    return IsFinitePoint(t.photoBase.x, t.photoBase.y, t.photoBase.z) &&
           IsFinitePoint(t.modelBase.x, t.modelBase.y, t.modelBase.z) &&
           IsFinitePoint(t.headingAxis.x, t.headingAxis.y, t.headingAxis.z) &&
           IsFinitePoint(t.tiltAxis.x, t.tiltAxis.y, t.tiltAxis.z) && std::isfinite(t.headingAngle) &&
           std::isfinite(t.tiltAngle) && std::isfinite(t.scale) && t.scale != 0.0;
}

}  // namespace lx3d
