#pragma once

#include <string>

namespace lx3d {

/** A file that could not be read or written: which one (Windows path, CP936) and why
 *  (short English text). */
struct FileFailure {
    std::string path;
    std::string reason;
    /** "<path>: <reason>". */
    std::string message() const { return path + ": " + reason; }
};

/** Short English text of a Win32 error code (GetLastError), e.g. "access denied". */
std::string Win32ErrorText(unsigned long error);

}  // namespace lx3d
