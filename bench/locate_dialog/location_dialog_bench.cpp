// The positioning dialog's cost of one handled mouse move while a rubber line is drawn (pick,
// store, redraw of the line and both texts) and of one whole Apply (read the twelve edits,
// write init.ini, rebuild the layer and read the file back), measured through the loaded
// module. The test host does not record calls; its own share of a move is measured apart by
// making the same host calls directly.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/paths.h"
#include "lx3d/test_hooks.h"
#include "lx3d/testhost/host_application.h"
#include "lx3d/testhost/plugin_module.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

namespace {

namespace fs = std::filesystem;
using lx3d::testhost::HostApplication;
using lx3d::testhost::PluginModule;
using lx3d::testhost::TestHost;

constexpr int kPickPhotoPoint1Button = 3030;
constexpr int kApplyButton = 3041;

// The host with the plug-in loaded and the dialog open on a data set positioned by two pairs.
struct Session {
    Session()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        char pattern[] = "/tmp/lx3d-locdlg-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            message = "no scratch folder";
            return;
        }
        scratch = pattern;
        fs::create_directories(scratch / "host" / "bin");
        fs::create_directories(scratch / "host" / "Data");
        fs::create_directories(scratch / "tiles");
        std::ofstream(scratch / "tiles" / "init.ini", std::ios::binary)
            << "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\n"
               "Ogre_Position1=500,300,10\r\nOSG_Position2=10,0,0\r\nOgre_Position2=500,320,12\r\n";
        std::ofstream(scratch / "host" / "Data" / "QVZ3DAppLODTerrain.ini", std::ios::binary)
            << "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName="
            << lx3d::ToWindowsPath((scratch / "tiles").string()).path << "\r\n";
        lx3d::SetExecutablePathForTesting((scratch / "host" / "bin" / "QVZ3DApp.exe").string());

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
        host->scene.origin = {1000.0, 2000.0, 0.0};
        host->scene.defaultPick = {true, {1505.0, 2310.0, 11.0}};
        host->HandOverInterfaces();
        host->SendCommand("LoadDozoDavizad");
        HostApplication::ProcessEvents();
        dialog = lx3d::mfc::ForemostDialog();
        if (dialog == nullptr) message = "the positioning dialog did not open";
        host->recording = false;
    }
    ~Session()
    {
        module.Unload();
        lx3d::ui::SetPromptService(previousPrompts);
        lx3d::ReleaseTickCountForTesting();
        lx3d::SetExecutablePathForTesting("");
        host.reset();
        app.reset();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    bool Press(int id)
    {
        auto* button =
            qobject_cast<QAbstractButton*>(dialog ? lx3d::mfc::FindControl(dialog, id) : nullptr);
        if (button == nullptr) return false;
        button->click();
        return true;
    }

    fs::path scratch;
    std::unique_ptr<HostApplication> app;
    std::unique_ptr<TestHost> host;
    lx3d::ui::ScriptedPrompts prompts;
    lx3d::ui::PromptService* previousPrompts = nullptr;
    PluginModule module;
    QWidget* dialog = nullptr;
    std::string message;
};

Session& TheSession()
{
    static Session session;
    return session;
}

// One handled move: pick, WorldToPhoto, two PhotoToWorld, line and texts replaced.
void BM_HandledDragMove(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.message.empty() || !s.Press(kPickPhotoPoint1Button)) {
        state.SkipWithError(s.message.empty() ? "no pick button" : s.message.c_str());
        return;
    }
    s.host->SendClick();  // first point taken: the line follows the mouse now
    lx3d::SetTickCountForTesting(1000);
    for (auto _ : state) {
        lx3d::AdvanceTickCountForTesting(11);
        s.host->SendMouseMove();
    }
    s.host->SendClick();
    lx3d::ReleaseTickCountForTesting();
}
BENCHMARK(BM_HandledDragMove);

// The host's share of a handled move: the same calls, made directly.
void BM_HostShareOfDragMove(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.message.empty()) {
        state.SkipWithError(s.message.c_str());
        return;
    }
    QVZ3D::HostInterfaceTable table = s.host->Interfaces();
    const QVZ3D::HostString line("QmDragLineName");
    const QVZ3D::HostString layer("GetPointDragTextLayer");
    const QV3DViewAPI::AcGePoint3d points[2] = {{500, 300, 10}, {505, 310, 11}};
    // The dialog's own group and text layer, so that the host answers as it does for the dialog.
    QVZ3D::ObjectId group = s.host->scene.groups.empty() ? QVZ3D::ObjectId{} : s.host->scene.groups[0];
    QVZ3D::ObjectId textLayer =
        s.host->scene.textLayers.empty() ? QVZ3D::ObjectId{} : s.host->scene.textLayers[0];
    QVZ3D::ObjectId texts[2]{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetTickCount());
        QVZ3D::APP::CSlectResult result;
        result.SetIsCalIntersection(true);
        QVZ3D::HostStringArray names;
        benchmark::DoNotOptimize(QVZ3D::APP::GetMouseSelectedModel(result, names));
        CZ3DLibUitils::FreeEntityDrawings(line, true, false);
        for (QVZ3D::ObjectId& text : texts) {
            if (table.drawingGroups->GroupExists(&group) && table.drawingGroups->LayerExists(&textLayer))
                table.overlay->SelectTextLayer(layer, 1, 2);
            table.overlay->RemoveText(&text);
            QV3DViewAPI::AcGePoint3d origin, at;
            double depth = 0;
            table.sceneOrigin->GetOrigin(&origin);
            table.overlay->ProjectPoint(&points[0], &at, &depth);
            QVZ3D::TextElementRecord record;
            record.text = QVZ3D::HostString("X:500.000 Y:300.000 Z:10.000");
            table.overlay->AddText(&record, 0x3200FF00u, &text);
        }
        CZ3DLibUitils::CreatePolyLine(line, points, 2, QV3DViewAPI::DataColor{1, 1, 0, 1}, 5.0, true);
        benchmark::DoNotOptimize(GetTickCount());
    }
    for (QVZ3D::ObjectId& text : texts) table.overlay->RemoveText(&text);
    CZ3DLibUitils::FreeEntityDrawings(line, true, false);
}
BENCHMARK(BM_HostShareOfDragMove);

// One Apply of the two-point method: twelve edits read, init.ini written, layer rebuilt, file
// read back and the edits refilled.
void BM_Apply(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.message.empty()) {
        state.SkipWithError(s.message.c_str());
        return;
    }
    for (auto _ : state) {
        if (!s.Press(kApplyButton)) {
            state.SkipWithError("no apply button");
            break;
        }
    }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMicrosecond);

}  // namespace
