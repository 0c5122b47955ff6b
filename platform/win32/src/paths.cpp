/*
 * Translates paths between Windows form in code page 936 and native form in UTF-8, using a map
 * from drive letters to native folders. The map is read from LX3D_DRIVES on first use and kept
 * until it is reloaded or replaced by a test. Going to native, the drive letter selects a folder
 * and the remainder is appended; going to Windows, the longest mapped folder that contains the
 * path supplies the letter. One mutex guards the map, and both directions return either a path or
 * a PathError.
 */
#include "lx3d/paths.h"

#include "lx3d/cp936.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace lx3d {
namespace {

// Guards mapLoaded and driveMap. It is not recursive, so code that holds it must not call
// currentMap or rootOf.
std::mutex mapMutex;
bool mapLoaded = false;
// Keys are upper-case letters. Values are absolute folders without a trailing '/', except for the
// root "/" itself, and the prefix test in ToWindowsPath depends on that form.
std::map<char, std::string> driveMap;

char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Returns a view into the caller's text, so the result is valid only as long as that text.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Parses entries such as "c:=/srv/data/; D:=/opt", which gives C as "/srv/data" and D as "/opt"
// beside the preset Z as "/". A later entry for the same letter replaces the earlier one, and this
// holds for Z too.
std::map<char, std::string> buildMap(std::string_view mapText)
{
    std::map<char, std::string> map{{'Z', "/"}};
    while (!mapText.empty()) {
        std::size_t semi = mapText.find(';');
        std::string_view entry = trimBlanks(mapText.substr(0, semi));
        mapText = semi == std::string_view::npos ? std::string_view{} : mapText.substr(semi + 1);
        // The shortest usable entry has four characters: letter, ':', '=' and one character of
        // folder. Malformed entries are skipped without affecting the others.
        if (entry.size() < 4 || !isLetter(entry[0]) || entry[1] != ':' || entry[2] != '=')
            continue;
        std::string folder(trimBlanks(entry.substr(3)));
        if (folder.empty() || folder[0] != '/')
            continue;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        map[upperLetter(entry[0])] = folder;
    }
    return map;
}

// The caller must hold mapMutex.
void loadFromEnvironmentLocked()
{
    const char *mapText = std::getenv("LX3D_DRIVES");
    driveMap = buildMap(mapText ? mapText : "");
    mapLoaded = true;
}

// Returns a copy, so the caller can walk the map without holding the lock while another thread
// reloads it.
std::map<char, std::string> currentMap()
{
    std::lock_guard lock(mapMutex);
    if (!mapLoaded)
        loadFromEnvironmentLocked();
    return driveMap;
}

/// Native folder of a drive letter (either case); false when the drive is not mapped.
bool rootOf(char letter, std::string &root)
{
    std::lock_guard lock(mapMutex);
    if (!mapLoaded)
        loadFromEnvironmentLocked();
    auto it = driveMap.find(upperLetter(letter));
    if (it == driveMap.end())
        return false;
    root = it->second;
    return true;
}

std::string currentFolder()
{
    std::string buf(256, '\0');
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it is doubled and tried again. Any other error
        // gives an empty string.
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

/// Native folder of a drive-relative remainder: root + "/" + rest, without doubling the '/'.
std::string joinRoot(const std::string &root, std::string_view rest)
{
    std::string out = root == "/" ? std::string() : root;
    out += '/';
    // Leading separators are dropped, so "C:\a" and "C:a" both land directly under the folder of
    // the drive.
    while (!rest.empty() && isSeparator(rest.front()))
        rest.remove_prefix(1);
    for (char c : rest)
        out += c == '\\' ? '/' : c;
    return out;
}

} // namespace

PathResult ToNativePath(std::string_view windowsPath)
{
    if (windowsPath.empty())
        return {{}, PathError::Empty};
    // Convert first: in CP936 a '\' byte may be the trail byte of a character.
    std::optional<std::string> utf8 = Cp936ToUtf8(windowsPath);
    if (!utf8)
        return {{}, PathError::InvalidText};
    std::string_view p = *utf8;
    // Must come before the test for a single leading separator, which would otherwise take
    // "\\server\share" for a path on the current drive.
    if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1]))
        return {{}, PathError::Unc};

    std::string root;
    if (p.size() >= 2 && isLetter(p[0]) && p[1] == ':') {
        if (!rootOf(p[0], root))
            return {{}, PathError::UnmappedDrive};
        return {joinRoot(root, p.substr(2)), PathError::None};
    }
    if (isSeparator(p[0])) {
        // Rooted without a drive: the drive of the current folder.
        PathResult cwd = ToWindowsPath(currentFolder());
        // Only the drive letter of the current folder is used. If that folder has no Windows form,
        // the rooted path cannot be placed either.
        if (!cwd || !rootOf(cwd.path[0], root))
            return {{}, PathError::UnmappedDrive};
        return {joinRoot(root, p), PathError::None};
    }
    // A path with neither a drive nor a leading separator stays relative: "a\b" becomes "a/b".
    std::string out;
    for (char c : p)
        out += c == '\\' ? '/' : c;
    return {out, PathError::None};
}

