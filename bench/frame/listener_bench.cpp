// The plug-in's own cost of the mouse messages of a point pick, measured through the loaded
// module with the test host answering (calls not recorded, so the host side is near free).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/test_hooks.h"
#include "lx3d/testhost/host_application.h"
#include "lx3d/testhost/plugin_module.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

namespace {

using lx3d::testhost::HostApplication;
using lx3d::testhost::PluginModule;
using lx3d::testhost::TestHost;

constexpr int kPickPhotoPoint1Button = 3030;
constexpr int kMethodCombo = 3040;

// The host with the plug-in loaded and its positioning dialog open.
struct Session {
    Session() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = std::make_unique<HostApplication>();
        host = std::make_unique<TestHost>();
        prompts.SetUnscriptedHandler([](const lx3d::ui::PromptRecord&) {});
        previousPrompts = lx3d::ui::SetPromptService(&prompts);
        std::string error;
        if (!module.Load(PluginModule::DefaultPath(), &error)) {
            message = "cannot load the plug-in: " + error;
            return;
        }
        host->UsePlugin(module.EntryPoint());
        host->scene.viewWindow = app->ViewWindow();
        host->scene.defaultPick = {true, {1000.0, 2000.0, 30.0}};
        host->HandOverInterfaces();
        host->SendCommand("LoadDozoDavizad");
        HostApplication::ProcessEvents();
        dialog = lx3d::mfc::ForemostDialog();
        if (dialog == nullptr) {
            message = "the positioning dialog did not open";
            return;
        }
        // The two-point method: the first click starts a rubber line.
        QWidget* method = lx3d::mfc::FindControl(dialog, kMethodCombo);
        if (auto* combo = qobject_cast<QComboBox*>(method)) {
            combo->setCurrentIndex(0);
            CWnd::FromHandle(lx3d::mfc::HandleOf(dialog))
                ->SendMessage(WM_COMMAND, MAKEWPARAM(kMethodCombo, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(lx3d::mfc::HandleOf(method)));
        } else {
            message = "no method combo box";
        }
        host->recording = false;
    }
    ~Session() {
        module.Unload();
        lx3d::ui::SetPromptService(previousPrompts);
        lx3d::ReleaseTickCountForTesting();
        host.reset();
        app.reset();
    }

    /** Presses the pick button of the first photography point; false when there is none. */
    bool ArmFirstPointPick() {
        auto* button = qobject_cast<QAbstractButton*>(
            dialog ? lx3d::mfc::FindControl(dialog, kPickPhotoPoint1Button) : nullptr);
        if (button == nullptr) return false;
        button->click();
        return true;
    }

    std::unique_ptr<HostApplication> app;
    std::unique_ptr<TestHost> host;
    lx3d::ui::ScriptedPrompts prompts;
    lx3d::ui::PromptService* previousPrompts = nullptr;
    PluginModule module;
    QWidget* dialog = nullptr;
    std::string message;
};

Session& TheSession() {
    static Session session;
    return session;
}

// A mouse move that redraws the rubber line: more than 10 ms after the previous one.
void BM_MouseMoveRedrawingRubberLine(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.message.empty() || !s.ArmFirstPointPick()) {
        state.SkipWithError(s.message.empty() ? "no pick button" : s.message.c_str());
        return;
    }
    s.host->SendClick();  // first point stored: the rubber line follows the mouse now
    lx3d::SetTickCountForTesting(1000);
    for (auto _ : state) {
        lx3d::AdvanceTickCountForTesting(11);
        s.host->SendMouseMove();
    }
    s.host->SendClick();  // ends the pick
    lx3d::ReleaseTickCountForTesting();
}
BENCHMARK(BM_MouseMoveRedrawingRubberLine);

// A mouse move within 10 ms of the previous one: picked, not redrawn.
void BM_MouseMoveWithinInterval(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.message.empty() || !s.ArmFirstPointPick()) {
        state.SkipWithError(s.message.empty() ? "no pick button" : s.message.c_str());
        return;
    }
    s.host->SendClick();
    lx3d::SetTickCountForTesting(1000);
    for (auto _ : state) s.host->SendMouseMove();
    s.host->SendClick();
    lx3d::ReleaseTickCountForTesting();
}
BENCHMARK(BM_MouseMoveWithinInterval);

// The click that takes a first point. Only the click is timed (by hand: pausing the timer costs
// more than the click); the pick button before it waits 20 ms and the click that ends the pick
// shows the dialog again.
void BM_ClickTakingFirstPoint(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.message.empty()) {
        state.SkipWithError(s.message.c_str());
        return;
    }
    for (auto _ : state) {
        if (!s.ArmFirstPointPick()) {
            state.SkipWithError("no pick button");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        s.host->SendClick();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.host->SendClick();  // the second point ends the pick
    }
}
BENCHMARK(BM_ClickTakingFirstPoint)->UseManualTime()->Iterations(200);

}  // namespace
