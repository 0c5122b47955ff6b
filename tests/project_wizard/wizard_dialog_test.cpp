// The wizard itself: the name check, the project file, the page list, the opener and the ways
// the wizard ends.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "lx3d/mfc/qt_bridge.h"

#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

// Drives the loaded plug-in's wizard through its real widgets and checks the prompts it raises,
// the pages it shows and the files it leaves on disk. Answers are scripted before the click that
// raises the prompt, because the prompt is asked and answered inside that click; the records are
// read afterwards. Parameterized suites run one body over a table of names, over the three ways of
// ending the wizard, and over unloading it open or just cancelled. The control ids below have to
// agree with the plug-in's own.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kProjectCombo = 104;
constexpr int kProjectBrowse = 105;
constexpr int kTerrainCombo = 110;
constexpr int kCityModelReport = 117;
constexpr int kDatasetGrid = 124;

const std::string kNotice = "提示";
const std::string kEmptyName = "工程名字不能为空，请输入";
// With the escapes resolved, the list holds a backslash followed by a double quote. Its last three
// characters are full-width forms, listed beside their ASCII counterparts.
const std::string kForbidden = "工程名称中不允许出现如下字符: <>/\\\":;?*|,=`？：；";

struct NameCase {
    const char* label;
    const char* typed;     // UTF-8
    const char* message;   // expected message, or null when the name passes
    const char* proposed;  // the save-file dialog's preset name when it passes
};

// The message pointers borrow from the strings above, so those have to be defined first: objects
// at namespace scope are initialized in order of definition within a source file.
const NameCase kNameCases[] = {
    {"Empty", "", kEmptyName.c_str(), nullptr},
    {"BlanksOnly", "   ", kEmptyName.c_str(), nullptr},
    {"FullWidthQuestionMark", "城市？模型", kForbidden.c_str(), nullptr},
    {"AsciiComma", "a,b", kForbidden.c_str(), nullptr},
    {"GraveAccent", "x`", kForbidden.c_str(), nullptr},
    // Trail bytes 0x5C and 0x7C are no backslash and no bar: whole characters are compared.
    {"TrailBytesLikeForbiddenCharacters", "淺億", nullptr, "淺億"},
    {"SurroundingBlanksTrimmed", "  演示工程 ", nullptr, "演示工程"},
};

class ProjectNameTest : public WizardTest, public ::testing::WithParamInterface<NameCase> {};

// Browse checks the name before it asks for a file, so one prompt is scripted per case and its
// kind tells which way the check went. A refused name gets the message alone; an accepted one
// reaches the save-file dialog, which is cancelled here.
TEST_P(ProjectNameTest, BrowseChecksTheNameFirst) {
    const NameCase& c = GetParam();
    Open();
    TypeName(QString::fromUtf8(c.typed));
    if (c.message != nullptr)
        prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    else
        prompts.Then(PromptKind::SaveFile, PromptAnswer::Cancel());
    Click(kProjectBrowse);

    const std::vector<lx3d::ui::PromptRecord> records = prompts.Records();
    // A second record would mean that the file dialog came up after a refusal. The assertion also
    // guards the access to the first record below.
    ASSERT_EQ(records.size(), 1u);
    const lx3d::ui::PromptRequest& asked = records[0].request;
    if (c.message != nullptr) {
        EXPECT_EQ(asked.kind, PromptKind::Message);
        EXPECT_EQ(asked.text, c.message);
        EXPECT_EQ(asked.caption, kNotice);
        EXPECT_EQ(asked.icon(), static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(asked.buttons(), static_cast<UINT>(MB_OK));
    } else {
        EXPECT_EQ(asked.kind, PromptKind::SaveFile);
        EXPECT_EQ(asked.fileName, c.proposed);
        EXPECT_EQ(asked.defaultExt, "proj");
        EXPECT_EQ(asked.filter, "三维漫游工程文件 (*.proj)|*.proj|");
        // Of the low sixteen bits only 2, 4 and 8 may be set, and 2 + 4 + 8 = 14 = 0x0E. The mask
        // keeps higher bits out of the comparison.
        EXPECT_EQ(asked.options & 0xFFFFu, 0x0Eu)
            << "no read-only box, overwrite prompt, folder kept";
    }
    // The edit keeps what was typed; only the checked copy is trimmed.
    EXPECT_EQ(ControlAs<QLineEdit>(103)->text(), QString::fromUtf8(c.typed));
}

// Test names may hold only ASCII letters, digits and underscores and must be unique, so each case
// is named by its label and not by the text typed.
INSTANTIATE_TEST_SUITE_P(Names, ProjectNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(WizardTest, OkChecksTheNameAndWritesNothing) {
    Open();
    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    Click(kOk);
    EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{kEmptyName});
    EXPECT_NE(Wizard(), nullptr);
}

// The path is put straight into the combo's edit without a trip through the browse button, so it
// is shown but was never chosen. The name is typed first so that OK gets past the name check and
// reaches the check of the path.
TEST_F(WizardTest, OkNeedsAChosenProjectFileNotATypedOne) {
    Open();
    TypeName("demo");
    auto* combo = ControlAs<QComboBox>(kProjectCombo);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText().toStdString(), "请选择工程文件放置路径…");
    combo->lineEdit()->setText(QString::fromStdString(WindowsPath(scratch / "typed.proj")));

    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    Click(kOk);
    EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{"请选择工程文件输出路径"});
    EXPECT_FALSE(std::filesystem::exists(scratch / "typed.proj"));
    EXPECT_NE(Wizard(), nullptr);
}

