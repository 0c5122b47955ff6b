// The positioning dialog as the listener opens it and feeds it picks, through the loaded module.
#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <afxwin.h>

#include "lx3d/mfc/win_ui.h"

#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/test_hooks.h"
#include "plugin_fixture.h"
#include "qvz3d/sdk.h"

namespace lx3d::frametest {
namespace {

constexpr const char kDialogCaption[] = "倾斜摄影定位";
constexpr int kPickPhotoPoint1Button = 3030;

class LocationDialogFlow : public LoadedPlugin {
protected:
    void TearDown() override {
        lx3d::ReleaseTickCountForTesting();
        LoadedPlugin::TearDown();
    }

    QWidget* OpenDialog() {
        host->SendCommand("LoadDozoDavizad");
        testhost::HostApplication::ProcessEvents();
        return lx3d::mfc::ForemostDialog();
    }
};

TEST_F(LocationDialogFlow, CommandBuildsTheDialogFromThePluginsResourcesOnce) {
    HandOver();
    HINSTANCE hostResources = AfxGetResourceHandle();
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), kDialogCaption);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), Application().View());
    EXPECT_EQ(AfxGetResourceHandle(), hostResources);

    // Minimised, then asked for again: the same window comes back restored.
    dialog->showMinimized();
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(OpenDialog(), dialog);
    EXPECT_FALSE(dialog->isMinimized());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(host->CountOf("ViewWindow.GetViewWindow"), 1);

    // Its window destroyed: the next command gives the same object a new window.
    CWnd::FromHandle(lx3d::mfc::HandleOf(dialog))->DestroyWindow();
    testhost::HostApplication::ProcessEvents();
    QWidget* again = OpenDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(host->CountOf("ViewWindow.GetViewWindow"), 2);
    EXPECT_EQ(AfxGetResourceHandle(), hostResources);
}

TEST_F(LocationDialogFlow, WithoutAViewWindowTheDialogHasNoParent) {
    ASSERT_TRUE(host->HandOverInterfaces());  // scene.viewWindow stays null
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
}

TEST_F(LocationDialogFlow, TwoPointPickDrawsTheRubberLineAndEndsAtTheSecondClick) {
    HandOver();
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The two-point method, so that the first click starts a rubber line.
    auto* method = lx3d::mfc::FindControl(dialog, 3040);
    ASSERT_NE(method, nullptr);
    auto* combo = qobject_cast<QComboBox*>(method);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);
    CWnd::FromHandle(lx3d::mfc::HandleOf(dialog))
        ->SendMessage(WM_COMMAND, MAKEWPARAM(3040, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(lx3d::mfc::HandleOf(method)));
    auto* pick =
        qobject_cast<QAbstractButton*>(lx3d::mfc::FindControl(dialog, kPickPhotoPoint1Button));
    ASSERT_NE(pick, nullptr);
    pick->click();
    testhost::HostApplication::ProcessEvents();
    EXPECT_FALSE(dialog->isVisible());

    host->ClearCalls();
    host->ScriptHit({100.0, 0.0, 0.0});
    host->SendClick();
    EXPECT_EQ(host->CountOf("CZ3DLibUitils::CreatePolyLine"), 0);

    lx3d::SetTickCountForTesting(5000);
    host->scene.defaultPick = {true, {150.0, 10.0, 0.0}};
    host->SendMouseMove();  // long after the previous move: redrawn
    EXPECT_EQ(host->CountOf("CZ3DLibUitils::CreatePolyLine"), 1);
    lx3d::AdvanceTickCountForTesting(5);
    host->SendMouseMove();  // 5 ms later: picked, not redrawn
    EXPECT_EQ(host->CountOf("CZ3DLibUitils::CreatePolyLine"), 1);
    EXPECT_EQ(host->CountOf("GetMouseSelectedModel"), 3);

    host->SendClick();  // the second point ends the pick
    testhost::HostApplication::ProcessEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(host->scene.drawings.count("QmDragLineName"), 0u);
    int picks = host->CountOf("GetMouseSelectedModel");
    host->SendMouseMove();  // no rubber line any more: no pick at all
    host->SendClick();      // no pick pending
    EXPECT_EQ(host->CountOf("GetMouseSelectedModel"), picks);
}

}  // namespace
}  // namespace lx3d::frametest
