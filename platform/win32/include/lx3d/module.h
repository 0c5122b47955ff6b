// Module handles of loaded shared objects.
#pragma once

#include <windows.h>

namespace lx3d {

/** Handle (load base) of the loaded module that contains address, as GetModuleHandleA and
 *  GetModuleFileNameA understand it; NULL when no module contains it. */
HMODULE ModuleHandleFromAddress(const void *address);

} // namespace lx3d
