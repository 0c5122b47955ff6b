// Every way out of a pending pick of the positioning dialog: the points come back as they were
// when the pick button was pressed, nothing of the rubber line stays in the scene, and the
// next click in the view takes no point.
#include <functional>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "dialog_fixture.h"
#include "lx3d/test_hooks.h"

namespace locdlg {
namespace {

constexpr char kLine[] = "QmDragLineName";

enum class Stage { BeforeFirstClick, Dragging };

enum class Leave {
    CancelCommand,      // the host's Esc
    CancelCommandOtherCase,
    ToolCommand,        // the tool opened again from the host's menu
    Close,              // the dialog brought up during the pick, then closed
    Ok,
    CloseBox,
};

struct WayOut {
    const char* name;
    int pickButton;
    Stage stage;
    Leave leave;
    bool shownAfter;
};

class PickCancelTest : public LocationDialogTest {
protected:
    /** Opens the dialog on a positioned data set, two-point method. */
    void OpenPositioned()
    {
        const fs::path set = MakeDataSet("site");
        WriteBytes(set / "init.ini", kTwoPointIni);
        NameDataSetInHostSettings(set);
        ASSERT_NE(OpenDialog(), nullptr);
        ASSERT_EQ(PointTexts(), kStoredTexts);
    }
    /** Presses button, then (Dragging) takes a first point far from every stored one and moves
     *  the rubber line's free end once. */
    void StartPick(int button, Stage stage)
    {
        lx3d::SetTickCountForTesting(1000);
        Click(button);
        ASSERT_FALSE(DialogVisible());
        if (stage == Stage::BeforeFirstClick) return;
        host_->ScriptHit({700, 800, 900});
        host_->SendClick();
        lx3d::AdvanceTickCountForTesting(50);
        host_->ScriptHit({710, 810, 910});
        host_->SendMouseMove();
        ASSERT_EQ(host_->scene.drawings.count(kLine), 1u);
        ASSERT_EQ(host_->scene.texts.size(), 2u);
    }
    /** No pick is pending: a click neither picks nor brings the dialog up. */
    void ExpectNoPickPending()
    {
        const int picks = host_->CountOf("GetMouseSelectedModel");
        const bool shown = DialogVisible();
        host_->ScriptHit({1, 1, 1});
        host_->SendClick();
        host_->SendMouseMove();
        lx3d::testhost::HostApplication::ProcessEvents();
        EXPECT_EQ(host_->CountOf("GetMouseSelectedModel"), picks);
        EXPECT_EQ(DialogVisible(), shown);
    }
};

class WayOutTest : public PickCancelTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void Leave(Leave leave)
    {
        switch (leave) {
        case Leave::CancelCommand:
            host_->SendCommand("LX3DCancelPick");
            break;
        case Leave::CancelCommandOtherCase:
            host_->SendCommand("lx3dCANCELpick");
            break;
        case Leave::ToolCommand:
            host_->SendCommand("LoadDozoDavizad");
            break;
        case Leave::Close:
        case Leave::Ok:
        case Leave::CloseBox:
            dialog_->show();  // as a window manager brings a hidden window back
            lx3d::testhost::HostApplication::ProcessEvents();
            if (leave == Leave::CloseBox)
                dialog_->close();
            else
                Click(leave == Leave::Ok ? kOkButton : kCloseButton);
            break;
        }
    }
};

TEST_P(WayOutTest, RestoresThePointsAndLeavesNothingBehind)
{
    const WayOut& way = GetParam();
    OpenPositioned();
    StartPick(way.pickButton, way.stage);

    Leave(way.leave);
    lx3d::testhost::HostApplication::ProcessEvents();

    EXPECT_EQ(DialogVisible(), way.shownAfter);
    EXPECT_EQ(host_->scene.drawings.count(kLine), 0u);
    EXPECT_TRUE(host_->scene.texts.empty());
    ExpectNoPickPending();
    if (!way.shownAfter) OpenDialog();
    EXPECT_EQ(PointTexts(), kStoredTexts);
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WayOutTest,
    ::testing::Values(
        WayOut{"EscWhileDraggingPhoto", kPickPhoto1, Stage::Dragging, Leave::CancelCommand, true},
        WayOut{"EscInOtherCaseWhileDraggingModel", kPickModel1, Stage::Dragging,
               Leave::CancelCommandOtherCase, true},
        WayOut{"EscBeforeAnyClick", kPickModel2, Stage::BeforeFirstClick, Leave::CancelCommand,
               true},
        WayOut{"ToolOpenedAgainWhileDragging", kPickPhoto1, Stage::Dragging, Leave::ToolCommand,
               true},
        WayOut{"CloseWhileDragging", kPickModel1, Stage::Dragging, Leave::Close, false},
        WayOut{"OkWhileDragging", kPickPhoto1, Stage::Dragging, Leave::Ok, false},
        WayOut{"CloseBoxBeforeAnyClick", kPickPhoto2, Stage::BeforeFirstClick, Leave::CloseBox,
               false}),
    CaseName<WayOut>);

TEST_F(PickCancelTest, EscWithoutAPickChangesNothing)
{
    OpenPositioned();
    Click(kCloseButton);
    host_->ClearCalls();
    host_->SendCommand("LX3DCancelPick");
    lx3d::testhost::HostApplication::ProcessEvents();
    EXPECT_FALSE(DialogVisible()) << "a closed tool stays closed";
    EXPECT_TRUE(host_->Calls().empty());
    OpenDialog();
    host_->SendCommand("LX3DCancelPick");
    lx3d::testhost::HostApplication::ProcessEvents();
    EXPECT_TRUE(DialogVisible());
    EXPECT_EQ(PointTexts(), kStoredTexts);
}

TEST_F(PickCancelTest, PickAfterACancelledOneTakesItsPoints)
{
    OpenPositioned();
    StartPick(kPickModel1, Stage::Dragging);
    host_->SendCommand("LX3DCancelPick");
    StartPick(kPickModel1, Stage::BeforeFirstClick);
    host_->ScriptHit({7, 8, 9});
    host_->SendClick();
    lx3d::AdvanceTickCountForTesting(50);
    host_->ScriptHit({17, 18, 19});
    host_->SendClick();
    lx3d::testhost::HostApplication::ProcessEvents();
    ASSERT_TRUE(DialogVisible());
    std::vector<std::string> expected = kStoredTexts;
    for (int i = 0; i < 3; ++i) {
        expected[6 + i] = std::to_string(7 + i);
        expected[9 + i] = std::to_string(17 + i);
    }
    EXPECT_EQ(PointTexts(), expected);
}

TEST_F(PickCancelTest, UnloadWhileDraggingTakesTheLineAndTextsAlong)
{
    OpenPositioned();
    StartPick(kPickPhoto1, Stage::Dragging);
    plugin_.reset();
    lx3d::testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(host_->scene.drawings.count(kLine), 0u);
    EXPECT_TRUE(host_->scene.texts.empty());
}

}  // namespace
}  // namespace locdlg
