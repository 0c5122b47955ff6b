#pragma once

#include "gegbl.h"
#include "gevec3d.h"

class AcGeMatrix3d;

/** A point of space: three doubles, in whatever length unit and frame the caller uses. */
class AcGePoint3d {
public:
    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    static const AcGePoint3d kOrigin;

    AcGePoint3d& set(double xValue, double yValue, double zValue);

    double distanceTo(const AcGePoint3d& other) const { return (*this - other).length(); }
    /** The vector from the origin to this point. */
    AcGeVector3d asVector() const { return {x, y, z}; }

    AcGePoint3d& transformBy(const AcGeMatrix3d& matrix);
    /** Rotates about the line through wrtPoint with direction vec, by angle radians (right-hand rule). */
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint = kOrigin);
    /** Moves the point to wrtPoint + factor * (this - wrtPoint). */
    AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = kOrigin);

    bool isEqualTo(const AcGePoint3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    double operator[](unsigned int index) const { return index == 0 ? x : index == 1 ? y : z; }
    double& operator[](unsigned int index) { return index == 0 ? x : index == 1 ? y : z; }

    AcGeVector3d operator-(const AcGePoint3d& other) const { return {x - other.x, y - other.y, z - other.z}; }
    AcGePoint3d operator+(const AcGeVector3d& vec) const { return {x + vec.x, y + vec.y, z + vec.z}; }
    AcGePoint3d operator-(const AcGeVector3d& vec) const { return {x - vec.x, y - vec.y, z - vec.z}; }
    AcGePoint3d& operator+=(const AcGeVector3d& vec);
    AcGePoint3d& operator-=(const AcGeVector3d& vec);
    bool operator==(const AcGePoint3d& other) const { return isEqualTo(other); }
    bool operator!=(const AcGePoint3d& other) const { return !isEqualTo(other); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/** matrix * point: the full affine map applied to the point. */
AcGePoint3d operator*(const AcGeMatrix3d& matrix, const AcGePoint3d& point);
