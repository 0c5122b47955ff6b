#pragma once

#include "gepnt3d.h"
#include "gevec3d.h"

/** A planar entity: an origin and two orthonormal axes spanning the plane. */
class AcGePlanarEnt {
public:
    virtual ~AcGePlanarEnt() = default;

    AcGePoint3d pointOnPlane() const { return origin_; }
    AcGeVector3d normal() const { return uAxis_.crossProduct(vAxis_).normal(); }
    /** The plane's origin and its two axes. */
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const;

protected:
    AcGePlanarEnt(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    AcGePoint3d origin_;
    AcGeVector3d uAxis_;
    AcGeVector3d vAxis_;
};

/** An unbounded plane. */
class AcGePlane : public AcGePlanarEnt {
public:
    /** The plane through origin spanned by uAxis and vAxis (both normalised here). */
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    static const AcGePlane kXYPlane;  ///< origin, axes +X and +Y
    static const AcGePlane kYZPlane;  ///< origin, axes +Y and +Z
    static const AcGePlane kZXPlane;  ///< origin, axes +Z and +X
};
