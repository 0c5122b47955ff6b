// The positioning dialog's own rules, case by case: reading the edits on Apply, the method,
// OK and Close, a positioning that cannot be saved, loading, the zoom buttons, the host's
// drawing group.
#include <cerrno>
#include <functional>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "dialog_fixture.h"
#include "lx3d/atomic_file.h"
#include "lx3d/cp936.h"
#include "lx3d/test_hooks.h"

namespace locdlg {
namespace {

// In kPointEdits order, and different from kStoredTexts in each place, so a mixture of typed and
// stored values can be told apart edit by edit.
const std::vector<std::string> kTypedTexts = {"11", "12", "13", "14", "15", "16",
                                              "110", "120", "130", "140", "150", "160"};

class LocationDialogCasesTest : public LocationDialogTest {
protected:
    /** Opens the dialog on a data set whose init.ini holds kTwoPointIni. */
    void OpenPositioned()
    {
        // The data set must be on disk and named in the settings before the dialog opens, because
        // it is loaded while opening. The last check makes sure each test starts from the stored
        // points.
        dataSet_ = MakeDataSet("site");
        WriteBytes(Ini(), kTwoPointIni);
        NameDataSetInHostSettings(dataSet_);
        ASSERT_NE(OpenDialog(), nullptr);
        ASSERT_EQ(PointTexts(), kStoredTexts);
    }
    /** Hides the dialog with OK and shows it again, so the edits show the stored points. */
    void ReopenDialog()
    {
        // Hiding discards what was typed but not stored, so the edits afterwards reveal what the
        // dialog holds in memory, which the file alone would not show.
        Click(kOkButton);
        ASSERT_FALSE(DialogVisible());
        OpenDialog();
        ASSERT_TRUE(DialogVisible());
    }
    fs::path Ini() const { return dataSet_ / "init.ini"; }
    fs::path dataSet_;
};

// A 1 and 399 zeros. The string lives at namespace scope because the case table keeps just a
// pointer to its characters.
const std::string kFourHundredDigitsText = "1" + std::string(399, '0');
const char* const kFourHundredDigits = kFourHundredDigitsText.c_str();

struct RefusedEdit {
    int edit;
    const char* text;
    const char* message;
    int storedBefore;  // how many edits (in reading order) hold their new value afterwards
};

// Reading order of the edits on Apply: first pair, then the second pair.
const int kReadingOrder[12] = {kPhoto1X, kPhoto1Y, kPhoto1Z, kModel1X, kModel1Y, kModel1Z,
                               kPhoto2X, kPhoto2Y, kPhoto2Z, kModel2X, kModel2Y, kModel2Z};

// Joins the dialog fixture with a parameter; WithParamInterface is used because the fixture
// already derives from ::testing::Test.
class RefusedEditTest : public LocationDialogCasesTest,
                        public ::testing::WithParamInterface<RefusedEdit> {};

TEST_P(RefusedEditTest, TellsTheSideKeepsWhatPassedAndWritesNothing)
{
    const RefusedEdit& c = GetParam();
    OpenPositioned();
    SetPointTexts(kTypedTexts);
    SetText(c.edit, c.text);
    // The answer is queued before the click because the message box is opened and answered while
    // the click is being handled.
    prompts_.Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK));
    Click(kApplyButton);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(prompts_.Records().back().request.buttons(), static_cast<UINT>(MB_OK));
    // Values are taken over one by one, but the file is written after the whole reading has
    // passed, so a refusal leaves it byte for byte as it was.
    EXPECT_EQ(ReadBytes(Ini()), kTwoPointIni);

    ReopenDialog();
    for (int i = 0; i < 12; ++i) {
        const int id = kReadingOrder[i];
        // Reading order and list order differ: photo 2 x is the seventh edit read, but entry 3 in
        // the text lists. The slot translates from one to the other.
        const auto slot = std::find(std::begin(kPointEdits), std::end(kPointEdits), id) - kPointEdits;
        const std::string& expected = i < c.storedBefore ? kTypedTexts[slot] : kStoredTexts[slot];
        EXPECT_EQ(Text(id), expected) << "edit " << id;
    }
}

