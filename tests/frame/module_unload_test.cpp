// Unloading the module takes everything of the plug-in with it, and the host goes on.
#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include "lx3d/test_hooks.h"
#include "tests/support/own_program_folder.h"
#include "plugin_fixture.h"
#include "qvz3d/sdk.h"

namespace lx3d::frametest {
namespace {

namespace fs = std::filesystem;

/** The visible top-level windows other than the host's view. */
int PluginWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != Application().View()) ++count;
    return count;
}

class ModuleUnload : public LoadedPlugin {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lx3d-frame-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        LoadedPlugin::SetUp();
    }
    void TearDown() override {
        LoadedPlugin::TearDown();
        lx3d::testing::UseOwnHostFolder();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // A host folder whose LOD settings name a data set without positioning files, so that the
    // positioning dialog opens its message about them when it starts.
    void NameUnpositionedDataSet() {
        fs::create_directories(scratch / "host" / "bin");
        fs::create_directories(scratch / "host" / "Data");
        fs::create_directories(scratch / "bare");
        lx3d::SetExecutablePathForTesting((scratch / "host" / "bin" / "QVZ3DApp.exe").string());
        std::ofstream(scratch / "host" / "Data" / "QVZ3DAppLODTerrain.ini", std::ios::binary)
            << "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName=Z:" << (scratch / "bare").string()
            << "\r\n";
    }

    fs::path scratch;
};

TEST_F(ModuleUnload, NothingOfThePluginOutlivesItsModule) {
    NameUnpositionedDataSet();
    prompts.ThenKeepOpen(IDOK);  // the message about the missing positioning files stays open
    HandOver();
    host->SendCommand("LoadDozoDavizad");
    ASSERT_NE(module.WizardOpener(), nullptr);
    module.WizardOpener()();
    for (int i = 0; i < 50 && lx3d::ui::OpenMessageBoxCount() == 0; ++i) {
        testhost::HostApplication::ProcessEvents();
        Sleep(2);
    }
    ASSERT_EQ(lx3d::ui::OpenMessageBoxCount(), 1u);
    ASSERT_GE(PluginWindows(), 2);  // the positioning dialog and the wizard
    const std::string path = testhost::PluginModule::DefaultPath();
    ASSERT_TRUE(testhost::PluginModule::IsResident(path));

    // A well-behaved host detaches the plug-in before it unloads it.
    EXPECT_TRUE(host->SendEntry(QVZ3D::kEntryDetach, nullptr));
    host->ClearCalls();
    module.Unload();
    EXPECT_FALSE(testhost::PluginModule::IsResident(path)) << "the module stayed mapped";
    // The unload itself withdraws nothing: the host may have torn its services down already.
    EXPECT_EQ(host->CountOf("Messages.Unsubscribe"), 0);
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 0u);

    // The host's event loop and widgets carry on without the module's code.
    for (int i = 0; i < 10; ++i) {
        testhost::HostApplication::ProcessEvents();
        Sleep(2);
    }
    EXPECT_EQ(PluginWindows(), 0);
    Application().View()->show();
    testhost::HostApplication::ProcessEvents();
    Application().View()->hide();

    // And the module loads again with a fresh state.
    std::string error;
    ASSERT_TRUE(module.Load(path, &error)) << error;
    host->UsePlugin(module.EntryPoint());
    HandOver();
    EXPECT_EQ(host->CountOf("Messages.Subscribe"), 1);
}

}  // namespace
}  // namespace lx3d::frametest
