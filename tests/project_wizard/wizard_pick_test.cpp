// Picking both sides of a data set in the 3D view from the data-set grid, and what OK then
// writes into the data set's init.ini.
#include <algorithm>
#include <fstream>

#include <QAbstractButton>

#include <XTToolkitPro.h>

#include "lx3d/mfc/qt_bridge.h"

#include "lx3d/test_hooks.h"
#include "tests/support/trail_byte_names.h"
#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

constexpr int kOk = 1;
constexpr int kDatasetDelete = 119;
constexpr int kDatasetUp = 120;
const std::string kPickLayer = "工程向导拾取";
const std::string kLine = "QmPrjDragLineName";

class WizardPickTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        host->scene.origin = {100.0, 0.0, 0.0};
    }

    CXTPPropertyGridItem* Side(const char* side) {
        return GridRow(0, std::string("两点定位/") + side);
    }
    std::string Value(const std::string& row) { return Utf8(GridRow(0, row)->GetValue().str()); }

    /** Presses the side's pick button and picks world1, moves over worldMove, picks world2. */
    void PickSide(const char* side, QV3DViewAPI::AcGePoint3d world1,
                  QV3DViewAPI::AcGePoint3d worldMove, QV3DViewAPI::AcGePoint3d world2) {
        PressRowButton(Side(side));
        EXPECT_EQ(Wizard(), nullptr) << "the pick button hides the wizard";
        host->ScriptHit(world1);
        host->SendClick();
        host->ScriptHit(worldMove);
        host->SendMouseMove();
        host->ScriptHit(world2);
        host->SendClick();
        testhost::HostApplication::ProcessEvents();
        EXPECT_NE(Wizard(), nullptr) << "the end of the pick shows the wizard again";
    }

    std::filesystem::path project() const { return scratch / "demo.proj"; }
    /** Names the project, chooses its file and presses OK; noticed: OK then tells of data
     *  sets it leaves without init.ini (answered). */
    void Ok(bool noticed = false) {
        TypeName("demo");
        ChooseProjectFile(WindowsPath(project()));
        if (noticed) prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
        Click(kOk);
    }
};

TEST_F(WizardPickTest, BothSidesPickedWriteTheDataSetsPositioning) {
    const std::filesystem::path set = MakeFolder("set1");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));

    PickSide("倾斜摄影", {110, 20, 5}, {125, 20, 5}, {130, 20, 5});
    // The data set has no positioning of its own: photography coordinates are world ones.
    EXPECT_EQ(Value("两点定位/倾斜摄影/点1"), "110.000,20.000,5.000");
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "130.000,20.000,5.000");
    EXPECT_EQ(SelectedGridRow(), GridRow(0, "路径"));

    PickSide("三维模型", {200, 50, 0}, {210, 50, 0}, {220.25, 50, -1.5});
    EXPECT_EQ(Value("两点定位/三维模型/点1"), "100.000,50.000,0.000");
    EXPECT_EQ(Value("两点定位/三维模型/点2"), "120.250,50.000,-1.500");

    Ok();
    EXPECT_EQ(ReadBytes(set / "init.ini"),
              "[LODTerrain]\r\n"
              "OSG_Position1=110.000,20.000,5.000\r\n"
              "OSG_Position2=130.000,20.000,5.000\r\n"
              "Ogre_Position1=100.000,50.000,0.000\r\n"
              "Ogre_Position2=120.250,50.000,-1.500\r\n");
    EXPECT_EQ(ReadBytes(project()), "LOD=\r\nOSGBLOD=set1\r\n");
}

// A folder chosen anew after both sides were picked: the photography points belong to the
// folder they were picked on, so another folder must not get them as its positioning.
class PathAfterPickTest : public WizardPickTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PathAfterPickTest, AnotherFolderDropsThePhotographySide) {
    const bool otherFolder = GetParam();
    const std::filesystem::path set = MakeFolder("set1");
    const std::filesystem::path other = MakeFolder("set2");
    std::ofstream(other / "init.ini") << "[LODTerrain]\r\nLocationType=1\r\n";
    const std::string otherBefore = ReadBytes(other / "init.ini");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PickSide("倾斜摄影", {110, 20, 5}, {125, 20, 5}, {130, 20, 5});
    PickSide("三维模型", {200, 50, 0}, {210, 50, 0}, {220, 50, 0});

    prompts.Then(PromptKind::FolderBrowser,
                 PromptAnswer::Path(WindowsPath(otherFolder ? other : set)));
    PressRowButton(GridRow(0, "路径"));
    EXPECT_EQ(Value("两点定位/倾斜摄影/点1"),
              otherFolder ? "0.000,0.000,0.000" : "110.000,20.000,5.000");
    EXPECT_EQ(Value("两点定位/三维模型/点1"), "100.000,50.000,0.000");
    Ok(otherFolder);  // the model side alone is left
    EXPECT_EQ(ReadBytes(other / "init.ini"), otherBefore);
    EXPECT_EQ(std::filesystem::exists(set / "init.ini"), !otherFolder);
}

