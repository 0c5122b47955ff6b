// Whole roads through the positioning tool, as a user walks them: the host's command, the
// dialog's buttons, clicks and mouse moves in the 3D view, the files on disk.
#include <algorithm>
#include <cstdio>
#include <regex>

#include <QWidget>

#include "dialog_fixture.h"
#include "lx3d/cp936.h"
#include "lx3d/test_hooks.h"

namespace locdlg {
namespace {

using QV3DViewAPI::AcGePoint3d;

constexpr char kTwoPointIni[] =
    "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\nOgre_Position1=500,300,10\r\n"
    "OSG_Position2=10,0,0\r\nOgre_Position2=500,320,10\r\n";

std::vector<AcGePoint3d> ParseMapped(const std::string& json)
{
    std::vector<AcGePoint3d> points;
    const std::size_t at = json.find("\"mapped\"");
    if (at == std::string::npos) return points;
    static const std::regex triple(R"(\[\s*([-0-9.eE+]+)\s*,\s*([-0-9.eE+]+)\s*,\s*([-0-9.eE+]+)\s*\])");
    const std::string tail = json.substr(at);
    for (std::sregex_iterator it(tail.begin(), tail.end(), triple), end; it != end; ++it)
        points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    return points;
}

std::string Descriptor(const fs::path& folder)
{
    return "TYPE:OSGBLOD;URL:" + WinPath(folder) + ";LAYER:" + Ansi("倾斜摄影定位") + ";Visible:1";
}

class LocationRoadsTest : public LocationDialogTest {
protected:
    /** One click in the 3D view that hits world. */
    void ClickAt(const AcGePoint3d& world)
    {
        host_->ScriptHit(world);
        host_->SendClick();
        lx3d::testhost::HostApplication::ProcessEvents();
    }
    /** One mouse move over world, ms after the previous one. */
    void MoveTo(const AcGePoint3d& world, uint32_t ms)
    {
        lx3d::AdvanceTickCountForTesting(ms);
        host_->ScriptHit(world);
        host_->SendMouseMove();
    }
    const std::vector<lx3d::testhost::Polyline>& Lines()
    {
        return host_->scene.drawings["QmDragLineName"];
    }
    std::vector<std::string> TextsShown() const
    {
        std::vector<std::string> texts;
        for (const auto& [id, record] : host_->scene.texts) texts.push_back(record.text.c_str());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

TEST_F(LocationRoadsTest, HostCommandShowsTheDataSetOfTheHostSettingsAsLx3dShowPlacesIt)
{
    const fs::path tiles = MakeDataSet("倾斜瓦片");  // CP936 in the settings file and the host
    WriteBytes(tiles / "init.ini", kTwoPointIni);
    NameDataSetInHostSettings(tiles);
    host_->scene.origin = {1000, 2000, 0};

    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "倾斜摄影定位");
    const auto adds = host_->CallsTo("CQmLayerList::AddLayer");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].args, (std::vector<std::string>{Descriptor(tiles), "true", "true"}));
    EXPECT_EQ(Text(kDataPathEdit), lx3d::Cp936ToUtf8(WinPath(tiles)).value_or("?"));
    EXPECT_EQ(MethodIndex(), 0);
    EXPECT_EQ(PointTexts(), (std::vector<std::string>{"0", "0", "0", "10", "0", "0", "500", "300",
                                                      "10", "500", "320", "10"}));
    EXPECT_TRUE(Messages().empty());
    SaveScreenshotIfAsked("positioned");

    // The points lx3d places at two world positions are what picks there give back.
    int status = -1;
    const std::string json = RunCommand(Lx3dCommand() + " show " + tiles.string() +
                                     " --json --origin 1000,2000,0 --map 3,4,5 --map 7,-1,2",
                                 &status);
    ASSERT_EQ(status, 0) << json;
    const std::vector<AcGePoint3d> world = ParseMapped(json);
    ASSERT_EQ(world.size(), 2u) << json;
    Click(kPickPhoto1);
    EXPECT_FALSE(DialogVisible());
    ClickAt(world[0]);
    ClickAt(world[1]);
    EXPECT_TRUE(DialogVisible());
    const std::vector<std::string> shown = PointTexts();
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6),
              (std::vector<std::string>{"3", "4", "5", "7", "-1", "2"}));
}