// One control stands for each page: row 0 holds the city models, row 1 the data sets, row 2 the
// terrain. Row 0 is shown at the start, and going on through 2, 1 and 0 makes each step hide the
// page before it.
TEST_F(WizardTest, PageListShowsOnePageAtATime) {
    Open();
    auto visible = [&](int id) { return Control(id)->isVisible(); };
    EXPECT_EQ(ControlAs<QListWidget>(106)->count(), 3);
    EXPECT_TRUE(visible(kCityModelReport));
    EXPECT_FALSE(visible(kDatasetGrid));
    EXPECT_FALSE(visible(kTerrainCombo));

    SelectPage(2);
    EXPECT_TRUE(visible(kTerrainCombo));
    EXPECT_FALSE(visible(kCityModelReport));
    EXPECT_FALSE(visible(kDatasetGrid));

    SelectPage(1);
    EXPECT_TRUE(visible(kDatasetGrid));
    EXPECT_FALSE(visible(kTerrainCombo));

    SelectPage(0);
    EXPECT_TRUE(visible(kCityModelReport));
    EXPECT_FALSE(visible(kDatasetGrid));
}

TEST_F(WizardTest, OpenerPlacesTheWizardOnTheViewsTopLeftCorner) {
    Open();
    QWidget* view = Application().View();
    const QPoint corner = view->mapToGlobal(QPoint(0, 0));
    // The frame geometry counts the title bar and borders in, so the wizard's outer corner is what
    // has to meet the view's corner.
    EXPECT_EQ(Wizard()->frameGeometry().topLeft(), corner);
}

TEST_F(WizardTest, OpenerWithoutViewWindowCentresTheWizardOnTheScreen) {
    // SetUp has already given the host a view window, so it is taken away before the opener runs.
    host->scene.viewWindow = nullptr;
    Open();
    ASSERT_NE(Wizard(), nullptr);
    EXPECT_TRUE(Wizard()->isVisible());
    const QRect screen = Wizard()->screen()->availableGeometry();
    // QRect::center rounds down on both rectangles: a pixel or two either way.
    const QPoint offset = Wizard()->frameGeometry().center() - screen.center();
    // The Manhattan length adds both distances: an offset of (1, -2) gives 3 and passes, (3, 2)
    // gives 5 and fails.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST_F(WizardTest, OpenerTwiceKeepsTheOneWizardAndItsEntries) {
    Open();
    QWidget* first = Wizard();
    TypeName("demo");
    AddCityModel("D:\\city\\a.z3dx");
    SelectPage(2);
    Wizard()->hide();

    Open();
    // The first window is hidden but still alive, so a second wizard could not have the same
    // address.
    EXPECT_EQ(Wizard(), first);
    EXPECT_EQ(ControlAs<QLineEdit>(103)->text(), "demo");
    EXPECT_EQ(CityModelRows().size(), 1u);
    EXPECT_TRUE(Control(kTerrainCombo)->isVisible()) << "the page shown stays shown";
}

// However the wizard ends, the next opener starts afresh.
enum class Ending { OkButton, CancelButton, CloseBox };

class WizardEndingTest : public WizardTest, public ::testing::WithParamInterface<Ending> {};

