#pragma once

#include <string>
#include <string_view>

namespace lx3d {

/** Rewrites path (Windows form; '/' is taken for '\') into a full path against the folder
 *  base: "x" -> base\x, ".\x" -> base\x, "..\x" -> the parent of base\x; a path that starts with
 *  "\\" or holds a drive colon is kept. False for an empty path, a ".." above the top of base or
 *  a dot form it does not know; path then holds the part it had not resolved. */
bool ResolveRelativePath(std::string base, std::string& path);

/** Offset of the last '\' of a CP936 text, npos when there is none. A trail byte 0x5C of a
 *  two-byte character is not a '\'. */
std::size_t FindLastBackslash(std::string_view cp936);

/** True when the last character of a CP936 text is '\'. */
bool EndsWithBackslash(std::string_view cp936);

}  // namespace lx3d
