#pragma once

#include <string>
#include <vector>

#include <gepnt3d.h>

#include "locate/location_loader.h"

namespace lx3d::cli {

/** A loaded data set with what `lx3d show` prints about it. */
struct ShowReport {
    std::string folder;        ///< as given on the command line (native)
    std::string sourceFile;    ///< native path of the file that positioned it; empty for none
    DataSetPlacement placement;
    AcGeVector3d sceneOrigin;
    std::vector<AcGePoint3d> mapPoints;  ///< photography coordinates, in command-line order
    std::vector<AcGePoint3d> mapped;     ///< their world coordinates
};

/** One JSON object: source, registered, problem (null or why the file found does not position
 *  the data set), locationType, the four points, registration, mapped;
 *  numbers with 17 significant digits. Ends with a line feed. */
std::string FormatShowJson(const ShowReport& report);

/** The same for people, one item a line. */
std::string FormatShowText(const ShowReport& report);

/** A number with 17 significant digits, so that it reads back exactly; "null" when not finite. */
std::string FormatJsonNumber(double value);

}  // namespace lx3d::cli
