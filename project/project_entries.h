#pragma once

#include <string>

#include <gepnt3d.h>

namespace lx3d {

/** A city-model index file of a project. */
struct UrbisIndexEntry {
    bool indexed = false;  ///< listed with a number (true) or as NoIndex (false)
    std::string path;      ///< full Windows path, CP936
};

/** An oblique-photography data set of a project, with its positioning pairs (scene units). */
struct ObliqueDataset {
    std::string path;          ///< the data-set folder, full Windows path, CP936
    AcGePoint3d photoPoint1;   ///< photography coordinates
    AcGePoint3d photoPoint2;   ///< photography coordinates
    AcGePoint3d modelPoint1;   ///< model coordinates
    AcGePoint3d modelPoint2;   ///< model coordinates
    /** The four points were given by the user; only then is the folder's init.ini written. */
    bool pointsSet = false;
};

}  // namespace lx3d
