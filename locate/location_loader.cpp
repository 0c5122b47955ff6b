#include "locate/location_loader.h"

#include "locate/location_files.h"
#include "locate/metadata_origin.h"
#include "locate/path_exists.h"
#include "locate/relative_path.h"

namespace lx3d {

namespace {

/** The candidate resolved against dataPath; empty when it cannot be named (the parent of a
 *  drive's root): what a failed resolution leaves is a bare name that would be looked up in
 *  the working folder. */
std::string MetadataCandidate(const std::string& dataPath, const char* relative)
{
    std::string path = relative;
    return ResolveRelativePath(dataPath, path) ? path : std::string();
}

}  // namespace

LocationLoad LoadLocationFiles(const std::string& dataPath, LocationRecord& record)
{
    LocationLoad load;
    const std::string ini = dataPath + "\\init.ini";
    if (PathExists(ini)) {
        ReadLocationIni(ini, record);
        load = {LocationSource::InitIni, ini, true};
    } else {
        // The folder's own metadata.xml is a fallback for a missing parent one only: a parent
        // file without a usable origin still decides.
        std::string metadata = MetadataCandidate(dataPath, "..\\metadata.xml");
        if (metadata.empty() || !PathExists(metadata))
            metadata = MetadataCandidate(dataPath, "metadata.xml");
        if (!metadata.empty() && PathExists(metadata) && ApplyMetadataOrigin(metadata, record))
            load = {LocationSource::MetadataXml, metadata, true};
    }
    if (!load.registered) {
        record.photoPoint1 = record.modelPoint1 = record.photoPoint2 = record.modelPoint2 = AcGePoint3d::kOrigin;
    }
    return load;
}

DataSetPlacement LoadDataSetPlacement(const std::string& dataPath)
{
    DataSetPlacement placement;
    placement.load = LoadLocationFiles(dataPath, placement.record);
    placement.registration = ComputeRegistration(placement.record);
    return placement;
}

}  // namespace lx3d