TEST_F(LocationRoadsTest, TwoPointPicksOfBothSidesThenApplyWriteWhatLx3dLocateWrites)
{
    const fs::path site = MakeDataSet("site");
    const std::string original = std::string(kTwoPointIni) + "[Other]\r\nkeep=1\r\n";
    WriteBytes(site / "init.ini", original);
    NameDataSetInHostSettings(site);
    host_->scene.origin = {1000, 2000, 0};
    ASSERT_NE(OpenDialog(), nullptr);
    lx3d::SetTickCountForTesting(100000);

    // Photography side: the line starts where the first point shows and follows the mouse.
    Click(kPickPhoto1);
    ClickAt({1500, 2300, 10});
    host_->ClearCalls();
    MoveTo({1510, 2310, 10}, 11);
    ASSERT_EQ(Lines().size(), 1u);
    const lx3d::testhost::Polyline& line = Lines()[0];
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_NEAR(line.points[0].x, 500, 1e-6);
    EXPECT_NEAR(line.points[0].y, 300, 1e-6);
    EXPECT_NEAR(line.points[0].z, 10, 1e-6);
    EXPECT_NEAR(line.points[1].x, 510, 1e-6);
    EXPECT_NEAR(line.points[1].y, 310, 1e-6);
    EXPECT_EQ((std::vector<int>{line.color.r, line.color.g, line.color.b, line.color.a}),
              (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(line.width, 5.0);
    EXPECT_TRUE(line.flag);
    EXPECT_EQ(TextsShown(), (std::vector<std::string>{"X:500.000 Y:300.000 Z:10.000",
                                                      "X:510.000 Y:310.000 Z:10.000"}));
    for (const auto& call : host_->CallsTo("Overlay.AddText")) {
        EXPECT_EQ(call.args[1], "0x3200FF00");
    }
    for (const auto& [id, text] : host_->scene.texts) {
        EXPECT_EQ(text.direction.x, 1.0);
        EXPECT_EQ(text.normal.z, 1.0);
        EXPECT_EQ(text.fontSize, 20.0);
        EXPECT_EQ(text.fontScale, 1.0);
        EXPECT_EQ(text.color, 0xB4FFFFFFu);
        EXPECT_EQ(text.anchor, 4);
        EXPECT_FALSE(text.billboard);
    }
    // The world point of each text is asked for its screen position.
    EXPECT_EQ(host_->CountOf("Overlay.ProjectPoint"), 2);
    EXPECT_EQ(host_->CountOf("Overlay.SelectTextLayer"), 2);

    // Within 10 ms a move is picked but not drawn; after that the line is replaced whole.
    const int drawn = host_->CountOf("CZ3DLibUitils::CreatePolyLine");
    MoveTo({1520, 2310, 10}, 5);
    EXPECT_EQ(host_->CountOf("CZ3DLibUitils::CreatePolyLine"), drawn);
    MoveTo({1530, 2310, 10}, 11);
    EXPECT_EQ(host_->CountOf("CZ3DLibUitils::CreatePolyLine"), drawn + 1);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(host_->scene.texts.size(), 2u);

    ClickAt({1500, 2320, 10});
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(host_->scene.texts.empty());
    EXPECT_TRUE(DialogVisible());

    // Model side: the line runs between the model points as picked.
    Click(kPickModel1);
    ClickAt({1100, 2100, 5});
    MoveTo({1120, 2100, 5}, 11);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines()[0].points[0].x, 100, 1e-9);
    EXPECT_NEAR(Lines()[0].points[1].x, 120, 1e-9);
    EXPECT_EQ(TextsShown(), (std::vector<std::string>{"X:100.000 Y:100.000 Z:5.000",
                                                      "X:120.000 Y:100.000 Z:5.000"}));
    ClickAt({1130, 2100, 5});
    EXPECT_TRUE(Lines().empty());
    const std::vector<std::string> picked = PointTexts();
    EXPECT_EQ(std::vector<std::string>(picked.begin() + 6, picked.end()),
              (std::vector<std::string>{"100", "100", "5", "130", "100", "5"}));

    // Apply: the file is the one lx3d writes for the same texts, then the layer is rebuilt.
    const fs::path twin = MakeDataSet("twin");
    WriteBytes(twin / "init.ini", original);
    auto arg = [&](int first) { return picked[first] + "," + picked[first + 1] + "," + picked[first + 2]; };
    int status = -1;
    const std::string out = RunCommand(Lx3dCommand() + " locate " + twin.string() + " --photo1 " + arg(0) +
                                    " --model1 " + arg(6) + " --photo2 " + arg(3) + " --model2 " + arg(9),
                                &status);
    ASSERT_EQ(status, 0) << out;
    host_->ClearCalls();
    Click(kApplyButton);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadBytes(site / "init.ini"), ReadBytes(twin / "init.ini"));
    EXPECT_NE(ReadBytes(site / "init.ini"), original);
    const std::vector<std::string> ops = host_->Operations();
    const auto removed = std::find(ops.begin(), ops.end(), "CQmLayerList::RemoveLayer");
    ASSERT_NE(removed, ops.end());
    EXPECT_NE(std::find(removed, ops.end(), "CQmLayerList::AddLayer"), ops.end());
    EXPECT_EQ(host_->scene.layers.size(), 1u);
    EXPECT_EQ(PointTexts(), picked);
}

