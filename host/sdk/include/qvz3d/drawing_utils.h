#pragma once

#include <concepts>
#include <vector>

#include "qvz3d/export.h"
#include "qvz3d/geometry.h"
#include "qvz3d/host_string.h"

/** Named drawings of the host's scene (library QVZ3DLib); names are code page 936. */
class QVZ3D_EXPORT CZ3DLibUitils {
public:
    /** Removes every drawing under name. The flags pass to the host unchanged. */
    static bool FreeEntityDrawings(const QVZ3D::HostString& name, bool first, bool second);

    /** Draws a polyline through count points (model coordinates) under name. */
    static bool CreatePolyLine(const QVZ3D::HostString& name,
                               const QV3DViewAPI::AcGePoint3d* points, int count,
                               QV3DViewAPI::DataColor color, double width, bool flag);

    /** The same for a growable point array of the geometry library (length(), [i].x/.y/.z). */
    template <class PointArray>
    requires requires(const PointArray& a) {
        { a.length() } -> std::convertible_to<int>;
        { a[0].x } -> std::convertible_to<double>;
    }
    static bool CreatePolyLine(const QVZ3D::HostString& name, const PointArray& points,
                               QV3DViewAPI::DataColor color, double width, bool flag) {
        std::vector<QV3DViewAPI::AcGePoint3d> copy;
        copy.reserve(static_cast<std::size_t>(points.length() > 0 ? points.length() : 0));
        for (int i = 0; i < points.length(); ++i)
            copy.push_back({points[i].x, points[i].y, points[i].z});
        return CreatePolyLine(name, copy.data(), static_cast<int>(copy.size()), color, width, flag);
    }
};
