#pragma once
// How a data set is placed, in the figures people check: where the positioning came from, the
// method, heading and tilt in degrees, scale and the shift of photoBase onto modelBase. `lx3d
// show` prints them and the viewer's layer panel shows them, both from here.

#include <string>

#include <gepnt3d.h>

#include "locate/location_loader.h"

namespace lx3d {

/** The figures of one placement. Angles in degrees, points in the scene's length unit. */
struct PlacementSummary {
    LocationSource source = LocationSource::None;
    bool registered = false;
    int locationType = kTwoPointMethod;
    double headingDegrees = 0.0;  ///< rotation about +Z, counter-clockwise seen from above
    double tiltDegrees = 0.0;     ///< rotation about the tilt axis
    double scale = 0.0;
    AcGePoint3d photoBase;  ///< photography coordinates shifted onto modelBase
    AcGePoint3d modelBase;  ///< model coordinates
};

/** The figures of a loaded placement. */
PlacementSummary SummarizePlacement(const DataSetPlacement& placement);

/** Shortest text that reads back as the same double, in fixed notation for the magnitudes of
 *  coordinates (500000, not 5e+05), the same in every locale; "?" for a value it cannot show. */
std::string FormatShortestNumber(double value);

/** "(x, y, z)" with FormatShortestNumber. */
std::string FormatPointText(const AcGePoint3d& point);

}  // namespace lx3d
