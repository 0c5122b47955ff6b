#pragma once

#include <string>

#include <gevec3d.h>

#include "locate/location_record.h"
#include "locate/registration.h"

namespace lx3d {

/** Which file positioned a data set. */
enum class LocationSource {
    None,         ///< neither init.ini nor a usable metadata.xml: not positioned
    InitIni,      ///< dataPath\init.ini (whatever it held)
    MetadataXml,  ///< the origin of a metadata.xml
};

/** What a load of a data set's positioning found. */
struct LocationLoad {
    LocationSource source = LocationSource::None;
    std::string file;         ///< the file that positioned it (or failed to); empty for None
    bool registered = false;  ///< the data set is placed by file
    /** Why file does not position the data set (English; registered is then false), e.g. a
     *  coordinate beyond ±kCoordinateLimit; empty otherwise. */
    std::string problem;
    /** When file exists but cannot be read: why, in Simplified Chinese (CP936); problem then
     *  says it in English. Empty otherwise. */
    std::string unreadable = {};
};

/** Loads the positioning of the data set in folder dataPath into record: its init.ini when it
 *  exists, else the origin of "..\metadata.xml", else, only when that file does not exist, of
 *  "metadata.xml" (both against dataPath; a candidate that cannot be named, as the parent of a
 *  drive's root, does not exist). Without a positioning, or with one whose numbers cannot place
 *  the data set (LocationLoad::problem), the four points are set to zero and the
 *  method is kept. */
LocationLoad LoadLocationFiles(const std::string& dataPath, LocationRecord& record);

/** A data set placed exactly as the positioning tool places it when it loads the data set. */
struct DataSetPlacement {
    LocationRecord record;              ///< as loaded, second points completed for one pair
    LocationLoad load;                  ///< where the positioning came from
    RegistrationTransform registration; ///< from record
    /** Photography to world coordinates for a scene origin; identity while not registered. */
    AcGePoint3d photoToWorld(const AcGePoint3d& photoPoint, const AcGeVector3d& sceneOrigin) const
    {
        return PhotoToWorld(registration, load.registered, sceneOrigin, photoPoint);
    }
    /** The same map as one matrix, for a scene graph transform of the whole data set. */
    AcGeMatrix3d photoToWorldMatrix(const AcGeVector3d& sceneOrigin) const
    {
        return PhotoToWorldMatrix(registration, load.registered, sceneOrigin);
    }
};

/** Loads the positioning of the data set in folder dataPath and computes its registration. */
DataSetPlacement LoadDataSetPlacement(const std::string& dataPath);

}  // namespace lx3d