// The number in each row is the refused edit's place in the reading order. For photo 2 x it is 6:
// the whole first pair holds its new values, while photo 2 x and the five edits after it fall back
// to the stored ones.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusedEditTest,
    ::testing::Values(RefusedEdit{kModel2Z, "", "三维模型坐标无效，请输入合法坐标", 11},
                      RefusedEdit{kPhoto1Y, ".5", "倾斜摄影坐标无效，请输入合法坐标", 1},
                      RefusedEdit{kPhoto2X, "1e3", "倾斜摄影坐标无效，请输入合法坐标", 6},
                      RefusedEdit{kModel1X, "+1", "三维模型坐标无效，请输入合法坐标", 3},
                      RefusedEdit{kModel2Y, " 7", "三维模型坐标无效，请输入合法坐标", 10},
                      // Beyond +-1e9: once stored as 0 (400 digits) or kept as typed.
                      RefusedEdit{kPhoto2Y, kFourHundredDigits, "倾斜摄影坐标无效，请输入合法坐标", 7},
                      RefusedEdit{kModel1Z, "-1000000000.5", "三维模型坐标无效，请输入合法坐标", 5}));

TEST_F(LocationDialogCasesTest, AcceptedTextsAreStoredByTheirLeadingNumber)
{
    OpenPositioned();
    std::vector<std::string> typed = kTypedTexts;
    // The stored number is what precedes the second point, here 12.5. The lone minus below is
    // stored as 0, and neither text causes a message.
    typed[0] = "12.50.7";  // photo 1 x
    typed[7] = "-";        // model 1 y
    SetPointTexts(typed);
    Click(kApplyButton);
    EXPECT_TRUE(Messages().empty());
    const std::string ini = ReadBytes(Ini());
    EXPECT_NE(ini.find("OSG_Position1=12.500000,12.000000,13.000000\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Ogre_Position1=110.000000,0.000000,130.000000\r\n"), std::string::npos) << ini;
}

TEST_F(LocationDialogCasesTest, SinglePointMethodNeitherReadsNorWritesTheSecondPair)
{
    OpenPositioned();
    ChooseMethod(1);
    SetPointTexts(kTypedTexts);
    // Would be refused if it were read, so the absence of a message shows that the second pair is
    // skipped.
    SetText(kPhoto2X, "garbage");
    Click(kApplyButton);
    EXPECT_TRUE(Messages().empty());
    // The whole file is compared, which shows that the second pair from the earlier two-point file
    // is gone and not merely left unchanged.
    EXPECT_EQ(ReadBytes(Ini()),
              "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=11.000000,12.000000,13.000000\r\n"
              "Ogre_Position1=110.000000,120.000000,130.000000\r\n");
    // Read back: the second points follow the first ones by 100 units along +X.
    EXPECT_EQ(PointTexts(), (std::vector<std::string>{"11", "12", "13", "111", "12", "13", "110",
                                                      "120", "130", "210", "120", "130"}));
}

TEST_F(LocationDialogCasesTest, MethodChoiceSwitchesTheSecondPointControlsAndNothingElse)
{
    OpenPositioned();
    const int secondPoint[] = {kPhoto2X, kPhoto2Y, kPhoto2Z, kModel2X, kModel2Y,
                               kModel2Z, kPickPhoto2, kPickModel2};
    const int others[] = {kPhoto1X, kModel1Z, kPickPhoto1, kPickModel1, kApplyButton, kBrowseButton};
    // Opening the dialog made host calls of its own; clearing them lets the check at the end count
    // those made by switching alone.
    host_->ClearCalls();
    // The dialog opens on the two-point method, so this order switches the controls off, on and
    // off again.
    for (int method : {1, 0, 1}) {
        ChooseMethod(method);
        for (int id : secondPoint) {
            EXPECT_EQ(Enabled(id), method == 0) << id << " method " << method;
        }
        for (int id : others) {
            EXPECT_TRUE(Enabled(id)) << id;
        }
    }
    EXPECT_TRUE(host_->Calls().empty());
    EXPECT_EQ(ReadBytes(Ini()), kTwoPointIni);
    EXPECT_EQ(PointTexts(), kStoredTexts);
}