TEST_F(LocationRoadsTest, DataSetWithoutPositioningIsToldFromTheWorkerAndApplyPositionsIt)
{
    const fs::path bare = MakeDataSet("bare");
    NameDataSetInHostSettings(bare);
    host_->scene.origin = {100, 0, 0};
    prompts_.ThenKeepOpen(IDOK);
    ASSERT_NE(OpenDialog(), nullptr);

    ASSERT_TRUE(WaitUntil([&] { return Messages().size() == 1; }));
    EXPECT_EQ(Messages()[0], "没有init.ini或者metadata.xml定位文件，请手工定位！");
    EXPECT_TRUE(prompts_.Records()[0].request.nonBlocking);
    // Zero points; the single-point method shows its second points 100 units along +X.
    EXPECT_EQ(MethodIndex(), 1);
    EXPECT_EQ(PointTexts(), (std::vector<std::string>{"0", "0", "0", "100", "0", "0", "0", "0", "0",
                                                      "100", "0", "0"}));
    SaveScreenshotIfAsked("unpositioned-single-point");

    // While the message is open the dialog and the view go on; picks are not registered yet.
    lx3d::SetTickCountForTesting(5000);
    ChooseMethod(0);
    Click(kPickPhoto1);
    ClickAt({150, 0, 0});
    MoveTo({160, 0, 0}, 11);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_DOUBLE_EQ(Lines()[0].points[0].x, 50.0);
    EXPECT_EQ(TextsShown()[0], "X:50.000 Y:0.000 Z:0.000");
    ClickAt({170, 5, 0});
    Click(kPickModel1);
    ClickAt({130, 10, 0});
    ClickAt({140, 10, 0});
    EXPECT_EQ(PointTexts(), (std::vector<std::string>{"150", "0", "0", "170", "5", "0", "30", "10",
                                                      "0", "40", "10", "0"}));
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 1u);
    SaveScreenshotIfAsked("picked-two-point");
    prompts_.CloseOpen();
    EXPECT_TRUE(WaitUntil([] { return lx3d::ui::OpenMessageBoxCount() == 0; }));

    Click(kApplyButton);
    EXPECT_EQ(Messages().size(), 1u);  // positioned now: no second message
    EXPECT_EQ(ReadBytes(bare / "init.ini"),
              "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=150.000000,0.000000,0.000000\r\n"
              "Ogre_Position1=30.000000,10.000000,0.000000\r\n"
              "OSG_Position2=170.000000,5.000000,0.000000\r\n"
              "Ogre_Position2=40.000000,10.000000,0.000000\r\n");
    // The registration is in use: the first model point's world position maps to photoPoint1.
    Click(kPickPhoto1);
    ClickAt({130, 10, 0});
    ClickAt({140, 10, 0});
    EXPECT_EQ(Text(kPhoto1X), "150");
    EXPECT_EQ(Text(kPhoto1Y), "0");
    EXPECT_EQ(Text(kPhoto2X), "170");
    EXPECT_EQ(Text(kPhoto2Y), "5");
}

