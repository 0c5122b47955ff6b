#pragma once

#include <Eigen/Core>

#include "gegbl.h"
#include "gepnt3d.h"
#include "gevec3d.h"

/** An affine map of space as a 4x4 matrix acting on column vectors (x, y, z, 1). */
class AcGeMatrix3d {
public:
    /** The identity. */
    AcGeMatrix3d();

    static const AcGeMatrix3d kIdentity;

    AcGeMatrix3d& setToIdentity();
    /** Rotation by angle radians about the line through center with direction axis (right-hand
     *  rule); an axis of zero length (per the global tolerance) gives the identity. */
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    /** p -> center + scale * (p - center). */
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& vec);

    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d translation(const AcGeVector3d& vec);

    /** this = this * right (right acts first). */
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
    /** this = left * this (left acts last). */
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    AcGeMatrix3d operator*(const AcGeMatrix3d& right) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& right) { return postMultBy(right); }

    /** The inverse map; a singular matrix gives a matrix of non-finite entries. */
    AcGeMatrix3d inverse() const;
    bool isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    double operator()(unsigned int row, unsigned int column) const { return entries_(row, column); }
    double& operator()(unsigned int row, unsigned int column) { return entries_(row, column); }

    /** The entries, for callers that hand the map on to other libraries. */
    using Entries = Eigen::Matrix<double, 4, 4, Eigen::DontAlign>;
    const Entries& entries() const { return entries_; }

private:
    Entries entries_;
};
