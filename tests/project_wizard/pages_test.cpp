// The three pages: the recent-path combo box of the terrain page, the city-model list and the
// data-set grid with its list commands. What a page holds is read back through its widgets and
// through the project file that OK writes.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include <XTToolkitPro.h>

#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

constexpr int kOk = 1;
constexpr int kTerrainCombo = 110;
constexpr int kCityModelDelete = 114;
constexpr int kCityModelUp = 115;
constexpr int kCityModelDown = 116;
constexpr int kDatasetDelete = 119;
constexpr int kDatasetUp = 120;
constexpr int kDatasetDown = 121;

const std::string kNothingToMove = "没有选择要移动的文件";
const std::string kAlreadyFirst = "已经是第一项，不可移动";
const std::string kAlreadyLast = "已经是最后一项，不可移动";

// Reads the drop-down list, not the edit line, so a prompt or typed text shown in the box does not
// count as an entry.
std::vector<std::string> Entries(QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

// Delivers the event directly and synchronously, so the focus handling runs without the window
// having to be active. The real keyboard focus does not move.
void SendFocus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

class PagesTest : public WizardTest {
protected:
    /** OK with a valid name into a project file in the scratch folder; its bytes. */
    std::string WriteProject() {
        // The scratch folder lies apart from the D: paths the tests enter, so the expected lines
        // keep those paths absolute.
        const std::filesystem::path project = scratch / "demo.proj";
        TypeName("demo");
        ChooseProjectFile(WindowsPath(project));
        Click(kOk);
        return ReadBytes(project);
    }

    // A null row turns into a placeholder text, so a wrong caption path ends in a readable
    // mismatch instead of a crash.
    std::string Caption(CXTPPropertyGridItem* row) {
        return row ? Utf8(row->GetCaption().str()) : "<none>";
    }
    std::string Value(CXTPPropertyGridItem* row) {
        return row ? Utf8(row->GetValue().str()) : "<none>";
    }
};

// ---- terrain page and the recent-path combo box -----------------------------------------

TEST_F(PagesTest, RecentFoldersKeepTheLastFiveNewestFirst) {
    Open();
    SelectPage(2);
    // Six choices for a list of five: the sixth pushes out D:\terrain1, the oldest.
    for (int i = 1; i <= 6; ++i) ChooseTerrain("D:\\terrain" + std::to_string(i));
    auto* combo = ControlAs<QComboBox>(kTerrainCombo);
    EXPECT_EQ(Entries(combo),
              (std::vector<std::string>{"D:\\terrain6", "D:\\terrain5", "D:\\terrain4",
                                        "D:\\terrain3", "D:\\terrain2"}));
    EXPECT_EQ(combo->currentIndex(), 0);

    // Even the folder already on top is entered again; the list does not merge equal paths.
    ChooseTerrain("D:\\terrain6");
    EXPECT_EQ(Entries(combo)[0], "D:\\terrain6");
    EXPECT_EQ(Entries(combo)[1], "D:\\terrain6") << "the same folder stands twice";
}

TEST_F(PagesTest, ChoosingAnEntryMovesItToTheTop) {
    Open();
    SelectPage(2);
    for (const char* folder : {"D:\\t1", "D:\\t2", "D:\\t3"}) ChooseTerrain(folder);
    auto* combo = ControlAs<QComboBox>(kTerrainCombo);
    // Index 2 holds D:\t1, as the list runs t3, t2, t1. QComboBox sends activated for a user's
    // choice and not for setCurrentIndex, so the test emits it by hand. The entry is moved, not
    // copied: three entries stay three.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"D:\\t1", "D:\\t3", "D:\\t2"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(WriteProject(), "LOD=D:\\t1\r\n");
}

// Both recent-path combo boxes follow the same rules: the wizard's project file and the
// terrain folder.
TEST_F(PagesTest, TypedPathIsReplacedByThePrompt) {
    struct Case {
        int page;
        int combo;
        std::string prompt;
    };
    Open();
    for (const Case& c : {Case{0, 104, "请选择工程文件放置路径…"},
                          Case{2, kTerrainCombo, "请选择地形LOD文件所在路径…"}}) {
        SelectPage(c.page);
        auto* combo = ControlAs<QComboBox>(c.combo);
        EXPECT_EQ(combo->currentText().toStdString(), c.prompt);
        // Entering the box clears the prompt, and leaving it puts the prompt back over whatever
        // was typed. The typed path does not join the list either, hence the count of 0.
        SendFocus(combo, QEvent::FocusIn);
        EXPECT_EQ(combo->currentText(), "") << c.combo << ": the prompt goes with the focus";
        combo->lineEdit()->setText("D:\\typed");
        SendFocus(combo, QEvent::FocusOut);
        EXPECT_EQ(combo->currentText().toStdString(), c.prompt) << c.combo;
        EXPECT_EQ(combo->count(), 0) << c.combo;
    }
}

TEST_F(PagesTest, TypedTerrainFolderIsNotWritten) {
    Open();
    SelectPage(2);
    auto* combo = ControlAs<QComboBox>(kTerrainCombo);
    // No FocusOut is sent by hand here, so the test itself does not discard the text before OK;
    // LOD= must come out empty all the same.
    SendFocus(combo, QEvent::FocusIn);
    combo->lineEdit()->setText("D:\\typed");
    EXPECT_EQ(WriteProject(), "LOD=\r\n");
}

TEST_F(PagesTest, ChoosingAProjectFileEntryMovesItToTheTop) {
    Open();
    TypeName("demo");
    for (const char* file : {"D:\\p\\a.proj", "D:\\p\\b.proj"}) ChooseProjectFile(file);
    auto* combo = ControlAs<QComboBox>(104);
    // The newest file is on top, so index 1 is a.proj, the one chosen first.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"D:\\p\\a.proj", "D:\\p\\b.proj"}));
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(PagesTest, CancelledFolderBrowserChangesNothing) {
    Open();
    SelectPage(2);
    ChooseTerrain("D:\\t1");
    // The answer is queued before the click because the browser opens while the click is handled.
    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Cancel());
    Click(111);
    EXPECT_EQ(Entries(ControlAs<QComboBox>(kTerrainCombo)), std::vector<std::string>{"D:\\t1"});
    const lx3d::ui::PromptRequest asked = prompts.Records().back().request;
    EXPECT_EQ(asked.text, "选择路径");
    EXPECT_EQ(asked.options, static_cast<UINT>(0x0001)) << "file-system folders only";
}

// ---- city-model page ----------------------------------------------------------------------

TEST_F(PagesTest, NewCityModelsLandAtTheBottomUnmarked) {
    Open();
    AddCityModel("D:\\city\\a.z3dx");
    // A selected row must not attract new entries: the next files still go to the bottom. The same
    // path may stand in the list twice.
    SelectCityModelRow(0);
    AddCityModel("D:\\city\\a.z3dx");
    AddCityModel("D:\\city\\b.z3dx");
    EXPECT_EQ(CityModelRows(),
              (std::vector<std::pair<bool, std::string>>{{false, "D:\\city\\a.z3dx"},
                                                         {false, "D:\\city\\a.z3dx"},
                                                         {false, "D:\\city\\b.z3dx"}}));
    const lx3d::ui::PromptRequest asked = prompts.Records().back().request;
    EXPECT_EQ(asked.kind, PromptKind::OpenFile);
    EXPECT_EQ(asked.filter, "RI3ROrarArevo (*.z3dx)|*.z3dx|所有文件 (*.*)|*.*|");
    // The low word alone is compared: 0x02 asks before overwriting, 0x04 hides the read-only box
    // and 0x08 keeps the current folder. Higher bits are masked off and left open.
    EXPECT_EQ(asked.options & 0xFFFFu, 0x0Eu) << "no read-only box, overwrite prompt, folder kept";
}

TEST_F(PagesTest, MarksAndMovesReachTheProjectFileInRowOrder) {
    Open();
    for (const char* file : {"D:\\c\\a.z3dx", "D:\\c\\b.z3dx", "D:\\c\\c.z3dx", "D:\\c\\d.z3dx"})
        AddCityModel(file);
    // Rows 0 and 2 end up marked. The moves turn a, b, c, d into b, a, c, d and then b, a, d, c,
    // and the marks travel with their rows. The file lists marked rows first, so a and c get
    // numbers 1 and 2, then b and d get 3 and 4.
    ToggleCityModelMark(0);
    ToggleCityModelMark(2);
    ToggleCityModelMark(3);
    ToggleCityModelMark(3);  // unmarked again
    SelectCityModelRow(1);
    Click(kCityModelUp);  // b moves above a and stays selected
    EXPECT_EQ(SelectedCityModelRow(), 0);
    SelectCityModelRow(2);
    Click(kCityModelDown);  // c moves below d
    EXPECT_EQ(SelectedCityModelRow(), 3);
    EXPECT_EQ(WriteProject(),
              "D:\\c\\a.z3dx,1\r\nD:\\c\\c.z3dx,2\r\nLOD=\r\n"
              "NoIndex=(D:\\c\\b.z3dx,3)\r\nNoIndex=(D:\\c\\d.z3dx,4)\r\n");
}

TEST_F(PagesTest, CityModelMovesThatCannotBeMadeSaySo) {
    Open();
    AddCityModel("D:\\c\\a.z3dx");
    // Drops the text of the file dialog, so each later TakePromptTexts holds just the message of
    // its own click.
    TakePromptTexts();
    struct Case {
        int row;  // -1: none selected
        int button;
        std::string message;
    };
    // The cases without a selection have to come first, since the later ones select row 0 and
    // nothing here deselects it. A single row is first and last at once, so it serves both
    // refusals.
    for (const Case& c :
         {Case{-1, kCityModelUp, kNothingToMove}, Case{-1, kCityModelDown, kNothingToMove},
          Case{0, kCityModelUp, kAlreadyFirst}, Case{0, kCityModelDown, kAlreadyLast}}) {
        if (c.row >= 0) SelectCityModelRow(c.row);
        prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
        Click(c.button);
        EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{c.message}) << "row " << c.row;
        EXPECT_EQ(prompts.Records().back().request.caption, "提示");
    }
    EXPECT_EQ(CityModelRows().size(), 1u);
}

