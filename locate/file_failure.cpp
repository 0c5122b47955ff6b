#include "locate/file_failure.h"

#include <windows.h>

namespace lx3d {

std::string Win32ErrorText(unsigned long error)
{
    switch (error) {
    case ERROR_SUCCESS: return "unknown error";
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "folder not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "out of memory";
    case ERROR_WRITE_FAULT: return "write error";
    case ERROR_READ_FAULT: return "read error";
    case ERROR_SHARING_VIOLATION: return "file in use";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return "disk full";
    case ERROR_INVALID_NAME: return "invalid file name";
    case ERROR_FILENAME_EXCED_RANGE: return "path too long";
    case ERROR_NO_UNICODE_TRANSLATION: return "path not valid in code page 936";
    default: return "error " + std::to_string(error);
    }
}

}  // namespace lx3d