TEST_F(LocationRoadsTest, RefusedLayerTellsTheHostsReasonAndBringsThePickerBack)
{
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(host_->CountOf("CQmLayerList::AddLayer"), 0);  // no data set named by the host
    EXPECT_EQ(MethodIndex(), -1);  // no method chosen yet; the second points stay enabled
    EXPECT_TRUE(Enabled(kPhoto2X));
    EXPECT_TRUE(Enabled(kPickModel2));
    const fs::path broken = MakeDataSet("broken");
    host_->scene.addLayerRefusal = "tile set unreadable";
    prompts_.Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Path(WinPath(broken)))
        .Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK))
        .Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Cancel());

    Click(kBrowseButton);
    const std::vector<lx3d::ui::PromptRecord> records = prompts_.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].request.kind, lx3d::ui::PromptKind::FolderPicker);
    EXPECT_EQ(records[0].request.fileName, "\\");
    EXPECT_EQ(records[1].request.text, "tile set unreadable，请重新选择数据文件路径");
    EXPECT_EQ(records[1].request.buttons(), static_cast<UINT>(MB_OK));
    EXPECT_EQ(records[2].request.kind, lx3d::ui::PromptKind::FolderPicker);
    EXPECT_EQ(Text(kDataPathEdit), "");
    EXPECT_EQ(host_->CallsTo("CQmLayerList::AddLayer")[0].args[0], Descriptor(broken));
    EXPECT_TRUE(host_->scene.layers.empty());
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 0u);  // nothing loaded, nothing to tell
}

// A data set A is shown; "..." chooses B, whose load fails, and the picker that comes back is
// cancelled. The dialog still holds A's points, so it may name A only while the scene still
// shows A (the old layer could not be removed), and no folder once A's layer is gone.
struct FailedLoadCase {
    const char* name;
    bool removalRefused;  // else the new layer is refused
};

class FailedLoadTest : public LocationRoadsTest,
                       public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, LeavesTheDialogNamingOnlyTheFolderItsPointsBelongTo)
{
    const fs::path a = MakeDataSet("a");
    const fs::path b = MakeDataSet("b");
    WriteBytes(a / "init.ini", kTwoPointIni);
    const std::string bIni =
        "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=7,7,7\r\nOgre_Position1=9,9,9\r\n";
    WriteBytes(b / "init.ini", bIni);
    NameDataSetInHostSettings(a);
    ASSERT_NE(OpenDialog(), nullptr);
    const std::vector<std::string> aTexts = PointTexts();

    if (GetParam().removalRefused)
        host_->scene.removeLayerRefusal = "layer is busy";
    else
        host_->scene.addLayerRefusal = "tile set unreadable";
    prompts_.Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Path(WinPath(b)))
        .Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK))
        .Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Cancel());
    Click(kBrowseButton);
    ASSERT_EQ(prompts_.Records().size(), 3u);
    EXPECT_EQ(PointTexts(), aTexts);
    host_->scene.removeLayerRefusal.reset();
    host_->scene.addLayerRefusal.reset();

    SetText(kPhoto1X, "55");
    if (GetParam().removalRefused) {
        EXPECT_EQ(Text(kDataPathEdit), lx3d::Cp936ToUtf8(WinPath(a)).value_or("?"));
        Click(kApplyButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{"layer is busy"});
        EXPECT_NE(ReadBytes(a / "init.ini").find("OSG_Position1=55.000000,"), std::string::npos);
    } else {
        EXPECT_EQ(Text(kDataPathEdit), "");
        prompts_.Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK));
        Click(kApplyButton);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"tile set unreadable，请重新选择数据文件路径",
                                                        "请先选择数据文件路径"}));
        EXPECT_EQ(ReadBytes(a / "init.ini"), kTwoPointIni);
    }
    EXPECT_EQ(ReadBytes(b / "init.ini"), bIni);
}

INSTANTIATE_TEST_SUITE_P(Refusals, FailedLoadTest,
                         ::testing::Values(FailedLoadCase{"NewLayerRefused", false},
                                           FailedLoadCase{"OldLayerKept", true}),
                         CaseName<FailedLoadCase>);

}  // namespace
}  // namespace locdlg
