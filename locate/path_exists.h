#pragma once

#include <string>

namespace lx3d {

/** True when a file or folder exists at exactly this Windows path (a trailing '\' finds
 *  nothing). */
bool PathExists(const std::string& path);

}  // namespace lx3d
