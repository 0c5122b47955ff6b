// Reading a profile file and serialising the changes of this process, shared by the profile
// functions and ProfileBatch.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace lx3d::detail {

/** Reads the file of a Windows path into bytes; false with a Win32 error when it cannot be
 *  read (ERROR_FILE_NOT_FOUND for a missing file). native receives the native path whenever
 *  the Windows path maps to one. */
bool ReadProfileFile(std::string_view windowsPath, std::string &native, std::string &bytes, unsigned long &error);

/** Held across every read-modify-write cycle of a profile file in this process. */
std::mutex &ProfileWriteMutex();

} // namespace lx3d::detail
