// What a pick button does before the pick begins, in its order: let the button's own click
// finish (20 ms), hide the dialog, hand the keyboard focus to the window that holds the host's
// view (so that the host's keys, Esc among them, reach the host), and only then wait for the
// click in the view; and what the dialog takes from the host each time it is shown.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <windows.h>

#include "dialog_fixture.h"
#include "lx3d/test_hooks.h"

namespace locdlg {
namespace {

constexpr char kTwoPointIni[] =
    "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=1,2,3\r\nOgre_Position1=10,20,30\r\n"
    "OSG_Position2=4,5,6\r\nOgre_Position2=40,50,60\r\n";

/** Runs once when the watched widget is hidden. */
class OnHide : public QObject {
public:
    OnHide(QWidget* watched, std::function<void()> run) : watched_(watched), run_(std::move(run))
    {
        watched_->installEventFilter(this);
    }
    ~OnHide() override
    {
        if (watched_) watched_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched_ && event->type() == QEvent::Hide && run_) std::exchange(run_, {})();
        return false;
    }

private:
    QPointer<QWidget> watched_;  // the plug-in may take its dialog away first
    std::function<void()> run_;
};

class PickStartTest : public LocationDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(PickStartTest, WaitsHidesFocusesTheViewsWindowThenTakesTheClick)
{
    // The host's view inside its main window, as in a real host.
    auto frame = std::make_unique<QWidget>();
    QWidget* view = new QWidget(frame.get());
    frame->show();
    host_->scene.viewWindow = reinterpret_cast<HWND>(view);
    const fs::path set = MakeDataSet("site");
    WriteBytes(set / "init.ini", kTwoPointIni);
    NameDataSetInHostSettings(set);
    ASSERT_NE(OpenDialog(), nullptr);

    lx3d::SetTickCountForTesting(1000);
    std::uint32_t hiddenAt = 0;
    int picksWhileHiding = -1;
    OnHide watch(dialog_, [&] {
        hiddenAt = GetTickCount();
        // A click the host delivers while the dialog goes away is no pick yet.
        const int before = host_->CountOf("GetMouseSelectedModel");
        host_->ScriptHit({500, 600, 700});
        host_->SendClick();
        picksWhileHiding = host_->CountOf("GetMouseSelectedModel") - before;
    });
    Click(GetParam());
    ASSERT_FALSE(DialogVisible());
    EXPECT_GE(hiddenAt, 1020u) << "the dialog hides only after the button's 20 ms";
    EXPECT_EQ(picksWhileHiding, 0);
    EXPECT_EQ(QApplication::focusWidget(), frame.get()) << "the focus goes to the view's parent";

    const int before = host_->CountOf("GetMouseSelectedModel");
    host_->ScriptHit({7, 8, 9});
    host_->SendClick();
    EXPECT_EQ(host_->CountOf("GetMouseSelectedModel"), before + 1) << "now the pick waits";

    // The dialog is a child of this view: it goes with the plug-in, before the view does.
    host_->SendCommand("LX3DCancelPick");
    plugin_.reset();
    lx3d::testhost::HostApplication::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(Buttons, PickStartTest,
                         ::testing::Values(kPickPhoto1, kPickPhoto2, kPickModel1, kPickModel2),
                         [](const auto& param) { return std::to_string(param.param); });

// The scene origin may change while the dialog is hidden (another project opened): a pick after
// showing it again maps through the origin of that moment.
TEST_F(LocationDialogTest, ShowingTheDialogTakesTheHostsCurrentSceneOrigin)
{
    const fs::path set = MakeDataSet("site");
    WriteBytes(set / "init.ini", kTwoPointIni);
    NameDataSetInHostSettings(set);
    host_->scene.origin = {100, 200, 0};
    ASSERT_NE(OpenDialog(), nullptr);
    Click(kCloseButton);
    host_->scene.origin = {1000, 2000, 10};
    ASSERT_NE(OpenDialog(), nullptr);

    Click(kPickModel1);
    host_->ScriptHit({1007, 2008, 19});
    host_->SendClick();
    lx3d::AdvanceTickCountForTesting(50);
    host_->ScriptHit({1017, 2018, 29});
    host_->SendClick();
    lx3d::testhost::HostApplication::ProcessEvents();
    ASSERT_TRUE(DialogVisible());
    EXPECT_EQ(Text(kModel1X), "7");
    EXPECT_EQ(Text(kModel1Y), "8");
    EXPECT_EQ(Text(kModel1Z), "9");
    EXPECT_EQ(Text(kModel2Z), "19");
}

}  // namespace
}  // namespace locdlg
