#include "locate/location_files.h"

#include <windows.h>

#include <lx3d/cp936.h>
#include <lx3d/profile_batch.h>

#include "locate/coordinate_limit.h"
#include "locate/number_text.h"
#include "locate/registration.h"

namespace lx3d {

namespace {

constexpr const char* kSection = "LODTerrain";
constexpr const char* kMethodKey = "LocationType";
constexpr const char* kZeroPoint = "0,0,0";
// Stands for "no such key": a value the file cannot plausibly hold.
constexpr const char* kMissingSentinel = "<UnexistFlag!>";
constexpr DWORD kValueBufferSize = 1024;

/** The keys of the record's points, in the order they are read and written. */
struct PointKey {
    const char* key;
    AcGePoint3d LocationRecord::*point;
    bool secondPair;
};
constexpr PointKey kPointKeys[] = {
    {"OSG_Position1", &LocationRecord::photoPoint1, false},
    {"Ogre_Position1", &LocationRecord::modelPoint1, false},
    {"OSG_Position2", &LocationRecord::photoPoint2, true},
    {"Ogre_Position2", &LocationRecord::modelPoint2, true},
};
// kPointKeys[i + kPairOffset] is the second-pair counterpart of the first-pair key kPointKeys[i].
constexpr std::size_t kPairOffset = 2;

std::string FormatPoint(const AcGePoint3d& p)
{
    return FormatFixed(p.x, 6) + "," + FormatFixed(p.y, 6) + "," + FormatFixed(p.z, 6);
}

/** Reads a point; false when one of its numbers is too large for a double (it reads as 0). */
bool ReadPoint(const std::string& iniPath, const char* key, AcGePoint3d& point)
{
    const std::vector<std::string> parts = SplitByComma(ReadProfileValue(iniPath, kSection, key, kZeroPoint));
    if (parts.size() != 3)
        return true;
    const DecimalReading x = ReadDecimalPrefix(parts[0]);
    const DecimalReading y = ReadDecimalPrefix(parts[1]);
    const DecimalReading z = ReadDecimalPrefix(parts[2]);
    point.set(x.value, y.value, z.value);
    return !x.overflow && !y.overflow && !z.overflow;
}

}  // namespace

std::string ReadProfileValue(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultText)
{
    char buffer[kValueBufferSize] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissingSentinel, buffer, kValueBufferSize, file.c_str());
    const std::string value(buffer);
    return value == kMissingSentinel ? defaultText : value;
}

std::vector<std::string> SplitByComma(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

LocationFault FindLocationFault(const LocationRecord& record)
{
    for (const PointKey& k : kPointKeys) {
        if (k.secondPair && record.locationType != kTwoPointMethod)
            continue;
        if (!IsWithinCoordinateLimit(record.*k.point))
            return {LocationFault::Kind::CoordinateBeyondLimit, k.key};
    }
    LocationRecord completed = record;
    if (!IsFiniteRegistration(ComputeRegistration(completed)))
        return {LocationFault::Kind::RegistrationNotFinite, ""};
    return {};
}

LocationFault ReadLocationIni(const std::string& iniPath, LocationRecord& record)
{
    const std::string method = ReadProfileValue(iniPath, kSection, kMethodKey, "0");
    record.locationType = AsciiEqualsNoCase(method, "1") ? kSinglePointMethod : kTwoPointMethod;
    LocationFault overflow;
    for (const PointKey& k : kPointKeys) {
        if (k.secondPair && record.locationType != kTwoPointMethod)
            continue;
        if (!ReadPoint(iniPath, k.key, record.*k.point) && !overflow)
            overflow = {LocationFault::Kind::CoordinateBeyondLimit, k.key};
    }
    return overflow ? overflow : FindLocationFault(record);
}

bool WriteLocationIni(const std::string& dataPath, const LocationRecord& record, FileFailure* failure)
{
    // The same writes as one profile call each would make (section gone, then the values in
    // order, the section anew at the end of the file), but stored as one replacement of the
    // file: a kill or a full disk leaves the old positioning or the new one, never a mix.
    const std::string file = dataPath + "\\init.ini";
    ProfileBatch batch;
    batch.removeSection(kSection);
    const bool singlePoint = record.locationType == kSinglePointMethod;
    batch.setValue(kSection, kMethodKey, singlePoint ? "1" : "0");
    // The single-point method stores no second pair, so a stale one cannot outlive a switch.
    if (record.locationType != kTwoPointMethod) {
        for (std::size_t i = 0; i < kPairOffset; ++i) {
            batch.setValue(kSection, kPointKeys[i].key, FormatPoint(record.*kPointKeys[i].point));
            batch.removeKey(kSection, kPointKeys[i + kPairOffset].key);
        }
    } else {
        for (const PointKey& k : kPointKeys)
            batch.setValue(kSection, k.key, FormatPoint(record.*k.point));
    }
    if (batch.commit(file))
        return true;
    if (failure)
        *failure = Win32Failure(file, GetLastError());
    return false;
}

}  // namespace lx3d
