// Property grid: the rows of a data-set grid, their identifiers and navigation, what expansion
// shows, read-only rows, in-place buttons and in-place editing with their notifications.
#include <string>

#include <gtest/gtest.h>

#include <QLineEdit>

#include <property_grid_view.h>

#include "xtp_test_support.h"

using lx3d::xtp::PropertyGridView;
using xtptest::NoticeParent;

namespace {

// Each button identifier is one below that of its row, and every data set reuses the same ones. An
// identifier therefore tells the kind of row but not the data set, which has to be found by
// climbing to the category. kPickImage is an icon index, not an identifier.
constexpr UINT kPathButton = 125, kPathRow = 126, kPhotoButton = 127, kPhotoRow = 128,
               kModelButton = 129, kModelRow = 130, kPickImage = 132;

// Adds four rows, the point and its three axes, all read-only. Nothing expands the point, so its
// axes stay hidden until a test opens it.
CXTPPropertyGridItem* AddPoint(CXTPPropertyGridItem* parent, const char* caption)
{
    // AddChildItem returns the row it was given, which is what lets creation and setup be chained.
    // The tests never delete a row themselves; they clear the grid or a child list.
    CXTPPropertyGridItem* point =
        parent->AddChildItem(new CXTPPropertyGridItem(caption, "0.000,0.000,0.000"));
    point->SetReadOnly(TRUE);
    for (const char* axis : {"X", "Y", "Z"})
        point->AddChildItem(new CXTPPropertyGridItem(axis, "0.000"))->SetReadOnly(TRUE);
    return point;
}

// Adds nine rows: the side itself and two points of four rows each. P1 is child 0 and P2 child 1,
// positions the tests rely on.
CXTPPropertyGridItem* AddSide(CXTPPropertyGridItem* parent, const char* caption, UINT rowId,
                              UINT buttonId)
{
    CXTPPropertyGridItem* side = parent->AddChildItem(new CXTPPropertyGridItem(caption));
    side->SetID(rowId);
    auto* button = side->GetInplaceButtons()->AddButton(new CXTPPropertyGridInplaceButton(buttonId));
    button->SetIconIndex(kPickImage);
    button->SetWidth(20);
    AddPoint(side, "P1");
    AddPoint(side, "P2");
    // Opens the side only, so P1 and P2 show while their axes do not.
    side->Expand();
    return side;
}

/** The rows of data set k (from 1) as the oblique-photography page builds them; its path row. */
CXTPPropertyGridItem* AddDataset(CXTPPropertyGrid& grid, int k, const char* path)
{
    CString caption;
    caption.Format("\xc7\xe3\xd0\xb1\xc9\xe3\xd3\xb0\xca\xfd\xbe\xdd%d", k);
    CXTPPropertyGridItem* category = grid.AddCategory(caption);
    // Child 0 holds the number counted from 1. The rebuild test reads it back to learn which data
    // set a button belongs to, so both its position and its base matter.
    category->AddChildItem(new CXTPPropertyGridItemNumber("No", k))->SetReadOnly(TRUE);
    CXTPPropertyGridItem* pathRow = category->AddChildItem(new CXTPPropertyGridItem("Path", path));
    pathRow->SetID(kPathRow);
    pathRow->GetInplaceButtons()->AddButton(new CXTPPropertyGridInplaceButton(kPathButton))
        ->SetCaption("... ");
    // This row gets no identifier and is child 2 of the category, where PhotoSide() looks for it.
    CXTPPropertyGridItem* location = category->AddChildItem(new CXTPPropertyGridItem("Two points"));
    AddSide(location, "Photo", kPhotoRow, kPhotoButton);
    AddSide(location, "Model", kModelRow, kModelButton);
    location->Expand();
    category->Expand();
    return pathRow;
}

class GridTest : public ::testing::Test {
protected:
    // The window is shown and exposed before any test runs, because the tests click at rectangles
    // the view reports. The checks are EXPECT and not ASSERT, since a fatal assertion returns from
    // its function and cannot be used in a constructor.
    GridTest() : parent(420, 640)
    {
        EXPECT_TRUE(grid.Create(CRect(0, 0, 420, 640), &parent, 124));
        grid.ShowHelp(FALSE);
        grid.SetViewDivider(0.3);
        lx3d::mfc::WidgetOf(&parent)->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lx3d::mfc::WidgetOf(&parent)));
    }

    /** Clears the grid and builds n data sets; the path row of data set select (from 0). */
    CXTPPropertyGridItem* Rebuild(int n, int select = -1)
    {
        // Deletes all earlier rows and buttons, so pointers a test took before this call must not
        // be used after it.
        grid.ResetContent();
        // Stays null when select is -1 or not below n; callers that chain Select() must pass an
        // index in range.
        CXTPPropertyGridItem* result = nullptr;
        for (int i = 0; i < n; ++i) {
            // The number counts from 1 and the path from 0: i = 1 gives number 2 and D:\set1. The
            // temporary string lives until the call returns, long enough for its c_str().
            CXTPPropertyGridItem* path = AddDataset(grid, i + 1, ("D:\\set" + std::to_string(i)).c_str());
            if (i == select)
                result = path;
        }
        // Runs pending events so that callers ask for rectangles only after the new rows had a
        // chance to be laid out and painted.
        QApplication::processEvents();
        return result;
    }

    PropertyGridView* View() { return grid.GetGridWidget()->view(); }

    // Captions of the rows the view shows, from top to bottom. They are copied into strings, so
    // the list stays valid after the rows are deleted.
    std::vector<std::string> ShownCaptions()
    {
        std::vector<std::string> captions;
        for (const lx3d::xtp::VisibleRow& row : View()->visibleRows())
            captions.emplace_back(static_cast<LPCTSTR>(row.item->GetCaption()));
        return captions;
    }

    CXTPPropertyGridItem* Category(int i) { return grid.GetCategories()->GetAt(i); }
    // Finds a row by position, so the tests depend on the order in which AddDataset adds rows. A
    // position out of range gives null.
    static CXTPPropertyGridItem* Child(CXTPPropertyGridItem* row, int i)
    {
        return row->GetChilds()->GetAt(i);
    }

    // Clicks the centre of the value cell. The row must be showing, otherwise its rectangle is
    // empty; the assertion then leaves only this helper, and the calling test goes on with a
    // recorded failure.
    void ClickValue(CXTPPropertyGridItem* row)
    {
        const QRect value = View()->valueRect(row);
        ASSERT_FALSE(value.isEmpty());
        xtptest::Click(View()->viewport(), value.center());
    }

    void ClickButton(CXTPPropertyGridInplaceButton* button)
    {
        // The rectangle is computed before the click and the button is not touched afterwards, so
        // a handler may delete it during the click.
        const QRect rect = View()->buttonRect(button);
        ASSERT_FALSE(rect.isEmpty());
        xtptest::Click(View()->viewport(), rect.center());
    }

    // Goes from the category to child 2, the two-point row, and then to its child 0. The model
    // side is child 1 of the same row.
    CXTPPropertyGridItem* PhotoSide(int dataset) { return Child(Child(Category(dataset), 2), 0); }

    // Declared before the grid so that it is built first and destroyed last: the grid's window
    // needs its parent in the constructor and goes away before it.
    NoticeParent parent;
    CXTPPropertyGrid grid;
};