TEST_F(PagesTest, DeleteRemovesTheSelectedCityModelOnly) {
    Open();
    AddCityModel("D:\\c\\a.z3dx");
    AddCityModel("D:\\c\\b.z3dx");
    Click(kCityModelDelete);  // nothing selected: silently nothing
    EXPECT_EQ(CityModelRows().size(), 2u);
    SelectCityModelRow(0);
    Click(kCityModelDelete);
    EXPECT_EQ(CityModelRows(),
              (std::vector<std::pair<bool, std::string>>{{false, "D:\\c\\b.z3dx"}}));
    SelectCityModelRow(0);
    Click(kCityModelDelete);
    EXPECT_TRUE(CityModelRows().empty());
    // Both texts come from the two AddCityModel calls; the three delete clicks, the one without a
    // selection included, asked nothing.
    EXPECT_TRUE(TakePromptTexts().size() == 2u) << "only the two file dialogs were shown";
}

// ---- oblique-photography page and its grid --------------------------------------------------

TEST_F(PagesTest, NewDataSetShowsItsRowsWithZeroPoints) {
    Open();
    SelectPage(1);
    AddDataset("D:\\oblique\\set1");
    ASSERT_EQ(DatasetCategories().size(), 1u);
    EXPECT_EQ(Caption(DatasetCategories()[0]), "倾斜摄影数据1");
    EXPECT_EQ(Value(GridRow(0, "序号")), "1");
    EXPECT_EQ(Value(GridRow(0, "路径")), "D:\\oblique\\set1");
    for (const char* side : {"两点定位/倾斜摄影", "两点定位/三维模型"}) {
        for (const char* point : {"/点1", "/点2"}) {
            const std::string row = std::string(side) + point;
            EXPECT_EQ(Value(GridRow(0, row)), "0.000,0.000,0.000") << row;
            EXPECT_FALSE(GridRow(0, row)->IsExpanded()) << row;
            for (const char* axis : {"/X", "/Y", "/Z"})
                EXPECT_EQ(Value(GridRow(0, row + axis)), "0.000") << row << axis;
        }
        EXPECT_TRUE(GridRow(0, side)->IsExpanded()) << side;
    }
    // Adding a data set selects nothing; the tests of refused moves and of deletion rely on that
    // for their steps without a selection.
    EXPECT_EQ(SelectedGridRow(), nullptr);
}