TEST_F(LocationDialogCasesTest, OkAndCloseHideWithoutStoringAndShowingAgainShowsTheStoredPoints)
{
    OpenPositioned();
    // Enter reaches OK through the default button; Esc and the close box reach Close.
    const std::function<void()> ways[] = {
        [&] { Click(kOkButton); },
        [&] { Click(kCloseButton); },
        [&] {
            // The key goes straight to the dialog window, so the result does not depend on which
            // edit has the focus.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog_, &enter);
        },
        [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog_, &escape);
        },
        [&] { dialog_->close(); },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        // Typed anew for each way of closing, so that there is something to lose each time.
        SetPointTexts(kTypedTexts);
        ways[way]();
        lx3d::testhost::HostApplication::ProcessEvents();
        EXPECT_FALSE(DialogVisible());
        EXPECT_EQ(ReadBytes(Ini()), kTwoPointIni);
        // Getting the same window back shows that closing merely hid it. The stored points below
        // show that the edits were filled again on showing.
        ASSERT_EQ(OpenDialog(), dialog_) << "hidden, not destroyed";
        EXPECT_EQ(PointTexts(), kStoredTexts);
    }
    EXPECT_TRUE(Messages().empty());
}

// The reason is the part of the message that must tell the two faults apart for the user.
struct SaveFault {
    const char* name;
    bool readOnlyFile;  // else the disk is full
    const char* reason;
};

class SaveFailureTest : public LocationDialogCasesTest,
                        public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFailureTest, TellsWhyKeepsTheTypedPointsAndDoesNotReload)
{
    OpenPositioned();
    // The read-only case meets the file's real permissions, while the full disk is simulated by an
    // injected ENOSPC error.
    if (GetParam().readOnlyFile)
        fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    else
        lx3d::InjectWriteFaultForTesting(ENOSPC);
    SetPointTexts(kTypedTexts);
    host_->ClearCalls();
    prompts_.Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK));
    Click(kApplyButton);
    // Cleared straight after the click, so the fault covers just the attempt to save.
    lx3d::ClearWriteFaultForTesting();

    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests for a prefix: it can match at the start of the text and nowhere
    // else.
    EXPECT_EQ(messages[0].rfind("定位文件保存失败：", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(WinPath(Ini())), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(GetParam().reason), std::string::npos) << messages[0];
    EXPECT_EQ(ReadBytes(Ini()), kTwoPointIni);
    // The typed points stay in the edits after the failure, so the user can remove the cause and
    // press Apply again without retyping them.
    EXPECT_EQ(PointTexts(), kTypedTexts);
    // A reload would add the data set's layer again, so no AddLayer call means that the failed
    // save stopped before loading.
    EXPECT_EQ(host_->CountOf("CQmLayerList::AddLayer"), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailureTest,
                         ::testing::Values(SaveFault{"ReadOnlyFile", true, "拒绝访问（文件只读或没有写入权限）"},
                                           SaveFault{"DiskFull", false, "磁盘已满"}),
                         CaseName<SaveFault>);

// No data set at start: none named by the host, or one named whose folder was missing then
// (and appears later); either way Apply has no folder the user saw.
class ApplyWithoutDataSetTest : public LocationDialogTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(ApplyWithoutDataSetTest, AsksForOneAndWritesNoFile)
{
    const fs::path late = scratch_ / "data" / "late";
    // With true, the settings name a folder that does not exist yet when the dialog opens.
    if (GetParam()) NameDataSetInHostSettings(late);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(Text(kDataPathEdit), "");
    // The folder now exists, yet Apply must still refuse: what counts is the empty path shown in
    // the dialog, not what has since appeared on disk.
    fs::create_directories(late);
    // Appending the file name to an empty folder would give /init.ini. The state is compared
    // before and after, because the machine may have such a file already.
    const bool rootFileBefore = fs::exists("/init.ini");
    SetPointTexts(kTypedTexts);
    prompts_.Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK));
    Click(kApplyButton);
    EXPECT_EQ(Messages(), std::vector<std::string>{"请先选择数据文件路径"});
    EXPECT_EQ(fs::exists("/init.ini"), rootFileBefore);
    EXPECT_FALSE(fs::exists(late / "init.ini"));
    EXPECT_EQ(host_->CountOf("CQmLayerList::AddLayer"), 0);
    EXPECT_EQ(PointTexts(), kTypedTexts);
}

