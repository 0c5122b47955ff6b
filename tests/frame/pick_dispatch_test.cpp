// The pick rules for clicks and mouse moves in the 3D view, against a recording pick target and
// the test host's scripted picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/pick_dispatch.h"
#include "frame/pick_target.h"
#include "lx3d/test_hooks.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

namespace {

using lx3d::testhost::TestHost;

// Holds the pick state in plain fields that a test sets beforehand and reads back afterwards. The
// state setters leave no trace in the call list, so changes of mode, phase or flag are checked on
// the fields and the list holds actions alone.
class RecordingTarget final : public PickTarget {
public:
    // 0 means no pick is pending. In the cases below 1 and 2 are the first and second photo point,
    // 3 and 4 the first and second model point.
    int pickMode = 0;
    // 0 without a rubber line, 1 after the first photo point, 2 after the first model point.
    int dragPhase = 0;
    // 0 picks two points, 1 a single one.
    int locationType = 0;
    // Lets one miss on a first point pass. A miss uses it up, a hit leaves it as it was.
    bool ignoreNextPickMiss = false;
    // Actions in the order they arrive; the tests compare the whole list, so order and repetitions
    // count.
    std::vector<std::string> calls;
    AcGePoint3d stored;
    std::uint32_t drawCostMs = 0;  // tick count the redraw takes

    int PickMode() const override { return pickMode; }
    void SetPickMode(int mode) override { pickMode = mode; }
    int DragPhase() const override { return dragPhase; }
    void SetDragPhase(int phase) override { dragPhase = phase; }
    int LocationType() const override { return locationType; }
    bool IgnoreNextPickMiss() const override { return ignoreNextPickMiss; }
    void SetIgnoreNextPickMiss(bool ignore) override { ignoreNextPickMiss = ignore; }
    void StorePickedPoint(const AcGePoint3d& world, int mode) override {
        stored = world;
        // The mode becomes part of the entry, so a point stored under mode 2 reads "store2" and a
        // store made after the mode had moved on would show.
        calls.push_back("store" + std::to_string(mode));
    }
    void DrawDragLine() override {
        calls.push_back("draw");
        if (drawCostMs != 0) lx3d::AdvanceTickCountForTesting(drawCostMs);
    }
    void ClearDragFeedback() override { calls.push_back("clear"); }
    void ShowAgain() override { calls.push_back("show"); }
    void CancelPick() override { calls.push_back("cancel"); }
};

constexpr const char kPickFailedUtf8[] = "拾取点失败";

class PickDispatch : public ::testing::Test {
protected:
    // The driven tick count outlives the fixture object, so it is given up here before another
    // test can see it.
    void TearDown() override { lx3d::ReleaseTickCountForTesting(); }

    TestHost host;
    lx3d::ui::ScriptedPrompts prompts;
    // Declared after the prompts it refers to, so it is built after them and destroyed before
    // them.
    lx3d::ui::ScopedPromptService usePrompts{prompts};
    RecordingTarget target;
};

// The state before a click, whether the pick hits, and the state, calls and message expected
// afterwards.
struct ClickCase {
    const char* name;
    int locationType;
    int pickMode;
    bool ignoreMiss;
    bool hit;
    // expected
    bool result;
    int pickModeAfter;
    int dragPhaseAfter;
    bool ignoreMissAfter;
    std::vector<std::string> calls;
    bool failureMessage;
};

class ClickRules : public PickDispatch, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRules, MoveThePickOnOrEndIt) {
    const ClickCase& c = GetParam();
    target.locationType = c.locationType;
    target.pickMode = c.pickMode;
    target.dragPhase = 1;  // whatever it was, a click starts from no rubber line
    target.ignoreNextPickMiss = c.ignoreMiss;
    if (c.hit)
        host.ScriptHit({10.0, 20.0, 30.0});
    else
        host.ScriptMiss();
    // An answer is queued only where the message is expected; the record count below then checks
    // that it was asked exactly that often.
    if (c.failureMessage) prompts.Then(lx3d::ui::PromptAnswer::Button(IDOK));

    EXPECT_EQ(DispatchClickPick(target), c.result);
    EXPECT_EQ(target.pickMode, c.pickModeAfter);
    EXPECT_EQ(target.dragPhase, c.dragPhaseAfter);
    EXPECT_EQ(target.ignoreNextPickMiss, c.ignoreMissAfter);
    EXPECT_EQ(target.calls, c.calls);
    if (c.hit) {
        EXPECT_EQ(target.stored.x, 10.0);
        EXPECT_EQ(target.stored.z, 30.0);
    }
    std::vector<lx3d::ui::PromptRecord> asked = prompts.Records();
    // Asserted, because the text and buttons are read from the first record.
    ASSERT_EQ(asked.size(), c.failureMessage ? 1u : 0u);
    if (c.failureMessage) {
        EXPECT_EQ(asked[0].request.text, kPickFailedUtf8);
        EXPECT_EQ(asked[0].request.buttons(), static_cast<UINT>(MB_OK));
    }
}

