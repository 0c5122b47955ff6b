// A pick of the wizard's grid and one of the positioning tool pending at once: the tool's, which
// the user started last and whose dialog is in front, takes the clicks first.
#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <XTToolkitPro.h>

#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/test_hooks.h"
#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

constexpr int kToolPickModel1 = 3038;
constexpr int kToolModel1X = 3032;
const std::string kWizardLine = "QmPrjDragLineName";

// The tool opens on the data set that the LOD settings of the program's own host folder name:
// none (tests/support/own_program_folder.h).
class WizardAndToolPickTest : public WizardTest {
protected:
    void TearDown() override {
        lx3d::ReleaseTickCountForTesting();
        WizardTest::TearDown();
    }
};

TEST_F(WizardAndToolPickTest, TheToolsPickTakesTheClickBeforeTheWizards) {
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(MakeFolder("set1")));
    AddDataset(WindowsPath(MakeFolder("set2")));
    PressRowButton(GridRow(1, "两点定位/三维模型"));
    ASSERT_EQ(Wizard(), nullptr);

    host->SendCommand("LoadDozoDavizad");
    testhost::HostApplication::ProcessEvents();
    QWidget* tool = lx3d::mfc::ForemostDialog();
    ASSERT_NE(tool, nullptr);
    auto* pick = qobject_cast<QAbstractButton*>(lx3d::mfc::FindControl(tool, kToolPickModel1));
    ASSERT_NE(pick, nullptr);
    pick->click();
    testhost::HostApplication::ProcessEvents();
    ASSERT_FALSE(tool->isVisible());

    // The tool starts in the single-point method: its first click ends its pick.
    lx3d::SetTickCountForTesting(1000);
    host->ScriptHit({12.5, 0, 0});
    host->SendClick();
    testhost::HostApplication::ProcessEvents();
    EXPECT_TRUE(tool->isVisible());
    auto* x = qobject_cast<QLineEdit*>(lx3d::mfc::FindControl(tool, kToolModel1X));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->text().toStdString(), "12.5");
    EXPECT_EQ(Wizard(), nullptr) << "the wizard's pick is still pending";

    // Now the wizard's pick takes the clicks.
    host->ScriptHit({20, 0, 0});
    host->SendClick();
    lx3d::AdvanceTickCountForTesting(50);
    host->scene.defaultPick = {true, {30, 0, 0}};
    host->SendMouseMove();
    EXPECT_EQ(host->scene.drawings.count(kWizardLine), 1u);
    host->SendClick();
    testhost::HostApplication::ProcessEvents();
    ASSERT_NE(Wizard(), nullptr);
    CXTPPropertyGridItem* point2 = GridRow(1, "两点定位/三维模型/点2");
    ASSERT_NE(point2, nullptr);
    EXPECT_EQ(Utf8(point2->GetValue().str()), "30.000,0.000,0.000");
}

}  // namespace
}  // namespace lx3d::wizardtest