INSTANTIATE_TEST_SUITE_P(Start, ApplyWithoutDataSetTest, ::testing::Bool(),
                         [](const auto& param) {
                             return param.param ? "HostNamesAMissingFolder" : "NoneNamed";
                         });

// One combination of positioning files and what the dialog must show for it. For the files a null
// pointer means absent, which is different from "", an existing but empty file.
struct LoadCase {
    const char* name;
    const char* initIni;         // nullptr: no init.ini
    const char* parentMetadata;  // nullptr: no ..\metadata.xml
    const char* ownMetadata;     // nullptr: no metadata.xml in the folder
    int method;
    std::vector<std::string> edits;
    const char* told;  // the worker's message, "%s" standing for init.ini's path; nullptr: none
};

class LoadTest : public LocationDialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, TakesThePositioningFromTheRightFile)
{
    const LoadCase& c = GetParam();
    const fs::path folder = MakeDataSet("tiles");
    if (c.initIni) WriteBytes(folder / "init.ini", c.initIni);
    if (c.parentMetadata) WriteBytes(folder.parent_path() / "metadata.xml", c.parentMetadata);
    if (c.ownMetadata) WriteBytes(folder / "metadata.xml", c.ownMetadata);
    NameDataSetInHostSettings(folder);
    // Queued before opening, as the load that causes the message starts when the dialog opens.
    if (c.told) prompts_.Then(lx3d::ui::PromptAnswer::Button(IDOK));
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(MethodIndex(), c.method);
    EXPECT_EQ(PointTexts(), c.edits);
    if (c.told) {
        // The message comes from a worker and may appear after the dialog has opened, so events
        // are pumped until it is recorded.
        ASSERT_TRUE(WaitUntil([&] { return Messages().size() == 1; }));
        std::string expected = c.told;
        // The scratch folder has a new name in each run, so the path is filled in here. It is
        // converted from CP936 because recorded messages are UTF-8.
        if (const std::size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, lx3d::Cp936ToUtf8(WinPath(folder / "init.ini")).value_or("?"));
        EXPECT_EQ(Messages()[0], expected);
    } else {
        EXPECT_TRUE(Messages().empty());
    }
}

const char kOrigin[] = "<ModelMetadata><SRSOrigin>512.5,300.25,12</SRSOrigin></ModelMetadata>";
const char kNoOrigin[] = "<ModelMetadata><SRSOrigin>0,0,0</SRSOrigin></ModelMetadata>";
const char kNoFiles[] = "没有init.ini或者metadata.xml定位文件，请手工定位！";

// init.ini comes first, even when empty; then the parent's metadata.xml, then the folder's own.
// The first file found decides, so a parent without an origin leaves the own one unread. An origin
// gives the single-point method with the second point 100 further along x: 512.5 becomes 612.5. An
// init.ini that cannot be used does not fall back to metadata either, but leaves zeros and a
// message.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(
        LoadCase{"EmptyInitIni", "", kOrigin, nullptr, 0,
                 {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, nullptr},
        LoadCase{"ParentMetadata", nullptr, kOrigin, nullptr, 1,
                 {"0", "0", "0", "100", "0", "0", "512.5", "300.25", "12", "612.5", "300.25", "12"},
                 nullptr},
        LoadCase{"ParentWithoutOriginHidesOwn", nullptr, kNoOrigin, kOrigin, 1,
                 {"0", "0", "0", "100", "0", "0", "0", "0", "0", "100", "0", "0"}, kNoFiles},
        LoadCase{"OwnMetadata", nullptr, nullptr, kOrigin, 1,
                 {"0", "0", "0", "100", "0", "0", "512.5", "300.25", "12", "612.5", "300.25", "12"},
                 nullptr},
        // Not a positioning: placed nowhere, and the user hears why.
        LoadCase{"HugeCoordinates",
                 "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\nOgre_Position1=0,0,0\r\n"
                 "OSG_Position2=1e200,0,0\r\nOgre_Position2=0,1e200,0\r\n",
                 nullptr, kOrigin, 0, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                 "定位文件%s中的坐标超出范围（绝对值不大于1e9）或无法配准，请手工定位！"},
        // Marked as UTF-16 but not UTF-16: read as it is it would place the data set at zeros.
        LoadCase{"UndecodableUtf16InitIni", "\xFF\xFE[", nullptr, kOrigin, 1,
                 {"0", "0", "0", "100", "0", "0", "0", "0", "0", "100", "0", "0"},
                 "定位文件%s无法读取（文件标记为 UTF-16 文本，但内容不是有效的 UTF-16），请手工定位！"}),
    CaseName<LoadCase>);

