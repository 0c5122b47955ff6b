// Process-wide test seams of the Win32 layer (one shared library, so the plug-in, the hosts
// and the tests all see the same state).
#pragma once

#include <cstdint>
#include <string>

namespace lx3d {

/** GetModuleFileNameA(NULL, ...) answers the Windows form of this native path from now on
 *  (so each test can have its own host folder); an empty path restores the real executable. */
void SetExecutablePathForTesting(const std::string &nativePath);

/** GetTickCount returns ms from now on instead of the clock; Sleep then also advances it. */
void SetTickCountForTesting(std::uint32_t ms);

/** Adds ms (wrapping at 32 bits) to the driven tick count; starts driving from the real value
 *  if it was not driven. */
void AdvanceTickCountForTesting(std::uint32_t ms);

/** GetTickCount follows the clock again. */
void ReleaseTickCountForTesting();

} // namespace lx3d
