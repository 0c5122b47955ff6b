// Ways out of a pick the wizard's data-set grid started: the Esc the host sends, the wizard
// shown again, its page put away. Each ends the pick where it stands, takes its line, texts and
// layer out of the scene and leaves the data set's points as they were.
#include <QWidget>

#include <XTToolkitPro.h>

#include "lx3d/test_hooks.h"
#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

const std::string kPickLayer = "工程向导拾取";
const std::string kLine = "QmPrjDragLineName";

enum class Leave {
    CancelCommand,  // the host's Esc
    OpenerAgain,    // the wizard opened again from the host's menu
    OtherPage,      // the wizard brought up during the pick, another page chosen
};

struct WayOut {
    const char* name;
    const char* side;
    Leave leave;
};

class WizardPickCancelTest : public WizardTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void TearDown() override {
        lx3d::ReleaseTickCountForTesting();
        WizardTest::TearDown();
    }
    std::string Value(int dataset, const std::string& row) {
        return Utf8(GridRow(dataset, row)->GetValue().str());
    }
};

TEST_P(WizardPickCancelTest, EndsThePickAndStoresNothing) {
    const WayOut& way = GetParam();
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(MakeFolder("set1")));
    AddDataset(WindowsPath(MakeFolder("set2")));
    const std::string side = std::string("两点定位/") + way.side;

    QWidget* wizard = Wizard();
    lx3d::SetTickCountForTesting(1000);
    PressRowButton(GridRow(1, side));
    ASSERT_EQ(Wizard(), nullptr);
    host->ScriptHit({110, 20, 5});
    host->SendClick();
    lx3d::AdvanceTickCountForTesting(50);
    host->ScriptHit({120, 20, 5});
    host->SendMouseMove();
    ASSERT_EQ(host->scene.drawings.count(kLine), 1u);
    ASSERT_EQ(host->scene.texts.size(), 2u);

    switch (way.leave) {
    case Leave::CancelCommand:
        host->SendCommand("lx3dcancelpick");
        break;
    case Leave::OpenerAgain:
        Open();
        break;
    case Leave::OtherPage:
        wizard->show();  // as a window manager brings a hidden window back
        SelectPage(2);
        SelectPage(1);
        break;
    }
    testhost::HostApplication::ProcessEvents();

    EXPECT_NE(Wizard(), nullptr) << "the wizard comes back";
    EXPECT_EQ(host->scene.drawings.count(kLine), 0u);
    EXPECT_TRUE(host->scene.texts.empty());
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);
    const int picks = host->CountOf("GetMouseSelectedModel");
    host->ScriptHit({130, 20, 5});
    host->SendClick();
    EXPECT_EQ(host->CountOf("GetMouseSelectedModel"), picks) << "no pick is pending";
    for (int dataset : {0, 1}) {
        EXPECT_EQ(Value(dataset, side + "/点1"), "0.000,0.000,0.000");
        EXPECT_EQ(Value(dataset, side + "/点2"), "0.000,0.000,0.000");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WizardPickCancelTest,
    ::testing::Values(WayOut{"EscOnThePhotographySide", "倾斜摄影", Leave::CancelCommand},
                      WayOut{"EscOnTheModelSide", "三维模型", Leave::CancelCommand},
                      WayOut{"WizardOpenedAgain", "三维模型", Leave::OpenerAgain},
                      WayOut{"PageSwitchedAway", "倾斜摄影", Leave::OtherPage}),
    [](const auto& param) { return std::string(param.param.name); });

class WizardPickUnloadTest : public WizardTest {
protected:
    void TearDown() override {
        lx3d::ReleaseTickCountForTesting();
        WizardTest::TearDown();
    }
};

TEST_F(WizardPickUnloadTest, UnloadWhileDraggingTakesTheLineTextsAndLayerAlong) {
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(MakeFolder("set1")));
    AddDataset(WindowsPath(MakeFolder("set2")));
    lx3d::SetTickCountForTesting(1000);
    PressRowButton(GridRow(1, "两点定位/倾斜摄影"));
    host->ScriptHit({110, 20, 5});
    host->SendClick();
    lx3d::AdvanceTickCountForTesting(50);
    host->ScriptHit({120, 20, 5});
    host->SendMouseMove();
    ASSERT_EQ(host->scene.drawings.count(kLine), 1u);
    ASSERT_NE(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);

    module.Unload();
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(host->scene.drawings.count(kLine), 0u);
    EXPECT_TRUE(host->scene.texts.empty());
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);
}

}  // namespace
}  // namespace lx3d::wizardtest