TEST_F(LocationDialogCasesTest, HostRefusingToRemoveTheOldLayerStopsTheLoad)
{
    OpenPositioned();
    // The host answers the removal with this text, and the dialog has to pass it on to the user
    // unchanged.
    host_->scene.removeLayerRefusal = "layer is busy";
    // Prompts are answered in this order: the same folder is chosen, the refusal is acknowledged,
    // and the picker, should it come up again, is cancelled so the click can return.
    prompts_.Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Path(WinPath(dataSet_)))
        .Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK))
        .Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Cancel());
    host_->ClearCalls();
    Click(kBrowseButton);
    EXPECT_EQ(Messages(), std::vector<std::string>{"layer is busy"});
    EXPECT_EQ(host_->CountOf("CQmLayerList::AddLayer"), 0);
    // The old layer is still there and no second one was added, so a refused removal leaves the
    // scene as it was.
    EXPECT_EQ(host_->scene.layers.size(), 1u);
}

// The outcomes form an order of preference: a model box moves the camera, without one the first
// model layer is zoomed to, and with neither nothing happens.
struct ZoomCase {
    const char* name;
    bool modelBox;
    bool eyeOnTarget;
    int modelLayerType;  // 0: no layer besides the data set
    const char* expected;  // "camera", "zoom" or "nothing"
};

class ZoomToModelTest : public LocationDialogTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomToModelTest, LooksAtTheModelBoxOrTheModelLayer)
{
    const ZoomCase& c = GetParam();
    host_->scene.origin = {1000, 2000, 0};
    if (c.modelBox)
        host_->scene.partBoxes[Ansi("场景.扩展模型")] = {{1000, 2000, 0}, {1100, 2200, 50}};
    // The terrain layer has type 2 and comes before the model layer, so a search that took the
    // first added layer without looking at its type would fail.
    host_->AddSceneLayer("terrain", 2);
    if (c.modelLayerType != 0) {
        host_->AddSceneLayer("city", c.modelLayerType);
        host_->AddSceneLayer("city2", 1);  // later model layers are passed over
    }
    host_->scene.camera.eye = {0, 0, 0};
    // With the eye on the target there is no viewing direction to keep, and the camera must then
    // stay where it is.
    host_->scene.camera.target = c.eyeOnTarget ? QV3DViewAPI::AcGePoint3d{0, 0, 0}
                                               : QV3DViewAPI::AcGePoint3d{0, 100, 0};
    host_->scene.camera.heading = 0.25;
    ASSERT_NE(OpenDialog(), nullptr);
    host_->ClearCalls();
    Click(kZoomModel);

