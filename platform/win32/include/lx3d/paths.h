// Windows paths <-> native paths through a drive map, as the plug-in sees Windows paths.
//
// The map holds Z: = / by default; the environment variable LX3D_DRIVES adds or replaces
// drives ("D:=/mnt/data;E:=/srv/e"; naming Z: remaps it). Windows paths are CP936 with '\'
// (or '/') separators; native paths are UTF-8. A UNC path or a path on an unmapped drive has
// no native form: to the file functions it simply does not exist.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lx3d {

/** Why a path has no counterpart. */
enum class PathError {
    None,          ///< mapped
    Empty,         ///< empty text
    Unc,           ///< "\\server\share\..." (never mapped)
    UnmappedDrive, ///< Windows path on a drive the map lacks; native path under no mapped folder
    InvalidText,   ///< bytes that are not valid CP936 (Windows side) or UTF-8 (native side)
    BackslashInName, ///< native name holding '\', which a Windows path would take for a separator
};

/** What a path error means, in a few words for a message ("not under any drive ..."). */
const char *DescribePathError(PathError error);

/** True when a path holds a carriage return, line feed or NUL: it cannot stand as one value on
 *  one line of an INI or text file. */
bool HoldsLineBreak(std::string_view path);

/** A mapped path, or the reason there is none. */
struct PathResult {
    std::string path;                 ///< the mapped path when ok()
    PathError error = PathError::None;
    bool ok() const { return error == PathError::None; }
    explicit operator bool() const { return ok(); }
};

/** Native UTF-8 path of a Windows CP936 path: the drive letter (either case) is looked up in
 *  the map, '\' becomes '/'; a path without a drive ("\Data\x.ini", "a\b") keeps to the native
 *  current folder's drive or stays relative. Nothing is normalised or resolved. */
PathResult ToNativePath(std::string_view windowsPath);

/** Windows CP936 path of a native UTF-8 path (made absolute against the current folder):
 *  the mapped folder with the longest prefix (whole components) gives the drive, upper case,
 *  '/' becomes '\'. A name below the mapped folder that holds '\' has no Windows form
 *  (BackslashInName): "a\b" or "x\..\.." would name other folders. */
PathResult ToWindowsPath(std::string_view nativePath);

/** The drive map now in force: upper-case letter -> native folder (no trailing '/', "/" for
 *  the root). */
std::map<char, std::string> DriveMap();

/** Builds the map again from Z: = / and the current LX3D_DRIVES (entries that do not read as
 *  "<letter>:=<absolute folder>" are ignored). */
void ReloadDriveMap();

/** Builds the map from Z: = / and the given text in LX3D_DRIVES form, ignoring the
 *  environment; for tests. */
void SetDriveMapForTesting(std::string_view mapText);

} // namespace lx3d
