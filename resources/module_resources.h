// The module's resources as data: dialog templates 100, 108, 112, 122, 3008 and icons 131,
// 133-136. Linking lx3dresources into a module (the plug-in, a test, a tool) registers them as
// that module's resources when it is loaded.
#pragma once

#include "lx3d/mfc/resources.h"

namespace lx3d::resources {

/** Every template and icon of the module. */
const lx3d::mfc::ResourceTable& ModuleResources();

}  // namespace lx3d::resources
