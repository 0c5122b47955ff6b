#pragma once

#include <string>
#include <string_view>

namespace lx3d {

/** Rewrites path (Windows form; '/' is taken for '\') into a full path against the folder
 *  base: "x" -> base\x, ".\x" -> base\x, "..\x" -> the parent of base\x; a path that starts with
 *  "\\" or holds a drive colon is kept. False for an empty path, a ".." above the top of base or
 *  a dot form it does not know; path then holds the part it had not resolved. */
bool ResolveRelativePath(std::string base, std::string& path);

}  // namespace lx3d