    // The camera is looked at first, so the result reads "camera" even if a zoom was called as
    // well.
    const std::string what = host_->CountOf("Camera.SetCamera") ? "camera"
                             : host_->CountOf("CQmLayer::Zoom") ? "zoom"
                                                                : "nothing";
    EXPECT_EQ(what, c.expected);
    if (what == "camera") {
        const QVZ3D::CameraRecord& cam = host_->scene.camera;
        // The target is the centre of the box: (1000+1100)/2, (2000+2200)/2 and 50/2. The old view
        // looked along +Y, so the eye is placed 1000 units back on that line, at y = 2100 - 1000 =
        // 1100.
        EXPECT_DOUBLE_EQ(cam.target.x, 1050);
        EXPECT_DOUBLE_EQ(cam.target.y, 2100);
        EXPECT_DOUBLE_EQ(cam.target.z, 25);
        EXPECT_DOUBLE_EQ(cam.eye.x, 1050);
        EXPECT_DOUBLE_EQ(cam.eye.y, 1100);
        EXPECT_DOUBLE_EQ(cam.eye.z, 25);
        EXPECT_EQ(cam.heading, 0.25);  // the host's own values pass unchanged
    }
    if (what == "zoom") {
        EXPECT_EQ(host_->CallsTo("CQmLayer::Zoom")[0].args[0], "city");
    }
    if (c.eyeOnTarget) {
        EXPECT_EQ(host_->scene.camera.eye.x, 0.0);
        EXPECT_EQ(host_->scene.camera.target.y, 0.0);
    }
}

// Types 4 and 1 both count as model layers. The first two rows have a model layer as well as a
// box, so the box must win, and where the eye is on the target the layer must not step in.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ZoomToModelTest,
    ::testing::Values(ZoomCase{"ModelBox", true, false, 4, "camera"},
                      ZoomCase{"EyeOnTargetLeavesTheCamera", true, true, 4, "nothing"},
                      ZoomCase{"FirstModelLayerOfTypeFour", false, false, 4, "zoom"},
                      ZoomCase{"FirstModelLayerOfTypeOne", false, false, 1, "zoom"},
                      ZoomCase{"NoModelLayerNorBox", false, false, 0, "nothing"}),
    CaseName<ZoomCase>);

TEST_F(LocationDialogCasesTest, ZoomToPhotoReturnsToTheViewTakenWhenTheLayerWasAdded)
{
    // Set before the dialog opens, because the view to return to is taken when the data set's
    // layer is added during opening.
    host_->scene.camera.eye = {1, 2, 3};
    host_->scene.camera.target = {4, 5, 6};
    OpenPositioned();
    // Stands for the user moving away; the zoom must bring back the earlier eye and target, not
    // the current ones.
    host_->scene.camera.eye = {90, 90, 90};
    Click(kZoomPhoto);
    EXPECT_EQ(host_->scene.camera.eye.x, 1.0);
    EXPECT_EQ(host_->scene.camera.target.z, 6.0);
}

TEST_F(LocationDialogTest, WithoutAGroupNoTextLayerIsAskedForAndTextsAreStillDrawn)
{
    host_->scene.refuseCreateGroup = true;
    const fs::path folder = MakeDataSet("tiles");
    // An empty init.ini loads without a message box, so no prompt needs scripting.
    WriteBytes(folder / "init.ini", "");
    NameDataSetInHostSettings(folder);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(host_->CountOf("DrawingGroups.CreateGroup"), 1);
    EXPECT_EQ(host_->CountOf("DrawingGroups.CreateLayer"), 0);

    // The clock is fixed first and then advanced by 11 by hand, so the time between click and
    // mouse move does not depend on the machine's speed.
    lx3d::SetTickCountForTesting(1000);
    Click(kPickModel1);
    host_->ScriptHit({1, 2, 3});
    host_->SendClick();
    lx3d::AdvanceTickCountForTesting(11);
    // Makes each projection to the screen fail from here on, which leaves the texts without a
    // position of their own.
    host_->scene.project = [](const auto&, auto&) { return false; };
    host_->ScriptHit({4, 5, 6});
    host_->SendMouseMove();
    EXPECT_EQ(host_->CountOf("Overlay.SelectTextLayer"), 0);
    // Two texts must exist although there is neither a group nor a text layer: a refused group may
    // cost the layering but not the texts themselves.
    ASSERT_EQ(host_->scene.texts.size(), 2u);
    for (const auto& [id, text] : host_->scene.texts) {
        EXPECT_EQ(text.position.x, 0.0);  // no screen position: the text stands at the origin
        EXPECT_EQ(text.position.y, 0.0);
    }
}