TEST_F(PagesTest, MovingADataSetUpRenumbersAndSelectsItsPath) {
    Open();
    SelectPage(1);
    AddDataset("D:\\o\\first");
    AddDataset("D:\\o\\second");
    // A row deep inside the category stands for its whole data set, so the second set moves, not a
    // point in it.
    SelectGridRow(GridRow(1, "两点定位/三维模型/点2/X"));
    Click(kDatasetUp);
    ASSERT_EQ(DatasetCategories().size(), 2u);
    EXPECT_EQ(Value(GridRow(0, "路径")), "D:\\o\\second");
    EXPECT_EQ(Value(GridRow(0, "序号")), "1");
    EXPECT_EQ(Value(GridRow(1, "路径")), "D:\\o\\first");
    // Number and caption belong to the position, not to the data set: the set added first is now
    // number 2.
    EXPECT_EQ(Caption(DatasetCategories()[1]), "倾斜摄影数据2");
    // The selection follows the moved set to its path row, which lets the next click move the same
    // set without selecting again.
    EXPECT_EQ(SelectedGridRow(), GridRow(0, "路径"));

    Click(kDatasetDown);  // the selected path row moves it back down
    EXPECT_EQ(Value(GridRow(1, "路径")), "D:\\o\\second");
    EXPECT_EQ(SelectedGridRow(), GridRow(1, "路径"));
    EXPECT_EQ(WriteProject(), "LOD=\r\nOSGBLOD=D:\\o\\first\r\nOSGBLOD=D:\\o\\second\r\n");
}