INSTANTIATE_TEST_SUITE_P(Folders, PathAfterPickTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Other" : "Same"; });

TEST_F(WizardPickTest, PhotographySideGoesThroughTheDataSetsOwnPositioning) {
    // Single-point positioning: photography (0,0,0) sits at model (10,0,0).
    const std::filesystem::path set = MakeFolder("set1");
    std::ofstream(set / "init.ini") << "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=0,0,0\r\n"
                                       "Ogre_Position1=10,0,0\r\n";
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PickSide("倾斜摄影", {115, 0, 0}, {120, 1, 0}, {120, 2, 3});
    EXPECT_EQ(Value("两点定位/倾斜摄影/点1"), "5.000,0.000,0.000");
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "10.000,2.000,3.000");
}

TEST_F(WizardPickTest, PickShowsTheDataSetDrawsItsOwnLineAndCleansUp) {
    const std::filesystem::path set = MakeFolder("set1");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PressRowButton(Side("倾斜摄影"));

    const std::vector<testhost::HostCall> added = host->CallsTo("CQmLayerList::AddLayer");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Utf8(added[0].args[0]),
              "TYPE:OSGBLOD;URL:" + WindowsPath(set) + ";LAYER:" + kPickLayer + ";Visible:1");

    host->ScriptHit({110, 0, 0});
    host->SendClick();
    host->ScriptHit({120, 0, 0});
    host->SendMouseMove();
    ASSERT_EQ(host->scene.drawings.count(kLine), 1u);
    const testhost::Polyline& line = host->scene.drawings.at(kLine).back();
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_DOUBLE_EQ(line.points[0].x, 10.0) << "model coordinates: world minus the scene origin";
    EXPECT_DOUBLE_EQ(line.points[1].x, 20.0);
    EXPECT_EQ(host->scene.texts.size(), 2u);
    EXPECT_EQ(host->CountOf("Overlay.SelectTextLayer"), 2);
    EXPECT_EQ(host->CallsTo("Overlay.SelectTextLayer")[0].args[0], "GetPrjPointDragTextLayer");

    host->ScriptHit({130, 0, 0});
    host->SendClick();
    EXPECT_EQ(host->scene.drawings.count(kLine), 0u);
    EXPECT_TRUE(host->scene.texts.empty());
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr) << "the pick's layer goes with it";
}

TEST_F(WizardPickTest, MissEndsThePickWithoutStoringAnything) {
    const std::filesystem::path set = MakeFolder("set1");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PressRowButton(Side("三维模型"));
    host->ScriptHit({200, 0, 0});
    host->SendClick();
    host->ScriptMiss();
    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    host->SendClick();
    testhost::HostApplication::ProcessEvents();

    EXPECT_EQ(TakePromptTexts().back(), "拾取点失败");
    EXPECT_NE(Wizard(), nullptr);
    EXPECT_EQ(Value("两点定位/三维模型/点1"), "0.000,0.000,0.000");
    host->ScriptHit({300, 0, 0});
    host->SendClick();  // the pick is over: clicks reach nobody
    EXPECT_EQ(Value("两点定位/三维模型/点1"), "0.000,0.000,0.000");
}

// Data sets with one side picked get no init.ini; OK says which and why in one message before
// the wizard goes, and says nothing of a data set never picked.
TEST_F(WizardPickTest, OneSideAloneWritesNoPositioningAndOkSaysSo) {
    const std::filesystem::path model = MakeFolder("model-only");
    const std::filesystem::path photo = MakeFolder("photo-only");
    const std::filesystem::path both = MakeFolder("both");
    std::ofstream(model / "init.ini") << "[LODTerrain]\r\nLocationType=1\r\n";
    const std::string before = ReadBytes(model / "init.ini");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(model));
    AddDataset(WindowsPath(MakeFolder("untouched")));
    AddDataset(WindowsPath(photo));
    AddDataset(WindowsPath(both));
    const auto pick = [&](int category, const char* side) {
        PressRowButton(GridRow(category, std::string("两点定位/") + side));
        for (QV3DViewAPI::AcGePoint3d world : {QV3DViewAPI::AcGePoint3d{200, 50, 0}, {220, 50, 0}}) {
            host->ScriptHit(world);
            host->SendClick();
        }
        testhost::HostApplication::ProcessEvents();
    };
    pick(0, "三维模型");
    pick(2, "倾斜摄影");
    pick(3, "倾斜摄影");
    pick(3, "三维模型");
    Ok(true);
    const std::vector<lx3d::ui::PromptRecord> records = prompts.Records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto& r) { return r.request.kind == PromptKind::Message; }),
              1);
    EXPECT_EQ(TakePromptTexts().back(), "以下倾斜摄影数据未写入定位文件init.ini：\n"
                                        "倾斜摄影数据1（" + WindowsPath(model) +
                                        "）：只拾取了三维模型一侧，还需拾取倾斜摄影一侧\n"
                                        "倾斜摄影数据3（" + WindowsPath(photo) +
                                        "）：只拾取了倾斜摄影一侧，还需拾取三维模型一侧");
    EXPECT_EQ(records.back().request.caption, "提示");
    EXPECT_EQ(Wizard(), nullptr);
    EXPECT_EQ(ReadBytes(model / "init.ini"), before);
    EXPECT_FALSE(std::filesystem::exists(photo / "init.ini"));
    EXPECT_TRUE(std::filesystem::exists(both / "init.ini"));
    EXPECT_EQ(ReadBytes(project()), "LOD=\r\nOSGBLOD=model-only\r\nOSGBLOD=untouched\r\n"
                                    "OSGBLOD=photo-only\r\nOSGBLOD=both\r\n");
}

