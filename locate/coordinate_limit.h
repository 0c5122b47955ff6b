// The range of numbers a positioning may hold.
#pragma once

#include <gepnt3d.h>

#include "locate/registration.h"

namespace lx3d {

/** Largest magnitude of a coordinate, in the scene's length unit, that a positioning may hold.
 *  Projected survey coordinates stay below some 4e7 m (northings of a transverse Mercator
 *  frame, eastings with a zone prefix); within ±1e9 every registration of two pairs stays
 *  finite, and doubles there still resolve a micrometre. */
inline constexpr double kCoordinateLimit = 1e9;
/** kCoordinateLimit as messages write it. */
inline constexpr char kCoordinateLimitText[] = "1e9";

/** Finite and within ±kCoordinateLimit. */
bool IsWithinCoordinateLimit(double value);
/** Each of x, y and z within ±kCoordinateLimit. */
bool IsWithinCoordinateLimit(const AcGePoint3d& point);

/** Every number of the registration is finite (angles, axes, bases, scale). */
bool IsFiniteRegistration(const RegistrationTransform& registration);

}  // namespace lx3d