TEST_F(GridTest, RowsCarryIdentifiersAndLeadBackToTheirCategory)
{
    Rebuild(3);
    ASSERT_EQ(grid.GetCategories()->GetCount(), 3);
    CXTPPropertyGridItem* second = Category(1);
    EXPECT_TRUE(second->IsCategory());
    EXPECT_EQ(second->GetParentItem(), nullptr);
    // The literal is split before the digit because a hex escape takes in every hex digit that
    // follows; unsplit, the 2 would become part of the last byte's escape.
    EXPECT_EQ(second->GetCaption(), CString("\xc7\xe3\xd0\xb1\xc9\xe3\xd3\xb0\xca\xfd\xbe\xdd" "2"));
    EXPECT_EQ(Child(second, 0)->GetValue(), CString("2"));
    EXPECT_TRUE(Child(second, 0)->GetReadOnly());

    CXTPPropertyGridItem* path = Child(second, 1);
    EXPECT_EQ(path->GetID(), kPathRow);
    EXPECT_EQ(path->GetValue(), CString("D:\\set1"));
    EXPECT_FALSE(path->GetReadOnly());
    ASSERT_EQ(path->GetInplaceButtons()->GetCount(), 1);
    CXTPPropertyGridInplaceButton* browse = path->GetInplaceButtons()->GetAt(0);
    EXPECT_EQ(browse->GetID(), kPathButton);
    EXPECT_EQ(browse->GetItem(), path);
    EXPECT_EQ(browse->GetCaption(), CString("... "));
    EXPECT_EQ(Child(second, 2)->GetID(), 0u);  // rows without an identifier keep the default

    // From the deepest row ("Z" under P2 of the model side) up to the category.
    CXTPPropertyGridItem* model = Child(Child(second, 2), 1);
    EXPECT_EQ(model->GetID(), kModelRow);
    CXTPPropertyGridItem* z = Child(Child(model, 1), 2);
    EXPECT_EQ(z->GetCaption(), CString("Z"));
    // The level counts from the category: two-point row 1, model side 2, P2 3, Z 4. The climb
    // below must take the same four steps.
    EXPECT_EQ(z->GetIndent(), 4);
    CXTPPropertyGridItem* top = z;
    int steps = 0;
    while (top->GetParentItem()) {
        top = top->GetParentItem();
        ++steps;
    }
    EXPECT_EQ(top, second);
    EXPECT_EQ(steps, 4);

    // Counting rows: 22 per data set, the category included.
    int rows = 0;
    // Walks the tree with an explicit stack; the visiting order does not matter for a count. The
    // total is the category, three rows directly below it and two sides of nine rows: 1 + 3 + 18 =
    // 22.
    std::vector<CXTPPropertyGridItem*> pending{second};
    while (!pending.empty()) {
        CXTPPropertyGridItem* row = pending.back();
        pending.pop_back();
        ++rows;
        for (int i = 0; i < row->GetChilds()->GetCount(); ++i)
            pending.push_back(Child(row, i));
    }
    EXPECT_EQ(rows, 22);

    // Positions below zero, one past the end and far beyond it all give null, and child and button
    // lists behave alike. Helpers that chain GetAt calls therefore need valid positions.
    for (int index : {-1, 3, 100})
        EXPECT_EQ(grid.GetCategories()->GetAt(index), nullptr) << index;
    EXPECT_EQ(Child(z, 0), nullptr);
    EXPECT_EQ(path->GetInplaceButtons()->GetAt(1), nullptr);
}