// The same folder listed twice, and the list changed while a pick ran (the wizard is hidden
// then, so only a program drives its buttons): a finished pick goes to the entry it began for,
// wherever that has moved, and is dropped with a word when that entry is gone.
class ListChangedDuringPickTest : public WizardPickTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(ListChangedDuringPickTest, PickNeverLandsInAnotherEntry) {
    const bool deleted = GetParam();
    const std::filesystem::path set = MakeFolder("set1");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    AddDataset(WindowsPath(set));
    QWidget* wizard = Wizard();
    const int picked = deleted ? 0 : 1;
    SelectGridRow(GridRow(picked, "路径"));
    PressRowButton(GridRow(picked, "两点定位/三维模型"));
    ASSERT_EQ(Wizard(), nullptr);
    auto* button = dynamic_cast<QAbstractButton*>(
        lx3d::mfc::FindControl(wizard, deleted ? kDatasetDelete : kDatasetUp));
    ASSERT_NE(button, nullptr);
    button->click();
    TakePromptTexts();
    if (deleted) prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    for (QV3DViewAPI::AcGePoint3d world : {QV3DViewAPI::AcGePoint3d{200, 50, 0}, {220, 50, 0}}) {
        host->ScriptHit(world);
        host->SendClick();
    }
    testhost::HostApplication::ProcessEvents();
    Open();
    if (deleted) {
        EXPECT_EQ(TakePromptTexts(),
                  std::vector<std::string>{"拾取期间该倾斜摄影数据已被删除或更换了路径，拾取的点未保存"});
        ASSERT_EQ(DatasetCategories().size(), 1u);
        EXPECT_EQ(Value("两点定位/三维模型/点2"), "0.000,0.000,0.000");
    } else {
        EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{});
        ASSERT_EQ(DatasetCategories().size(), 2u);
        EXPECT_EQ(Value("两点定位/三维模型/点2"), "120.000,50.000,0.000");  // moved to the top
        EXPECT_EQ(Utf8(GridRow(1, "两点定位/三维模型/点2")->GetValue().str()), "0.000,0.000,0.000");
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ListChangedDuringPickTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Deleted" : "Moved"; });

// A pick whose points lie beyond the coordinate limit (here through a data set whose
// registration shrinks it a million-fold) is refused with the tool's coordinate message.
TEST_F(WizardPickTest, PointsBeyondTheCoordinateLimitAreRefused) {
    const std::filesystem::path set = MakeFolder("set1");
    std::ofstream(set / "init.ini") << "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\n"
                                       "Ogre_Position1=0,0,0\r\nOSG_Position2=1000000000,0,0\r\n"
                                       "Ogre_Position2=1000,0,0\r\n";
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    TakePromptTexts();
    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    PickSide("倾斜摄影", {100, 0, 0}, {1100, 0, 0}, {1200, 0, 0});
    EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{"倾斜摄影坐标无效，请输入合法坐标"});
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "0.000,0.000,0.000");
}

// The host's LOD settings name the data set; it is shown only while the scene holds the layer
// the host shows it in (the settings file stays from earlier runs).
class HostSettingsPickTest : public WizardPickTest, public ::testing::WithParamInterface<bool> {};