TEST_F(LocationDialogTest, UnloadReleasesTheTextLayerThenTheGroup)
{
    ASSERT_NE(OpenDialog(), nullptr);
    ASSERT_EQ(host_->scene.groups.size(), 1u);
    ASSERT_EQ(host_->scene.textLayers.size(), 1u);
    // The ids are noted before unloading, since the scene no longer lists the group afterwards.
    const std::string group = lx3d::testhost::TestHost::IdText(host_->scene.groups[0]);
    const std::string layer = lx3d::testhost::TestHost::IdText(host_->scene.textLayers[0]);
    host_->ClearCalls();
    // Unloading destroys the dialog, so dialog_ and the helpers that use it must not be touched
    // after this line. The fixture's own reset then finds an empty pointer and does nothing.
    plugin_.reset();
    lx3d::testhost::HostApplication::ProcessEvents();
    const auto removeLayer = host_->CallsTo("DrawingGroups.RemoveLayer");
    const auto removeGroup = host_->CallsTo("DrawingGroups.RemoveGroup");
    ASSERT_EQ(removeLayer.size(), 1u);
    ASSERT_EQ(removeGroup.size(), 1u);
    EXPECT_EQ(removeLayer[0].args[0], layer);
    EXPECT_EQ(removeGroup[0].args[0], group);
    EXPECT_TRUE(host_->scene.groups.empty());
}

TEST_F(LocationDialogTest, UnloadLeavesTheGroupWhenTheTextLayerCannotBeRemoved)
{
    // No text layer comes into being, yet unloading still asks once for its removal. Because that
    // fails, the group is not removed and remains in the host.
    host_->scene.refuseCreateLayer = true;
    ASSERT_NE(OpenDialog(), nullptr);
    ASSERT_EQ(host_->scene.groups.size(), 1u);
    plugin_.reset();
    EXPECT_EQ(host_->CountOf("DrawingGroups.RemoveLayer"), 1);
    EXPECT_EQ(host_->CountOf("DrawingGroups.RemoveGroup"), 0);
    EXPECT_EQ(host_->scene.groups.size(), 1u);
}

TEST_F(LocationDialogTest, PickWithoutAViewWindowStillWaitsForTheClick)
{
    // Cleared after SetUp has stored the application's window, so the pick has to manage without
    // one.
    host_->scene.viewWindow = nullptr;
    const fs::path folder = MakeDataSet("tiles");
    // A single-point file without coordinates is enough for a load that raises no message box.
    WriteBytes(folder / "init.ini", "[LODTerrain]\r\nLocationType=1\r\n");
    NameDataSetInHostSettings(folder);
    ASSERT_NE(OpenDialog(), nullptr);
    Click(kPickModel1);
    // The dialog hides for the pick and comes back after the click, with the hit point in the
    // edits of the button pressed.
    EXPECT_FALSE(DialogVisible());
    host_->ScriptHit({7, 8, 9});
    host_->SendClick();
    lx3d::testhost::HostApplication::ProcessEvents();
    EXPECT_TRUE(DialogVisible());
    EXPECT_EQ(Text(kModel1X), "7");
    EXPECT_EQ(Text(kModel1Z), "9");
}

}  // namespace
}  // namespace locdlg

namespace locdlg {
namespace {

TEST_F(LocationDialogTest, UnloadRightAfterAnUnpositionedLoadLeavesNoThreadNorBoxBehind)
{
    const fs::path bare = MakeDataSet("bare");
    NameDataSetInHostSettings(bare);
    // The box is left open instead of being answered, so the unload itself has to close it.
    prompts_.ThenKeepOpen(IDOK);
    // Sent directly and not through OpenDialog, which would process events and let the worker's
    // message through before the unload.
    host_->SendCommand("LoadDozoDavizad");  // the worker starts; no event runs before unload
    plugin_.reset();
    // A thread still running in the plug-in's code could not outlive its library, so the module
    // must really have left the process.
    EXPECT_FALSE(
        lx3d::testhost::PluginModule::IsResident(lx3d::testhost::PluginModule::DefaultPath()));
    // Events are pumped for about 100 ms, so that a box opened late by something still queued
    // would be counted.
    for (int i = 0; i < 20; ++i) {
        lx3d::testhost::HostApplication::ProcessEvents();
        Sleep(5);
    }
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 0u);
}

}  // namespace
}  // namespace locdlg