TEST_F(GridTest, ExpansionDecidesWhichRowsShow)
{
    Rebuild(1);
    // Ten of the 22 rows show after a build; the twelve axis rows lie under four closed points.
    const std::vector<std::string> built{"\xc7\xe3\xd0\xb1\xc9\xe3\xd3\xb0\xca\xfd\xbe\xdd" "1",
                                         "No", "Path", "Two points", "Photo", "P1", "P2",
                                         "Model", "P1", "P2"};
    EXPECT_EQ(ShownCaptions(), built);

    CXTPPropertyGridItem* p1 = Child(PhotoSide(0), 0);
    EXPECT_FALSE(p1->IsExpanded());
    p1->Expand();
    // Opening P1 adds its three axes, 13 rows in all. P1 stands at position 5, so X follows at 6.
    EXPECT_EQ(ShownCaptions().size(), built.size() + 3);
    EXPECT_EQ(ShownCaptions()[6], "X");

    // Collapsing a row hides all below it; its children keep their own state.
    Child(Category(0), 2)->Collapse();
    // What remains is the category, the number, the path and the closed row itself.
    EXPECT_EQ(ShownCaptions().size(), 4u);
    Child(Category(0), 2)->Expand();
    EXPECT_EQ(ShownCaptions().size(), built.size() + 3);

    Category(0)->Collapse();
    EXPECT_EQ(ShownCaptions().size(), 1u);
    // P1 ends up open again, which is why the count after the category reopens is 13 and not 10.
    p1->Collapse();
    p1->Expand();  // under a collapsed category nothing shows
    EXPECT_EQ(ShownCaptions().size(), 1u);

    // The expander box of the category toggles it with the mouse.
    const QRect row = View()->rowRect(Category(0));
    xtptest::Click(View()->viewport(), QPoint(7, row.center().y()));
    EXPECT_TRUE(Category(0)->IsExpanded());
    EXPECT_EQ(ShownCaptions().size(), built.size() + 3);

    // A rebuild restores the built state.
    Rebuild(1);
    // P1 was open before the rebuild and is closed now: the new rows take nothing over from the
    // deleted ones, even where captions and positions agree.
    EXPECT_EQ(ShownCaptions(), built);
}

