// Plug-in modules in the viewer: the entry protocol, host messages from the real view and its
// menus, and the order at exit.
#include "viewer_fixture.h"

#include "host/viewer/host_services.h"
#include "host/viewer/plugin_loader.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool resident(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

QAction* menuAction(QMainWindow& window, const QString& text) {
  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
  return nullptr;
}

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    journal_ = sampleDir().parent_path() / ("plugin-journal-" + std::to_string(::getpid()));
    fs::remove(journal_);
    setenv("FAKE_PLUGIN_JOURNAL", journal_.c_str(), 1);
    host_ = std::make_unique<ViewerHost>();
    host_->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_->window()));
  }
  void TearDown() override {
    host_->shutdown();
    host_.reset();
    unsetenv("FAKE_PLUGIN_JOURNAL");
  }
  fs::path journal_;
  std::unique_ptr<ViewerHost> host_;
};

TEST_F(PluginTest, EntryProtocolViewMessagesMenusAndExitOrder) {
  std::string error;
  ASSERT_TRUE(host_->loadPlugins({FAKE_PLUGIN_POLITE}, error)) << error;
  EXPECT_EQ(lines(journal_), (std::vector<std::string>{"entry 1", "entry 4", "entry 3"}));
  EXPECT_EQ(host_->services().messages().size(), 1u);

  OsgView& view = host_->view();
  view.moveMouse(QPointF(200, 150));
  view.clickMouse(QPointF(210, 160));
  // A drag is no click.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &press);
  view.moveMouse(QPointF(160, 120));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(160, 120), view.mapToGlobal(QPointF(160, 120)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &release);
  QAction* locate = menuAction(host_->window(), QStringLiteral("倾斜摄影定位"));
  QAction* wizard = menuAction(host_->window(), QStringLiteral("创建三维漫游工程"));
  ASSERT_TRUE(locate && wizard);
  locate->trigger();
  wizard->trigger();
  EXPECT_EQ(lines(journal_), (std::vector<std::string>{"entry 1", "entry 4", "entry 3",
                                                       "message 6000000b ", "message 60000029 ",
                                                       "message 6000000b ", "message b0000014 LoadDozoDavizad",
                                                       "wizard"}));
  host_->shutdown();
  const auto all = lines(journal_);
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[all.size() - 2], "entry 2");
  EXPECT_EQ(all.back(), "unload");
  EXPECT_FALSE(resident(FAKE_PLUGIN_POLITE));
}

// A plug-in that keeps its subscription after message 2 leaves the host a dangling record once
// it is unloaded; the host drops it rather than calling into freed code.
TEST_F(PluginTest, SubscriptionLeftBehindByAnUnloadedModuleIsDropped) {
  std::string error;
  ASSERT_TRUE(host_->loadPlugins({FAKE_PLUGIN_FORGETFUL}, error)) << error;
  EXPECT_EQ(host_->services().messages().size(), 1u);
  host_->shutdown();
  EXPECT_FALSE(resident(FAKE_PLUGIN_FORGETFUL));
  EXPECT_EQ(host_->services().messages().size(), 0u);
  EXPECT_EQ(host_->services().messages().deliver(QVZ3D::kMouseClick), 0);
}

// Esc in the main window offers the plug-ins the way out of a pick, wherever the focus is in it
// (during a pick it is on the view's parent), once per press; another window's Esc is its own.
TEST_F(PluginTest, EscInTheMainWindowSendsTheCancelCommandOncePerPress) {
  std::string error;
  ASSERT_TRUE(host_->loadPlugins({FAKE_PLUGIN_POLITE}, error)) << error;
  host_->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host_->window()));
  const auto cancels = [&] {
    const auto all = lines(journal_);
    return std::count(all.begin(), all.end(), "message b0000014 LX3DCancelPick");
  };

  host_->window().setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(cancels(), 1);
  host_->view().setFocus();
  QTest::keyClick(&host_->view(), Qt::Key_Escape);
  QTest::keyClick(&host_->view(), Qt::Key_Escape);
  EXPECT_EQ(cancels(), 3);
  QTest::keyClick(&host_->view(), Qt::Key_Return);
  EXPECT_EQ(cancels(), 3);
  // A widget that leaves the key to its parents: it climbs to the main window, still one press.
  host_->window().statusBar()->setFocus();
  QTest::keyClick(host_->window().statusBar(), Qt::Key_Escape);
  EXPECT_EQ(cancels(), 4);

  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(cancels(), 4);
}

TEST_F(PluginTest, ModulesThatCannotServeAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(host_->loadPlugins({(sampleDir() / "no-such-plugin.so").string()}, error));
  EXPECT_NE(error.find("no-such-plugin.so"), std::string::npos) << error;
  // A shared library without the entry point.
  EXPECT_FALSE(host_->loadPlugins({LX3D_BINARY_DIR "/lib/libQVZ3DLib.so"}, error));
  EXPECT_NE(error.find("QVZ3DAPPEntryPoint"), std::string::npos) << error;
  EXPECT_FALSE(host_->hasPlugins());
  EXPECT_FALSE(host_->openWizard(error));
}

}  // namespace
}  // namespace qvz3d::viewer::testing
