/*
 * Looks the path up as a directory search and closes the search handle once an entry is found.
 */
#include "locate/path_exists.h"

#include <windows.h>

namespace lx3d {

bool PathExists(const std::string& path)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

}  // namespace lx3d
