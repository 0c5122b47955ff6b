#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lx3d/testhost/host_application.h"
#include "lx3d/testhost/plugin_module.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

namespace lx3d::frametest {

/** The process's QApplication and stand-in 3D view, for every test of the program. */
testhost::HostApplication& Application();

/** Each test loads the plug-in afresh, like a host starting, and unloads it at the end. */
class LoadedPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
        host = std::make_unique<testhost::TestHost>();
        std::string error;
        ASSERT_TRUE(module.Load(testhost::PluginModule::DefaultPath(), &error)) << error;
        host->UsePlugin(module.EntryPoint());
    }
    void TearDown() override {
        module.Unload();
        testhost::HostApplication::ProcessEvents();
        host.reset();
    }

    /** Entry type 3 with the host's table, the view window present. */
    void HandOver() {
        host->scene.viewWindow = Application().ViewWindow();
        ASSERT_TRUE(host->HandOverInterfaces());
    }

    lx3d::ui::ScriptedPrompts prompts;
    lx3d::ui::ScopedPromptService usePrompts{prompts};
    std::unique_ptr<testhost::TestHost> host;
    testhost::PluginModule module;
};

}  // namespace lx3d::frametest
