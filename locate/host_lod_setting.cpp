/*
 * Finds the data set the host is set to show, from the QVLOD section of an INI file located
 * relative to the host's executable. The show flag and the name are checked before the caller's
 * path is touched, and the existence of the folder then decides the result.
 */
#include "locate/host_lod_setting.h"

#include <windows.h>

#include <lx3d/cp936.h>

#include "locate/path_exists.h"

namespace lx3d {

namespace {

constexpr DWORD kBufferSize = 512;

// A missing key and an empty value both come back as an empty string, and a value is cut at 511
// bytes.
std::string ReadValue(const std::string& file, const char* key)
{
    char buffer[kBufferSize] = {};
    GetPrivateProfileStringA("QVLOD", key, "", buffer, kBufferSize, file.c_str());
    return buffer;
}

/** text up to its last '\' (exclusive); empty when it has none. */
std::string CutAtLastBackslash(const std::string& text)
{
    const std::size_t last = FindLastBackslash(text);
    return last == std::string::npos ? std::string() : text.substr(0, last);
}

}  // namespace

std::string HostLodSettingsFile()
{
    char executable[kBufferSize] = {};
    const DWORD length = GetModuleFileNameA(nullptr, executable, kBufferSize);
    // A cut path (length == size) would name some other folder.
    if (length == 0 || length >= kBufferSize)
        return {};
    // The first cut drops the file name, the second its folder: C:\Host\Bin\app.exe leads to
    // C:\Host\Data.
    const std::string parent = CutAtLastBackslash(CutAtLastBackslash(executable));
    return parent + "\\Data\\QVZ3DAppLODTerrain.ini";
}

bool ReadHostLodSetting(std::string& dataPath)
{
    const std::string file = HostLodSettingsFile();
    if (file.empty() || !PathExists(file))
        return false;
    // Any text other than "0" counts as on.
    const std::string show = ReadValue(file, "ShowOSGBLod");
    if (show.empty() || AsciiEqualsNoCase(show, "0"))
        return false;
    const std::string name = ReadValue(file, "OSGBLodFileName");
    if (name.empty())
        return false;
    const std::size_t comma = name.find(',');
    // "D:\set,1" gives "D:\set"; a name without a comma, or with one in first place, is taken
    // whole.
    dataPath = (comma != std::string::npos && comma > 0) ? name.substr(0, comma) : name;
    return PathExists(dataPath);
}

}  // namespace lx3d