PathResult ToWindowsPath(std::string_view nativePath)
{
    if (nativePath.empty())
        return {{}, PathError::Empty};
    std::string absolute;
    if (nativePath.front() == '/') {
        absolute = nativePath;
    } else {
        absolute = currentFolder();
        if (absolute.empty())
            return {{}, PathError::UnmappedDrive};
        if (absolute.back() != '/')
            absolute += '/';
        absolute += nativePath;
    }

    // A snapshot, so the whole choice of drive below is made against one state of the map.
    const std::map<char, std::string> map = currentMap();
    char bestLetter = 0;
    std::size_t bestLength = 0;
    for (const auto &[letter, root] : map) {
        std::size_t length = root == "/" ? 0 : root.size();
        // The match must end at a '/' or at the end of the path. With C as "/srv", the path
        // "/srv/a" is covered but "/srvx" is not.
        bool covers = root == "/" ||
                      (absolute.compare(0, root.size(), root) == 0 &&
                       (absolute.size() == root.size() || absolute[root.size()] == '/'));
        // The longest root wins: with Z as "/" and C as "/srv", "/srv/a" becomes "C:\a". When two
        // drives share a folder, the first letter in map order is kept.
        if (covers && (bestLetter == 0 || length > bestLength)) {
            bestLetter = letter;
            bestLength = length;
        }
    }
    // A drive mapped to "/" covers every absolute path, so this is reached only when Z has been
    // moved elsewhere and no other drive covers the path.
    if (bestLetter == 0)
        return {{}, PathError::UnmappedDrive};

    std::string windows{bestLetter, ':'};
    std::string_view rest = std::string_view(absolute).substr(bestLength);
    // To Windows '\' separates: "a\b" would name another folder, "x\..\.." one outside.
    if (rest.find('\\') != std::string_view::npos)
        return {{}, PathError::BackslashInName};
    // The folder of a drive itself becomes "C:\" and not a bare "C:".
    if (rest.empty())
        rest = "/";
    for (char c : rest)
        windows += c == '/' ? '\\' : c;
    // Converted last, so that the search for '\' above ran on UTF-8, where that byte is never part
    // of a longer character.
    std::optional<std::string> cp936 = Utf8ToCp936(windows);
    if (!cp936)
        return {{}, PathError::InvalidText};
    return {*cp936, PathError::None};
}

const char *DescribePathError(PathError error)
{
    switch (error) {
    case PathError::None: break;
    case PathError::Empty: return "empty path";
    case PathError::Unc: return "a network path has no drive";
    case PathError::UnmappedDrive: return "not under any drive of the drive map (LX3D_DRIVES)";
    case PathError::InvalidText: return "the path cannot be written in code page 936";
    case PathError::BackslashInName: return "a name holds '\\', which a Windows path takes for a separator";
    }
    return "unknown path error";
}

bool HoldsLineBreak(std::string_view path)
{
    // The explicit length of 3 brings the NUL into the set. Without it the view would end at that
    // NUL and only CR and LF would be looked for.
    return path.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::map<char, std::string> DriveMap() { return currentMap(); }

void ReloadDriveMap()
{
    std::lock_guard lock(mapMutex);
    loadFromEnvironmentLocked();
}

void SetDriveMapForTesting(std::string_view mapText)
{
    std::lock_guard lock(mapMutex);
    driveMap = buildMap(mapText);
    // Marks the map as loaded so that the next lookup does not replace the test map with the one
    // from the environment. ReloadDriveMap goes back to the environment.
    mapLoaded = true;
}

} // namespace lx3d
