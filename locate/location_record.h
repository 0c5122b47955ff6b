#pragma once

#include <gepnt3d.h>

namespace lx3d {

/** Positioning methods of a data set (LocationRecord::locationType). */
enum LocationMethod : int {
    kTwoPointMethod = 0,     ///< two point pairs: translation, heading, tilt and scale
    kSinglePointMethod = 1,  ///< one point pair: translation only
};

/** The positioning of one data set, the content of section LODTerrain of its init.ini.
 *  All points are in the scene's length unit. */
struct LocationRecord {
    int locationType = kTwoPointMethod;  ///< kTwoPointMethod or kSinglePointMethod
    AcGePoint3d photoPoint1;  ///< first point, photography coordinates (the data set's own)
    AcGePoint3d modelPoint1;  ///< where photoPoint1 belongs, model coordinates
    AcGePoint3d photoPoint2;  ///< second point, photography coordinates (two-point method)
    AcGePoint3d modelPoint2;  ///< where photoPoint2 belongs, model coordinates (two-point method)
};

}  // namespace lx3d