TEST_F(PagesTest, DataSetMovesThatCannotBeMadeSaySo) {
    Open();
    SelectPage(1);
    AddDataset("D:\\o\\only");
    TakePromptTexts();
    struct Case {
        bool select;
        int button;
        std::string message;
    };
    for (const Case& c :
         {Case{false, kDatasetUp, kNothingToMove}, Case{false, kDatasetDown, kNothingToMove},
          Case{true, kDatasetUp, kAlreadyFirst}, Case{true, kDatasetDown, kAlreadyLast}}) {
        if (c.select) SelectGridRow(DatasetCategories()[0]);
        prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK));
        Click(c.button);
        EXPECT_EQ(TakePromptTexts(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(DatasetCategories().size(), 1u);
}

TEST_F(PagesTest, DeletingTheFirstOfThreeRenumbersTheRest) {
    Open();
    SelectPage(1);
    for (const char* folder : {"D:\\o\\a", "D:\\o\\b", "D:\\o\\c"}) AddDataset(folder);
    Click(kDatasetDelete);  // nothing selected: nothing happens
    ASSERT_EQ(DatasetCategories().size(), 3u);
    // Removing a leaves b and c; c slides from index 2 to index 1 and takes number 2. Unlike a
    // move, a delete leaves no row selected.
    SelectGridRow(GridRow(0, "两点定位"));
    Click(kDatasetDelete);
    ASSERT_EQ(DatasetCategories().size(), 2u);
    EXPECT_EQ(Caption(DatasetCategories()[0]), "倾斜摄影数据1");
    EXPECT_EQ(Value(GridRow(1, "序号")), "2");
    EXPECT_EQ(Value(GridRow(1, "路径")), "D:\\o\\c");
    EXPECT_EQ(SelectedGridRow(), nullptr);
}

TEST_F(PagesTest, PathButtonChoosesTheFolderAnew) {
    Open();
    SelectPage(1);
    AddDataset("D:\\o\\a");
    AddDataset("D:\\o\\b");
    // The expanded row is the marker: a rebuilt grid comes back with its point rows collapsed, so
    // this row tells whether a rebuild took place.
    GridRow(1, "两点定位/倾斜摄影/点1")->Expand();

    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Cancel());
    PressRowButton(GridRow(1, "路径"));
    EXPECT_TRUE(GridRow(1, "两点定位/倾斜摄影/点1")->IsExpanded())
        << "a cancelled browser rebuilds nothing";

    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Path("D:\\o\\new"));
    PressRowButton(GridRow(1, "路径"));
    EXPECT_EQ(Value(GridRow(0, "路径")), "D:\\o\\a");
    EXPECT_EQ(Value(GridRow(1, "路径")), "D:\\o\\new");
    EXPECT_FALSE(GridRow(1, "两点定位/倾斜摄影/点1")->IsExpanded());
    EXPECT_EQ(SelectedGridRow(), GridRow(1, "路径"));
}

