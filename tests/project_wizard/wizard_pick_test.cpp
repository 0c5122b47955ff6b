// Picking both sides of a data set in the 3D view from the data-set grid, and what OK then
// writes into the data set's init.ini.
#include <fstream>

#include <XTToolkitPro.h>

#include "lx3d/test_hooks.h"
#include "tests/support/trail_byte_names.h"
#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

constexpr int kOk = 1;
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
    void Ok() {
        TypeName("demo");
        ChooseProjectFile(WindowsPath(project()));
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
    Ok();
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

TEST_F(WizardPickTest, OneSideAloneWritesNoPositioning) {
    const std::filesystem::path set = MakeFolder("set1");
    std::ofstream(set / "init.ini") << "[LODTerrain]\r\nLocationType=1\r\n";
    const std::string before = ReadBytes(set / "init.ini");
    Open();
    SelectPage(1);
    AddDataset(WindowsPath(set));
    PickSide("三维模型", {200, 50, 0}, {210, 50, 0}, {220, 50, 0});
    Ok();
    EXPECT_EQ(ReadBytes(set / "init.ini"), before);
    EXPECT_EQ(ReadBytes(project()), "LOD=\r\nOSGBLOD=set1\r\n");
}

// The host's LOD settings name the data set; it is shown only while the scene holds the layer
// the host shows it in (the settings file stays from earlier runs).
class HostSettingsPickTest : public WizardPickTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HostSettingsPickTest, DataSetTheHostShowsIsNotAddedAgain) {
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
    EXPECT_EQ(host->CountOf("CQmLayerList::AddLayer"), layerShown ? 0 : 1);
    EXPECT_EQ(Value("两点定位/倾斜摄影/点2"), "130.000,0.000,0.000");
    EXPECT_EQ(host->FindSceneLayer(Cp936(kPickLayer)), nullptr);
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
