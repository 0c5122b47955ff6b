// The data-set grid as the oblique-photography page builds it, checked on a data set other than
// the first, and the page's list commands on a row of a data set in the middle.
#include <QWidget>

#include <afxwin.h>

#include <XTToolkitPro.h>
#include <property_grid_view.h>

#include "lx3d/mfc/qt_bridge.h"
#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

constexpr int kGrid = 124;
constexpr int kDelete = 119;
constexpr int kMoveUp = 120;
constexpr int kMoveDown = 121;
constexpr int kPickImage = 132;

class DatasetGridTest : public WizardTest {
protected:
    /** Opens the page with data sets a, b and c (folders of those names). */
    void OpenWithThree() {
        Open();
        SelectPage(1);
        for (const char* name : {"a", "b", "c"}) AddDataset(WindowsPath(MakeFolder(name)));
    }
    CXTPPropertyGrid* Grid() const {
        return dynamic_cast<CXTPPropertyGrid*>(
            CWnd::FromHandlePermanent(lx3d::mfc::HandleOf(Control(kGrid))));
    }
    lx3d::xtp::PropertyGridView* View() const {
        for (QWidget* child : Control(kGrid)->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<lx3d::xtp::PropertyGridView*>(child)) return view;
        return nullptr;
    }
    /** Folder names of the categories, in order. */
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(DatasetCategories().size()); ++i) {
            const std::string path = Utf8(GridRow(i, "路径")->GetValue().str());
            names.push_back(path.substr(path.rfind('\\') + 1));
        }
        return names;
    }
};

TEST_F(DatasetGridTest, RowsOfTheSecondDataSetAreAsTabled) {
    OpenWithThree();
    struct Row {
        const char* path;
        bool readOnly;
    };
    const Row rows[] = {
        {"序号", true},
        {"路径", false},
        {"两点定位", false},
        {"两点定位/倾斜摄影", false},
        {"两点定位/倾斜摄影/点1", true},
        {"两点定位/倾斜摄影/点1/X", true},
        {"两点定位/倾斜摄影/点1/Y", true},
        {"两点定位/倾斜摄影/点1/Z", true},
        {"两点定位/倾斜摄影/点2", true},
        {"两点定位/倾斜摄影/点2/Z", true},
        {"两点定位/三维模型", false},
        {"两点定位/三维模型/点1", true},
        {"两点定位/三维模型/点1/X", true},
        {"两点定位/三维模型/点2", true},
        {"两点定位/三维模型/点2/Y", true},
    };
    for (const Row& row : rows) {
        CXTPPropertyGridItem* item = GridRow(1, row.path);
        ASSERT_NE(item, nullptr) << row.path;
        EXPECT_EQ(item->GetReadOnly() != FALSE, row.readOnly) << row.path;
    }
    CXTPPropertyGridItem* number = GridRow(1, "序号");
    EXPECT_NE(dynamic_cast<CXTPPropertyGridItemNumber*>(number), nullptr) << "a number row";
    EXPECT_EQ(Utf8(number->GetValue().str()), "2");

    CXTPPropertyGridInplaceButton* browse = GridRow(1, "路径")->GetInplaceButtons()->GetAt(0);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->GetCaption(), CString("... "));

    lx3d::xtp::PropertyGridView* view = View();
    ASSERT_NE(view, nullptr);
    for (const char* side : {"两点定位/倾斜摄影", "两点定位/三维模型"}) {
        CXTPPropertyGridInplaceButton* pick = GridRow(1, side)->GetInplaceButtons()->GetAt(0);
        ASSERT_NE(pick, nullptr) << side;
        EXPECT_EQ(pick->GetIconIndex(), kPickImage) << side;
        EXPECT_EQ(view->buttonRect(pick).width(), 20) << side;
    }
    CXTPPropertyGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->GetImageManager()->IsIconExists(kPickImage));
    EXPECT_FALSE(grid->IsHelpVisible());
    // The value column starts just right of the divider, at 0.3 of the width.
    const double divider = (view->valueRect(GridRow(1, "路径")).left() - 1.0) /
                           view->viewport()->width();
    EXPECT_NEAR(divider, 0.3, 1.5 / view->viewport()->width());
}

// A command on the row of data set b (the middle one), given by a row of its category.
struct ListCase {
    const char* name;
    const char* row;  // caption path in b's category; "" for the category row itself
    int button;
    std::vector<std::string> order;
    int selectedPathOf;  // category whose "路径" row is selected afterwards; -1 none
};

class ListCommandTest : public DatasetGridTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCommandTest, ActsOnTheDataSetOfTheSelectedRow) {
    const ListCase& c = GetParam();
    OpenWithThree();
    CXTPPropertyGridItem* row = *c.row ? GridRow(1, c.row) : DatasetCategories()[1];
    ASSERT_NE(row, nullptr);
    SelectGridRow(row);
    TakePromptTexts();
    Click(c.button);
    EXPECT_EQ(Order(), c.order);
    if (c.selectedPathOf < 0)
        EXPECT_EQ(SelectedGridRow(), nullptr);
    else
        EXPECT_EQ(SelectedGridRow(), GridRow(c.selectedPathOf, "路径"));
    EXPECT_TRUE(TakePromptTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ListCommandTest,
    ::testing::Values(
        ListCase{"DeleteFromADeepRow", "两点定位/三维模型/点2/X", kDelete, {"a", "c"}, -1},
        ListCase{"DeleteFromTheCategoryRow", "", kDelete, {"a", "c"}, -1},
        ListCase{"MoveDownFromADeepRow", "两点定位/倾斜摄影/点1/Y", kMoveDown, {"a", "c", "b"}, 2},
        ListCase{"MoveDownFromTheCategoryRow", "", kMoveDown, {"a", "c", "b"}, 2},
        ListCase{"MoveUpFromThePathRow", "路径", kMoveUp, {"b", "a", "c"}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lx3d::wizardtest
