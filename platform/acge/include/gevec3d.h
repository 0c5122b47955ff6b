#pragma once

#include "gegbl.h"
#include "gevec2d.h"

class AcGeMatrix3d;
class AcGePlanarEnt;

/** A vector of space: three doubles, in whatever length unit the caller uses. */
class AcGeVector3d {
public:
    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    static const AcGeVector3d kIdentity;  ///< the zero vector
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d& set(double xValue, double yValue, double zValue);

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    /** True when the length is below tol.equalVector(). */
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    /** The unit vector of the same direction; a zero-length vector (per tol) is returned as it is. */
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    /** Makes this vector its normal(tol). */
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    /** Some unit vector perpendicular to this one (for the zero vector: +X). */
    AcGeVector3d perpVector() const;

    double dotProduct(const AcGeVector3d& other) const { return x * other.x + y * other.y + z * other.z; }
    /** this x other (right-handed). */
    AcGeVector3d crossProduct(const AcGeVector3d& other) const;
    /** Unsigned angle between the two vectors, radians in [0, pi]; 0 when either is zero. */
    double angleTo(const AcGeVector3d& other) const;
    /** Angle from this vector to other, counterclockwise about refVec, radians in [0, 2*pi). */
    double angleTo(const AcGeVector3d& other, const AcGeVector3d& refVec) const;
    /** Projection onto the plane, in the plane's (u, v) axes. */
    AcGeVector2d convert2d(const AcGePlanarEnt& plane) const;

    /** Rotates about axis (through the origin) by angle radians, right-hand rule. */
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    /** Applies the linear part of the matrix (translations do not move vectors). */
    AcGeVector3d& transformBy(const AcGeMatrix3d& matrix);

    bool isEqualTo(const AcGeVector3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    double operator[](unsigned int index) const { return index == 0 ? x : index == 1 ? y : z; }
    double& operator[](unsigned int index) { return index == 0 ? x : index == 1 ? y : z; }

    AcGeVector3d operator+(const AcGeVector3d& other) const { return {x + other.x, y + other.y, z + other.z}; }
    AcGeVector3d operator-(const AcGeVector3d& other) const { return {x - other.x, y - other.y, z - other.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    AcGeVector3d operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    AcGeVector3d& operator+=(const AcGeVector3d& other);
    AcGeVector3d& operator-=(const AcGeVector3d& other);
    AcGeVector3d& operator*=(double factor);
    AcGeVector3d& operator/=(double divisor);
    bool operator==(const AcGeVector3d& other) const { return isEqualTo(other); }
    bool operator!=(const AcGeVector3d& other) const { return !isEqualTo(other); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline AcGeVector3d operator*(double factor, const AcGeVector3d& vector) { return vector * factor; }
/** matrix * vector: the linear part of the matrix applied to the vector. */
AcGeVector3d operator*(const AcGeMatrix3d& matrix, const AcGeVector3d& vector);
