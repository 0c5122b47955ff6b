// Unloading the module takes everything of the plug-in with it, and the host goes on.
#include <QWidget>

#include "plugin_fixture.h"
#include "qvz3d/sdk.h"

namespace lx3d::frametest {
namespace {

class ModuleUnload : public LoadedPlugin {};

TEST_F(ModuleUnload, ModuleIsGoneAfterUnloadWithItsDialogOpen) {
    HandOver();
    host->SendCommand("LoadDozoDavizad");
    testhost::HostApplication::ProcessEvents();
    const std::string path = testhost::PluginModule::DefaultPath();
    ASSERT_TRUE(testhost::PluginModule::IsResident(path));

    // A well-behaved host detaches the plug-in before it unloads it.
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    host->ClearCalls();
    module.Unload();
    EXPECT_FALSE(testhost::PluginModule::IsResident(path)) << "the module stayed mapped";
    // The unload itself withdraws nothing: the host may have torn its services down already.
    EXPECT_EQ(host->CountOf("Messages.Unsubscribe"), 0);

    // The host's event loop and widgets carry on without the module's code.
    testhost::HostApplication::ProcessEvents();
    Application().View()->show();
    testhost::HostApplication::ProcessEvents();
    Application().View()->hide();
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 0u);

    // And the module can be loaded again with a fresh state.
    std::string error;
    ASSERT_TRUE(module.Load(path, &error)) << error;
    host->UsePlugin(module.EntryPoint());
    HandOver();
    EXPECT_EQ(host->CountOf("Messages.Subscribe"), 1);
}

}  // namespace
}  // namespace lx3d::frametest
