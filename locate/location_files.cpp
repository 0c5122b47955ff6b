#include "locate/location_files.h"

#include <windows.h>

#include <lx3d/cp936.h>

#include "locate/number_text.h"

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

void ReadPoint(const std::string& iniPath, const char* key, AcGePoint3d& point)
{
    const std::vector<std::string> parts = SplitByComma(ReadProfileValue(iniPath, kSection, key, kZeroPoint));
    if (parts.size() != 3)
        return;
    point.set(ParseDecimalPrefix(parts[0]), ParseDecimalPrefix(parts[1]), ParseDecimalPrefix(parts[2]));
}

/** Profile writes of one file; after the first failure the rest are skipped, since the record
 *  can no longer be stored whole and the failure is what the caller must hear about. */
class ProfileWriter {
public:
    explicit ProfileWriter(std::string file) : file_(std::move(file)) {}

    /** Writes a value, then asks the platform to flush its profile cache. */
    void value(const char* key, const std::string& text)
    {
        if (failed_)
            return;
        check(WritePrivateProfileStringA(kSection, key, text.c_str(), file_.c_str()));
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    }
    void removeKey(const char* key)
    {
        if (!failed_)
            check(WritePrivateProfileStringA(kSection, key, nullptr, file_.c_str()));
    }
    void removeSection()
    {
        if (!failed_)
            check(WritePrivateProfileStringA(kSection, nullptr, nullptr, file_.c_str()));
    }

    bool ok() const { return !failed_; }
    FileFailure failure() const { return {file_, Win32ErrorText(error_)}; }

private:
    void check(BOOL written)
    {
        if (!written && !failed_) {
            failed_ = true;
            error_ = GetLastError();
        }
    }

    std::string file_;
    bool failed_ = false;
    DWORD error_ = 0;
};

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

void ReadLocationIni(const std::string& iniPath, LocationRecord& record)
{
    const std::string method = ReadProfileValue(iniPath, kSection, kMethodKey, "0");
    record.locationType = AsciiEqualsNoCase(method, "1") ? kSinglePointMethod : kTwoPointMethod;
    for (const PointKey& k : kPointKeys) {
        if (k.secondPair && record.locationType != kTwoPointMethod)
            continue;
        ReadPoint(iniPath, k.key, record.*k.point);
    }
}

bool WriteLocationIni(const std::string& dataPath, const LocationRecord& record, FileFailure* failure)
{
    ProfileWriter writer(dataPath + "\\init.ini");
    writer.removeSection();
    const bool singlePoint = record.locationType == kSinglePointMethod;
    writer.value(kMethodKey, singlePoint ? "1" : "0");
    // The single-point method stores no second pair, so a stale one cannot outlive a switch.
    if (record.locationType != kTwoPointMethod) {
        for (std::size_t i = 0; i < kPairOffset; ++i) {
            writer.value(kPointKeys[i].key, FormatPoint(record.*kPointKeys[i].point));
            writer.removeKey(kPointKeys[i + kPairOffset].key);
        }
    } else {
        for (const PointKey& k : kPointKeys)
            writer.value(k.key, FormatPoint(record.*k.point));
    }
    if (!writer.ok() && failure)
        *failure = writer.failure();
    return writer.ok();
}

}  // namespace lx3d
