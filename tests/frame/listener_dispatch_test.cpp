// Host messages reaching the loaded module's listener.
#include "plugin_fixture.h"
#include "qvz3d/sdk.h"

namespace lx3d::frametest {
namespace {

// One command text and whether it should open the dialog. The text may be null, so it stays a
// plain pointer.
struct CommandCase {
    const char* name;
    const char* text;
    bool opensDialog;
};

// Each case gets its own fixture, so a dialog opened by one case does not hide the first-time view
// window request that the next one counts.
class CommandDispatch : public LoadedPlugin, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandDispatch, OnlyTheWholeCommandNameInAnyCaseOpensTheDialog) {
    HandOver();
    host->ClearCalls();
    // Delivery returns 1 for matching and foreign texts alike, so the result cannot tell them
    // apart; the view window request below does.
    EXPECT_EQ(host->SendCommand(GetParam().text), 1);
    // Opening the dialog the first time asks the host for the parent window.
    EXPECT_EQ(host->CountOf("ViewWindow.GetViewWindow"), GetParam().opensDialog ? 1 : 0);
}

// The longer and the shorter name rule out a prefix comparison in either direction, and the
// trailing blank shows that the text is not trimmed before it is compared.
INSTANTIATE_TEST_SUITE_P(Names, CommandDispatch,
                         ::testing::Values(CommandCase{"Exact", "LoadDozoDavizad", true},
                                           CommandCase{"LowerCase", "loaddozodavizad", true},
                                           CommandCase{"UpperCase", "LOADDOZODAVIZAD", true},
                                           CommandCase{"LongerName", "LoadDozoDavizadEx", false},
                                           CommandCase{"TrailingBlank", "LoadDozoDavizad ", false},
                                           CommandCase{"ShorterName", "LoadDozoDaviza", false},
                                           CommandCase{"Empty", "", false},
                                           CommandCase{"NullText", nullptr, false}),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                             // The case needs a name of its own because GoogleTest does not accept
                             // an empty string or a blank in a test name, and the text can even be
                             // null.
                             return std::string(param.param.name);
                         });

class ListenerDispatch : public LoadedPlugin {};

TEST_F(ListenerDispatch, MouseMessagesBeforeTheDialogExistsDoNothing) {
    HandOver();
    host->ClearCalls();
    // A pick would hit if one were made, so the empty call list at the end means that no pick was
    // tried, not that one missed.
    host->scene.defaultPick = {true, {1, 2, 3}};
    EXPECT_EQ(host->SendClick(), 1);
    EXPECT_EQ(host->SendMouseMove(), 1);
    EXPECT_EQ(host->Deliver(QVZ3D::kListenerMessages), 1);
    EXPECT_EQ(host->Deliver(0xB0000015u, "LoadDozoDavizad"), 1);  // not the command code
    EXPECT_TRUE(host->Calls().empty());
}

}  // namespace
}  // namespace lx3d::frametest