using Calls = std::vector<std::string>;
// A first hit in two-point mode moves on: mode 1 becomes 2 with phase 1, mode 3 becomes 4 with
// phase 2. A second hit, or any single-point hit shown, returns the mode to 0 and shows the dialog
// again, and the two-point one also clears the line. An unknown mode such as 7 still stores its
// point but stays at 7. A miss is forgiven on modes 1 and 3 with the flag set; the other misses
// report failure, clear, show and return false.
INSTANTIATE_TEST_SUITE_P(
    PickState, ClickRules,
    ::testing::Values(ClickCase{"TwoPointFirstPhotoHit", 0, 1, true, true, true, 2, 1, true,
                                Calls{"store1"}, false},
                      ClickCase{"TwoPointFirstModelHit", 0, 3, false, true, true, 4, 2, false,
                                Calls{"store3"}, false},
                      ClickCase{"TwoPointSecondPhotoHit", 0, 2, false, true, true, 0, 0, false,
                                Calls{"store2", "clear", "show"}, false},
                      ClickCase{"TwoPointSecondModelHit", 0, 4, true, true, true, 0, 0, true,
                                Calls{"store4", "clear", "show"}, false},
                      ClickCase{"SinglePointPhotoHit", 1, 1, false, true, true, 0, 0, false,
                                Calls{"store1", "show"}, false},
                      ClickCase{"SinglePointModelHit", 1, 3, false, true, true, 0, 0, false,
                                Calls{"store3", "show"}, false},
                      ClickCase{"UnknownModeHitKeepsMode", 0, 7, false, true, true, 7, 0, false,
                                Calls{"store7"}, false},
                      ClickCase{"FirstPhotoMissForgivenOnce", 0, 1, true, false, true, 1, 0, false,
                                Calls{}, false},
                      ClickCase{"FirstModelMissForgivenOnce", 0, 3, true, false, true, 3, 0, false,
                                Calls{}, false},
                      ClickCase{"SecondPointMissEndsDespiteFlag", 0, 2, true, false, false, 0, 0,
                                false, Calls{"clear", "show"}, true},
                      ClickCase{"FirstPointMissWithoutFlagEnds", 0, 1, false, false, false, 0, 0,
                                false, Calls{"clear", "show"}, true},
                      ClickCase{"SinglePointMissEnds", 1, 4, false, false, false, 0, 0, false,
                                Calls{"clear", "show"}, true}),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

TEST_F(PickDispatch, TwoMissesOnAFirstPointEndThePickAtTheSecond) {
    target.pickMode = 1;
    target.ignoreNextPickMiss = true;
    host.ScriptMiss();
    host.ScriptMiss();
    // One answer for two misses: the first must pass without a message.
    prompts.Then(lx3d::ui::PromptAnswer::Button(IDOK));

    // This miss uses up the flag and leaves the mode at 1, so the same click on the same state
    // ends the pick the next time.
    EXPECT_TRUE(DispatchClickPick(target));
    EXPECT_EQ(target.pickMode, 1);
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_FALSE(DispatchClickPick(target));
    EXPECT_EQ(target.pickMode, 0);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{kPickFailedUtf8});
}

TEST_F(PickDispatch, PickAsksForTheIntersectionWithAnEmptyNameList) {
    // A negative and a very large coordinate show that the point comes through unchanged.
    host.ScriptHit({1.5, -2.0, 1e6});
    MousePick pick = PickAtMouse();
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.point.y, -2.0);
    EXPECT_EQ(pick.point.z, 1e6);
    std::vector<lx3d::testhost::HostCall> calls = host.CallsTo("GetMouseSelectedModel");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"intersection", "0"}));
    host.ScriptMiss();
    EXPECT_FALSE(PickAtMouse().hit);
}

// One mouse move at a driven tick count: what happened and where the redraw clock stands after
// it (only a redraw moves it).
struct MoveCase {
    const char* name;
    int locationType;
    // Passed by reference to the dispatcher, which moves it on when it redraws.
    std::uint32_t lastRedrawTick;
    std::uint32_t now;
    bool hit;
    std::vector<std::string> calls;
};

class MoveRules : public PickDispatch, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRules, RedrawAtMostEveryTenMilliseconds) {
    const MoveCase& c = GetParam();
    target.locationType = c.locationType;
    // The state a first photo hit leaves behind in two-point mode: second point pending, rubber
    // line started.
    target.pickMode = 2;
    target.dragPhase = 1;
    if (c.hit)
        host.ScriptHit({5.0, 6.0, 7.0});
    else
        host.ScriptMiss();
    lx3d::SetTickCountForTesting(c.now);
    std::uint32_t last = c.lastRedrawTick;

    DispatchMovePick(target, last);