TEST_F(GridTest, InPlaceButtonsNotifyTheOwnerWithTheButton)
{
    Rebuild(3);
    struct Case {
        int dataset;
        CXTPPropertyGridItem* row;
        UINT rowId, buttonId;
    };
    // Each case uses another data set and another kind of button. The row pointers stay valid
    // through the loop because no onNotice handler is set, so nothing rebuilds the grid.
    const Case cases[] = {
        {1, Child(Category(1), 1), kPathRow, kPathButton},
        {2, PhotoSide(2), kPhotoRow, kPhotoButton},
        {0, Child(Child(Category(0), 2), 1), kModelRow, kModelButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonId);
        // Emptied for each case, so that the count of one below shows that a single click sends a
        // single notice.
        parent.notices.clear();
        CXTPPropertyGridInplaceButton* button = c.row->GetInplaceButtons()->GetAt(0);
        ClickButton(button);
        ASSERT_EQ(parent.notices.size(), 1u);
        EXPECT_EQ(parent.notices[0].message, static_cast<UINT>(XTPWM_PROPERTYGRID_NOTIFY));
        EXPECT_EQ(parent.notices[0].wParam, static_cast<WPARAM>(XTP_PGN_INPLACEBUTTONDOWN));
        // For this notice lParam carries the button, and the button leads to its row through
        // GetItem().
        auto* pressed = reinterpret_cast<CXTPPropertyGridInplaceButton*>(parent.notices[0].lParam);
        EXPECT_EQ(pressed, button);
        EXPECT_EQ(pressed->GetID(), c.buttonId);
        EXPECT_EQ(pressed->GetItem()->GetID(), c.rowId);
        // Pressing a button also selects its row, although the click did not land on the caption
        // or value.
        EXPECT_TRUE(c.row->IsSelected());
        EXPECT_EQ(grid.GetSelectedItem(), c.row);
    }
    // The pick buttons are 20 pixels wide and show the grid's image 132.
    EXPECT_EQ(View()->buttonRect(PhotoSide(0)->GetInplaceButtons()->GetAt(0)).width(), 20);
}

