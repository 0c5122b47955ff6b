// The resource table of the module, and its registration when the module is loaded.
#include "module_resources.h"

namespace lx3d::resources {

const lx3d::mfc::DialogTemplate* DialogTemplates(size_t* count);
const lx3d::mfc::IconTemplate* IconTemplates(size_t* count);

const lx3d::mfc::ResourceTable& ModuleResources()
{
    static const lx3d::mfc::ResourceTable table = [] {
        lx3d::mfc::ResourceTable t{};
        t.dialogs = DialogTemplates(&t.dialogCount);
        t.icons = IconTemplates(&t.iconCount);
        return t;
    }();
    return table;
}

}  // namespace lx3d::resources

namespace {
// Its address names the module this file is linked into.
const char moduleAnchor = 0;
const lx3d::mfc::ModuleResourceRegistration registration(&moduleAnchor, &lx3d::resources::ModuleResources());
}  // namespace

// Referenced by the link options of lx3dresources, so that every module linking the library
// takes this file (and its registration) in.
extern "C" const int lx3d_module_resource_registration = 1;