    EXPECT_EQ(target.calls, c.calls);
    // Derived from the expected calls. "store2" alone is not a redraw, and the empty check comes
    // first because back() needs an element.
    const bool redrawn = !c.calls.empty() && c.calls.back() == "draw";
    EXPECT_EQ(last, redrawn ? c.now : c.lastRedrawTick);
    EXPECT_EQ(host.CountOf("GetMouseSelectedModel"), 1);  // the pick runs for every move
}

// The interval must exceed 10 ms, so 1010 - 1000 is too soon and 1011 - 1000 redraws. Unsigned
// subtraction keeps this right when the counter wraps: from 0xFFFFFFFA to 5 is 6 + 5 = 11 ms, to 3
// it is 9. With two points a move that comes too soon stores nothing either, while with a single
// point it stores without drawing.
INSTANTIATE_TEST_SUITE_P(
    TickCount, MoveRules,
    ::testing::Values(
        MoveCase{"ElevenMsRedraws", 0, 1000, 1011, true, Calls{"store2", "draw"}},
        MoveCase{"TenMsIsTooSoon", 0, 1000, 1010, true, Calls{}},
        MoveCase{"FiveMsIsTooSoon", 0, 1000, 1005, true, Calls{}},
        MoveCase{"TooSoonSinglePointStillStores", 1, 1000, 1005, true, Calls{"store2"}},
        MoveCase{"MissStoresNothing", 0, 1000, 2000, false, Calls{}},
        MoveCase{"WrapAroundElevenMs", 0, 0xFFFFFFFAu, 5, true, Calls{"store2", "draw"}},
        MoveCase{"WrapAroundNineMs", 0, 0xFFFFFFFAu, 3, true, Calls{}},
        MoveCase{"FirstMoveAfterStart", 0, 0, 11, true, Calls{"store2", "draw"}}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST_F(PickDispatch, IntervalCountsFromTheEndOfTheRedraw) {
    target.pickMode = 4;
    target.dragPhase = 2;
    target.drawCostMs = 30;
    host.scene.defaultPick = {true, {1, 2, 3}};
    lx3d::SetTickCountForTesting(100);
    std::uint32_t last = 0;

    DispatchMovePick(target, last);
    // 100 plus the 30 ms the redraw took: the clock is read again after drawing. Keeping the value
    // from before would leave 100 here, and the move at 135 would count as 35 ms later and redraw.
    EXPECT_EQ(last, 130u);
    lx3d::SetTickCountForTesting(135);  // 35 ms after the first move began, 5 after it ended
    DispatchMovePick(target, last);
    EXPECT_EQ(target.calls, (Calls{"store4", "draw"}));
    EXPECT_EQ(last, 130u);
}

// One second of mouse moves at a steady interval, the clock driven: the line must keep up with
// a moving mouse. Redraws: every move more than 10 ms after the last redraw, i.e. every
// (10 / interval + 1)-th move, counted by hand for each interval.
struct StreamCase {
    // Milliseconds between two moves; the loop adds it to the clock, so it must not be 0.
    std::uint32_t intervalMs;
    int redraws;
};

class MoveStream : public PickDispatch, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(MoveStream, ContinuousMotionRedrawsAboutEveryTenMilliseconds) {
    const StreamCase c = GetParam();
    target.pickMode = 2;
    target.dragPhase = 1;
    host.scene.defaultPick = {true, {1, 2, 3}};
    // Far enough before 5000 that the first move redraws at once, which is why the counts include
    // move 0.
    std::uint32_t last = 0;
    // The end is excluded, so 11 ms gives moves at 5000, 5011 and so on up to 5990, 91 in all.
    for (std::uint32_t t = 5000; t < 6000; t += c.intervalMs) {
        lx3d::SetTickCountForTesting(t);
        DispatchMovePick(target, last);
    }
    // Stores are in the list too, so the draws are counted by name. At 4 ms the gaps are 4, 8 and
    // 12, so moves 0, 3, 6 up to 249 redraw, which makes 84. Drawing costs no time here, so the
    // spacing depends on the interval alone.
    EXPECT_EQ(std::count(target.calls.begin(), target.calls.end(), "draw"), c.redraws);
}

// 1 ms: 1000 moves, every 11th; 4 ms: 250, every 3rd; 8 ms (a 125 Hz mouse): 125, every 2nd;
// 10 ms: 100, every 2nd; 11 ms: 91, each.
INSTANTIATE_TEST_SUITE_P(Intervals, MoveStream,
                         ::testing::Values(StreamCase{1, 91}, StreamCase{4, 84}, StreamCase{8, 63},
                                           StreamCase{10, 50}, StreamCase{11, 91}),
                         [](const auto& param) {
                             // Gives names such as "8ms", so a failure shows its interval.
                             return std::to_string(param.param.intervalMs) + "ms";
                         });

}  // namespace
