// Loading a module starts its application object and makes its resources its own; unloading
// it forgets them and really unmaps it.
#include "qt_environment.h"

#include <dlfcn.h>

#include <afxwin.h>

#include "lx3d/mfc/resources.h"
#include "resource.h"

namespace {

const char* ModulePath() { return LX3D_BINARY_DIR "/lib/libmfc_test_module.so"; }

TEST(ModuleLoadTest, StartsAtLoadAndForgetsItsResourcesAtUnload)
{
    // RTLD_NOW makes an unresolved symbol fail here, with dlerror giving the reason. RTLD_LOCAL
    // keeps the module's names out of the global scope, so its functions are reached through dlsym
    // on this handle.
    void* handle = dlopen(ModulePath(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto started = reinterpret_cast<int (*)()>(dlsym(handle, "lx3d_test_module_started"));
    auto instance = reinterpret_cast<HINSTANCE (*)()>(dlsym(handle, "lx3d_test_module_instance"));
    ASSERT_TRUE(started && instance);
    EXPECT_EQ(started(), 1) << "the start-up runs at load, once";

    HINSTANCE module = instance();
    // An address inside the module's code must lead to the same handle that its application object
    // holds.
    EXPECT_EQ(module, lx3d::mfc::ModuleOfAddress(reinterpret_cast<const void*>(started)));
    EXPECT_NE(module, AfxGetInstanceHandle());
    ASSERT_NE(lx3d::mfc::FindDialogTemplate(module, IDD_OSGLOCATION_DIALOG), nullptr);
    {
        // The old handle is put back and the dialog destroyed inside this block, because neither
        // may still depend on the module once dlclose unmaps it.
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
        CDialog dlg(IDD_OSGLOCATION_DIALOG);
        EXPECT_TRUE(dlg.Create(IDD_OSGLOCATION_DIALOG, NULL));
        EXPECT_NE(LoadImageA(module, MAKEINTRESOURCE(IDI_PICK), IMAGE_ICON, 16, 16, 0), nullptr);
        AfxSetResourceHandle(previous);
    }
    EXPECT_EQ(started(), 1);

    ASSERT_EQ(dlclose(handle), 0);
    // RTLD_NOLOAD loads nothing: it gives null unless the module is still in the process.
    EXPECT_EQ(dlopen(ModulePath(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed mapped";
    EXPECT_EQ(lx3d::mfc::FindDialogTemplate(module, IDD_OSGLOCATION_DIALOG), nullptr);
}

}  // namespace