TEST_F(GridTest, OwnerMayRebuildTheGridWhileHandlingAButton)
{
    Rebuild(3);
    // Does what an owner page might: finds the data set of the pressed button, rebuilds everything
    // and selects that set's path row.
    parent.onNotice = [&](const NoticeParent::Notice& notice) {
        auto* button = reinterpret_cast<CXTPPropertyGridInplaceButton*>(notice.lParam);
        CXTPPropertyGridItem* top = button->GetItem();
        while (top->GetParentItem())
            top = top->GetParentItem();
        // Must be read before the rebuild, which deletes the rows. The second category holds "2",
        // giving index 1, the form Rebuild expects.
        const int dataset = std::atoi(Child(top, 0)->GetValue()) - 1;
        Rebuild(3, dataset)->Select();  // deletes the pressed button and its row
    };
    ClickButton(Child(Category(1), 1)->GetInplaceButtons()->GetAt(0));
    ASSERT_EQ(parent.notices.size(), 1u);
    // The category is looked up again, since the row selected now is a new one at the old
    // position.
    EXPECT_EQ(grid.GetSelectedItem(), Child(Category(1), 1));
    // The pressed button sits on the photo side, yet the handler selects the path row, so the
    // selection expected next is child 1 of the third category.
    ClickButton(PhotoSide(2)->GetInplaceButtons()->GetAt(0));
    EXPECT_EQ(grid.GetSelectedItem(), Child(Category(2), 1));
    EXPECT_FALSE(Child(Child(Category(2), 2), 0)->GetChilds()->GetAt(0)->IsExpanded());
}

TEST_F(GridTest, OnlyRowsThatAreNotReadOnlyAreEditedInPlace)
{
    Rebuild(2);
    // One number row and one point row, both read-only: a click selects them but opens no editor
    // and sends no notice.
    for (CXTPPropertyGridItem* row : {Child(Category(0), 0), Child(PhotoSide(0), 0)}) {
        ClickValue(row);
        EXPECT_EQ(View()->editor(), nullptr) << row->GetCaption();
        EXPECT_TRUE(row->IsSelected());
    }
    EXPECT_TRUE(parent.notices.empty());

    CXTPPropertyGridItem* path = Child(Category(1), 1);
    ClickValue(path);
    ASSERT_NE(View()->editor(), nullptr);
    EXPECT_EQ(View()->editor()->text(), QString("D:\\set1"));
    // Selects the old text so that the typed characters replace it instead of being added to it.
    View()->editor()->selectAll();
    QTest::keyClicks(View()->editor(), "E:\\");
    View()->editor()->insert(QString::fromUtf8("新路径"));  // as an input method commits it
    QTest::keyClick(View()->editor(), Qt::Key_Return);
    ASSERT_EQ(parent.notices.size(), 1u);
    EXPECT_EQ(parent.notices[0].wParam, static_cast<WPARAM>(XTP_PGN_ITEMVALUE_CHANGED));
    EXPECT_EQ(reinterpret_cast<CXTPPropertyGridItem*>(parent.notices[0].lParam), path);
    // The editor holds Unicode and the row code page 936, so the three characters typed last come
    // back as six bytes.
    EXPECT_EQ(path->GetValue(), CString("E:\\\xd0\xc2\xc2\xb7\xbe\xb6"));
    EXPECT_EQ(View()->editor(), nullptr);
}

// Runs three edits in a row on one path. The notices are never cleared, so the single check at the
// end covers all three, and the value must still be the built one.
TEST_F(GridTest, AnEditIsNotReportedWhenCancelledUnchangedOrNotWritable)
{
    Rebuild(1);
    CXTPPropertyGridItem* path = Child(Category(0), 1);

    ClickValue(path);
    ASSERT_NE(View()->editor(), nullptr);
    QTest::keyClicks(View()->editor(), "xyz");
    QTest::keyClick(View()->editor(), Qt::Key_Escape);
    EXPECT_EQ(View()->editor(), nullptr);

    ClickValue(path);
    ASSERT_NE(View()->editor(), nullptr);
    QTest::keyClick(View()->editor(), Qt::Key_Return);  // the same text

    // A character that code page 936 lacks cannot reach the plug-in's text.
    ClickValue(path);
    ASSERT_NE(View()->editor(), nullptr);
    // Sets text with a character outside the code page; Return then closes the edit without
    // changing the row or telling the owner.
    View()->editor()->setText(QString::fromUtf8("D:\\\xf0\x9f\x98\x80"));
    QTest::keyClick(View()->editor(), Qt::Key_Return);

    EXPECT_TRUE(parent.notices.empty());
    EXPECT_EQ(path->GetValue(), CString("D:\\set0"));
}