// Fills the name, the project file and all three pages, ends the wizard in the given way and opens
// it again, so that an entry carried over would show. Only OK may leave the project file on disk.
TEST_P(WizardEndingTest, NextOpenerShowsEmptyPages) {
    const std::filesystem::path project = scratch / "demo.proj";
    Open();
    TypeName("demo");
    ChooseProjectFile(WindowsPath(project));
    AddCityModel("D:\\city\\a.z3dx");
    AddDataset("D:\\oblique\\set1");
    ChooseTerrain("D:\\terrain");

    switch (GetParam()) {
        case Ending::OkButton:
            Click(kOk);
            break;
        case Ending::CancelButton:
            Click(kCancel);
            break;
        case Ending::CloseBox:
            Wizard()->close();
            break;
    }
    // Click has already run the event loop, but a plain close has not, and the wizard's release
    // waits for the loop.
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(Wizard(), nullptr);
    EXPECT_EQ(std::filesystem::exists(project), GetParam() == Ending::OkButton);

    Open();
    EXPECT_EQ(ControlAs<QLineEdit>(103)->text(), "");
    auto* combo = ControlAs<QComboBox>(kProjectCombo);
    // The hint is text in the combo's edit and not an entry, so the list is empty although the
    // current text is not.
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentText().toStdString(), "请选择工程文件放置路径…");
    EXPECT_EQ(ControlAs<QComboBox>(kTerrainCombo)->count(), 0);
    EXPECT_TRUE(CityModelRows().empty());
    EXPECT_TRUE(DatasetCategories().empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, WizardEndingTest,
                         ::testing::Values(Ending::OkButton, Ending::CancelButton,
                                           Ending::CloseBox));

TEST_F(WizardTest, CancelWritesNothing) {
    Open();
    TypeName("demo");
    ChooseProjectFile(WindowsPath(scratch / "demo.proj"));
    AddCityModel("D:\\city\\a.z3dx");
    AddDataset(WindowsPath(MakeFolder("set1")));
    Click(kCancel);
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(Wizard(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(scratch / "demo.proj"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "set1" / "init.ini"));
}

// The project file is to go into a folder that does not exist, so the first OK fails and reports
// it. Once the folder is made, the second OK writes from the entries the wizard kept.
TEST_F(WizardTest, FailedWriteKeepsTheWizardAndOkCanBePressedAgain) {
    const std::filesystem::path folder = scratch / "not-yet";
    Open();
    TypeName("demo");
    ChooseProjectFile(WindowsPath(folder / "demo.proj"));
    AddCityModel("D:\\city\\a.z3dx");

    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
    Click(kOk);
    const std::vector<lx3d::ui::PromptRecord> records = prompts.Records();
    ASSERT_FALSE(records.empty());
    // The records also hold the file dialogs of the steps above, so the report of the failure is
    // the last one.
    const lx3d::ui::PromptRequest& told = records.back().request;
    EXPECT_EQ(told.caption, kNotice);
    EXPECT_NE(told.text.find(WindowsPath(folder / "demo.proj") + ": 找不到文件夹"), std::string::npos) << told.text;
    EXPECT_NE(Wizard(), nullptr);
    EXPECT_EQ(CityModelRows().size(), 1u);

    std::filesystem::create_directories(folder);
    Click(kOk);
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(Wizard(), nullptr);
    // The file is read as bytes, so the CR LF line ends count. LOD stays empty because no terrain
    // was chosen.
    EXPECT_EQ(ReadBytes(folder / "demo.proj"), "LOD=\r\nNoIndex=(D:\\city\\a.z3dx,1)\r\n");
}

// The module goes while a wizard lives, shown or discarded and not yet deleted: it must take
// the wizard's windows with it, or the event loop would call into unmapped code.
class UnloadTest : public WizardTest, public ::testing::WithParamInterface<bool> {};

// The event loop runs only after the unload, so a window or a queued call left behind by the
// module would come to light there.
TEST_P(UnloadTest, UnloadReleasesTheWizard) {
    const bool cancelledFirst = GetParam();
    Open();
    AddCityModel("D:\\city\\a.z3dx");
    if (cancelledFirst)
        ControlAs<QAbstractButton>(kCancel)->click();  // its release waits for the event loop

    module.Unload();
    testhost::HostApplication::ProcessEvents();
    EXPECT_FALSE(testhost::PluginModule::IsResident(testhost::PluginModule::DefaultPath()));
    EXPECT_EQ(lx3d::mfc::ForemostDialog(), nullptr);
    EXPECT_EQ(host->CountOf("DrawingGroups.RemoveGroup"), 1) << "the oblique page was released";
}

INSTANTIATE_TEST_SUITE_P(OpenOrDiscarded, UnloadTest, ::testing::Bool());

}  // namespace
}  // namespace lx3d::wizardtest
