#include "locate/location_loader.h"

#include "locate/coordinate_limit.h"
#include "locate/file_failure.h"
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

std::string LimitText() { return std::string("the limit of +-") + kCoordinateLimitText; }

std::string FaultText(const LocationFault& fault)
{
    switch (fault.kind) {
    case LocationFault::Kind::None: break;
    case LocationFault::Kind::CoordinateBeyondLimit:
        return std::string(fault.key) + " holds a coordinate beyond " + LimitText();
    case LocationFault::Kind::RegistrationNotFinite: return "its point pairs give no finite registration";
    }
    return {};
}

}  // namespace

LocationLoad LoadLocationFiles(const std::string& dataPath, LocationRecord& record)
{
    LocationLoad load;
    const std::string ini = dataPath + "\\init.ini";
    if (PathExists(ini)) {
        if (const std::optional<FileFailure> unreadable = FindProfileReadFailure(ini)) {
            // Read as it is, the file would give the defaults: a data set placed at zeros.
            load = {LocationSource::InitIni, ini, false, "cannot be read: " + unreadable->reason, unreadable->localReason};
        } else {
            const LocationFault fault = ReadLocationIni(ini, record);
            load = {LocationSource::InitIni, ini, !fault, FaultText(fault)};
        }
    } else {
        // The folder's own metadata.xml is a fallback for a missing parent one only: a parent
        // file without a usable origin still decides.
        std::string metadata = MetadataCandidate(dataPath, "..\\metadata.xml");
        if (metadata.empty() || !PathExists(metadata))
            metadata = MetadataCandidate(dataPath, "metadata.xml");
        const std::optional<FileFailure> unreadable =
            metadata.empty() || !PathExists(metadata) ? std::nullopt : FindTextReadFailure(metadata);
        if (unreadable) {
            load = {LocationSource::MetadataXml, metadata, false, "cannot be read: " + unreadable->reason,
                    unreadable->localReason};
        } else if (!metadata.empty() && PathExists(metadata) && ApplyMetadataOrigin(metadata, record)) {
            const bool fault = static_cast<bool>(FindLocationFault(record));
            load = {LocationSource::MetadataXml, metadata, !fault,
                    fault ? "its origin lies beyond " + LimitText() : std::string()};
        }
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