TEST_F(GridTest, OwnerMayRebuildTheGridWhileHandlingAnEdit)
{
    Rebuild(2);
    // Runs for both notices, the edit and the button press, and each time replaces all rows and
    // selects the second path row. The local path pointer is stale after the first.
    parent.onNotice = [&](const NoticeParent::Notice&) { Rebuild(2, 1)->Select(); };
    CXTPPropertyGridItem* path = Child(Category(1), 1);
    ClickValue(path);
    ASSERT_NE(View()->editor(), nullptr);
    QTest::keyClicks(View()->editor(), "2");
    // Pressing a button while editing commits the edit first; the rebuild that the edit's
    // notice causes deletes the rows under the mouse, and the press reaches the new ones.
    ClickButton(PhotoSide(0)->GetInplaceButtons()->GetAt(0));
    // The order matters: the value change comes first, then the press. The rebuilt rows have the
    // same layout, so the mouse position still falls on a photo button.
    ASSERT_EQ(parent.notices.size(), 2u);
    EXPECT_EQ(parent.notices[0].wParam, static_cast<WPARAM>(XTP_PGN_ITEMVALUE_CHANGED));
    EXPECT_EQ(parent.notices[1].wParam, static_cast<WPARAM>(XTP_PGN_INPLACEBUTTONDOWN));
    // The press was in the first data set, but the handler had the last word and selected the
    // second set's path.
    EXPECT_EQ(grid.GetSelectedItem(), Child(Category(1), 1));
}

TEST_F(GridTest, ClearingRemovesRowsAndSelection)
{
    CXTPPropertyGridItem* path = Rebuild(2, 1);
    path->Select();
    EXPECT_EQ(grid.GetSelectedItem(), path);
    // Deletes the row that path points to; from here on the pointer is not used.
    grid.ResetContent();
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    EXPECT_EQ(grid.GetCategories()->GetCount(), 0);
    EXPECT_TRUE(View()->visibleRows().empty());
    QApplication::processEvents();  // paints an empty grid

    // Removing one category's rows while one of them is selected clears the selection too.
    Rebuild(2, 0)->Select();
    // Only the children go, the category row stays. It shows one row and the second category its
    // ten, hence the 11 below.
    Category(0)->GetChilds()->RemoveAll();
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    EXPECT_EQ(ShownCaptions().size(), 11u);
}

TEST_F(GridTest, DividerAndHelpArea)
{
    Rebuild(1);
    const QRect value = View()->valueRect(Child(Category(0), 1));
    // The divider is a fraction of the view's width, set to 0.3 by the fixture; two pixels are
    // allowed for rounding and the dividing line.
    EXPECT_NEAR(value.left(), 0.3 * View()->viewport()->width(), 2);
    EXPECT_FALSE(grid.IsHelpVisible());

    // A second grid on the same parent, with its own control id. The fixture turned help off for
    // its grid, so a fresh one is needed to see that help starts visible.
    CXTPPropertyGrid withHelp;
    ASSERT_TRUE(withHelp.Create(CRect(0, 0, 200, 200), &parent, 125));
    EXPECT_TRUE(withHelp.IsHelpVisible());
    EXPECT_TRUE(withHelp.GetGridWidget()->helpVisible());
    withHelp.ShowHelp(FALSE);
    EXPECT_FALSE(withHelp.GetGridWidget()->helpVisible());
}

}  // namespace