TEST_F(PagesTest, TypedPathIsTrimmedAndAnEmptyOneRestoresTheOld) {
    Open();
    SelectPage(1);
    AddDataset("D:\\o\\a");
    // Spaces around the typed path are cut off first. A text of spaces is then empty, and the last
    // accepted path comes back, not the D:\o\a the row began with.
    TypeIntoRow(GridRow(0, "路径"), "  D:\\o\\typed  ");
    EXPECT_EQ(Value(GridRow(0, "路径")), "D:\\o\\typed");
    TypeIntoRow(GridRow(0, "路径"), "   ");
    EXPECT_EQ(Value(GridRow(0, "路径")), "D:\\o\\typed");
    EXPECT_EQ(WriteProject(), "LOD=\r\nOSGBLOD=D:\\o\\typed\r\n");
}

TEST_F(PagesTest, PageRegistersItsDrawingGroupAndReleasesItWithTheWizard) {
    // The group and layer are asked for while the wizard opens, before a test turns to the grid's
    // page.
    Open();
    ASSERT_EQ(host->CountOf("DrawingGroups.CreateGroup"), 1);
    ASSERT_EQ(host->CountOf("DrawingGroups.CreateLayer"), 1);
    const QVZ3D::ObjectId group = host->scene.groups.at(0);
    EXPECT_FALSE(QVZ3D::IsNullId(group));
    // 2 is the value of IDCANCEL. Pending events are then run so that clean-up queued by the
    // closing is done before the counts are read.
    Click(2);
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(host->CountOf("DrawingGroups.RemoveLayer"), 1);
    EXPECT_EQ(host->CountOf("DrawingGroups.RemoveGroup"), 1);
    EXPECT_FALSE(host->HasGroup(group));
}

TEST_F(PagesTest, RefusedDrawingGroupAsksForNoLayerAndThePageStillWorks) {
    // Must be set before Open, which is when the group is requested. After a refusal the layer
    // request is skipped, as there is no group to put it in.
    host->scene.refuseCreateGroup = true;
    Open();
    EXPECT_EQ(host->CountOf("DrawingGroups.CreateGroup"), 1);
    EXPECT_EQ(host->CountOf("DrawingGroups.CreateLayer"), 0);
    SelectPage(1);
    AddDataset("D:\\o\\a");
    EXPECT_EQ(DatasetCategories().size(), 1u);
}

}  // namespace
}  // namespace lx3d::wizardtest