// A data set the host shows in its own layer is shown as its files place it now: the host's
// layer is built anew before each photography pick (an earlier OK may have written init.ini
// since it was added), and no second copy is added.
TEST_P(HostSettingsPickTest, DataSetTheHostShowsIsBuiltAnewNotAddedTwice) {
    const bool layerShown = GetParam();
    const std::filesystem::path set = MakeFolder("set1");
    const std::filesystem::path data = MakeFolder("host/Data");
    std::ofstream(data / "QVZ3DAppLODTerrain.ini")
        << "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName=" << WindowsPath(set) << "\r\n";
    SetExecutablePathForTesting((scratch / "host" / "bin" / "qvz3d.exe").string());
    if (layerShown) host->AddSceneLayer(Cp936("倾斜摄影定位"), 2);
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PickSide("倾斜摄影", {110, 0, 0}, {120, 0, 0}, {130, 0, 0});
    const std::string layer = layerShown ? "倾斜摄影定位" : kPickLayer;
    const std::vector<testhost::HostCall> added = host->CallsTo("CQmLayerList::AddLayer");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Utf8(added[0].args[0]),
              "TYPE:OSGBLOD;URL:" + WindowsPath(set) + ";LAYER:" + layer + ";Visible:1");
    // The host's layer before it is added again; the pick's own layer when the pick ends.
    EXPECT_EQ(host->CountOf("CQmLayerList::RemoveLayer"), 1);
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "130.000,0.000,0.000");
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);
    EXPECT_EQ(host->FindSceneLayer(Cp936("倾斜摄影定位")) != nullptr, layerShown);

    // The first OK positions the data set; the next wizard's pick maps through that file.
    PickSide("三维模型", {0, 0, 0}, {50, 0, 0}, {100, 0, 0});
    Ok();
    ASSERT_EQ(Wizard(), nullptr);
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    host->ClearCalls();
    PickSide("倾斜摄影", {100, 0, 0}, {150, 0, 0}, {200, 0, 0});
    EXPECT_EQ(host->CountOf("CQmLayerList::AddLayer"), 1);
    // init.ini: photo 110..130 on model -100..0 (scale 5): world 100 and 200 are photo 130, 150.
    EXPECT_EQ(Value("两点定位/倾斜摄影/点1"), "130.000,0.000,0.000");
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "150.000,0.000,0.000");
}

INSTANTIATE_TEST_SUITE_P(Scene, HostSettingsPickTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "LayerShown" : "NoLayer"; });

TEST_F(WizardPickTest, RefusedPickLayerTellsTheHostsReasonAndStartsNoPick) {
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(MakeFolder("set1")));
    TakePromptTexts();
    host->scene.addLayerRefusal = "no tiles here";
    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    PressRowButton(Side("倾斜摄影"));
    EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{"no tiles here"});
    EXPECT_NE(Wizard(), nullptr);
    host->ScriptHit({110, 0, 0});
    host->SendClick();
    EXPECT_EQ(host->CountOf("GetMouseSelectedModel"), 0) << "no pick is pending";
}

TEST_F(WizardPickTest, ClosingTheWizardDuringAPickEndsIt) {
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(MakeFolder("set1")));
    PressRowButton(Side("倾斜摄影"));
    Open();  // the host shows the hidden wizard again
    Click(2);
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);
    host->ScriptHit({110, 0, 0});
    host->SendClick();  // reaches no released page
    EXPECT_EQ(Wizard(), nullptr);
}

// Folders whose last character ends in the byte of '\' (0x5C), chosen with the folder browser
// on both pages: the project file names them as chosen and the picked data set's init.ini
// lands in its own folder.
TEST_F(WizardPickTest, FoldersEndingInTrailByte5CAreWrittenAsChosen) {
    for (const testing::TrailByteName& name : testing::kTrailByteNames) {
        const std::filesystem::path folder = MakeFolder(name.utf8);
        const std::filesystem::path set = MakeFolder(std::string(name.utf8) + "/" + name.utf8);
        const std::filesystem::path terrain = MakeFolder(std::string("地形") + name.utf8);
        Open();
        TypeName("demo");
        ChooseProjectFile(WindowsPath(folder / "demo.proj"));
        SelectPage(1);
        AddDataset(WindowsPath(set));
        PickSide("倾斜摄影", {110, 20, 5}, {125, 20, 5}, {130, 20, 5});
        PickSide("三维模型", {200, 50, 0}, {210, 50, 0}, {220, 50, 0});
        SelectPage(2);
        ChooseTerrain(WindowsPath(terrain));
        Click(kOk);
        testhost::HostApplication::ProcessEvents();
        EXPECT_EQ(Wizard(), nullptr) << name.utf8;
        EXPECT_EQ(ReadBytes(folder / "demo.proj"),
                  "LOD=" + Cp936(WindowsPath(terrain)) + "\r\nOSGBLOD=" + name.cp936 + "\r\n")
            << name.utf8;
        EXPECT_NE(ReadBytes(set / "init.ini").find("Ogre_Position2=120.000,50.000,0.000\r\n"), std::string::npos)
            << name.utf8;
    }
}

}  // namespace
}  // namespace lx3d::wizardtest
