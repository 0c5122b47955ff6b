// Report control: rows mirror the records in order, check boxes notify the parent with row and
// item, selection reads top to bottom, and nothing reorders or edits the rows.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>

#include <report_view.h>

#include "xtp_test_support.h"

using xtptest::NoticeParent;

namespace {

// One line of the list as the tests keep it, separate from the control's records, so that rows can
// be rebuilt from it at will.
struct Entry {
    bool indexed;
    std::string path;  // CP936
};

class ReportTest : public ::testing::Test {
protected:
    ReportTest() : parent(420, 300)
    {
        // EXPECT is used because a fatal assertion cannot stand in a constructor. The window is
        // exposed before the tests start, since they click at rectangles taken from the view.
        EXPECT_TRUE(report.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 300), &parent,
                                  xtptest::kReportId));
        // The index page's columns: captions in CP936 ("索引", "文件").
        report.AddColumn(new CXTPReportColumn(0, "\xcb\xf7\xd2\xfd", 150, TRUE));
        // The widths 150 and 800 are shares rather than pixels: with auto-sizing on, both columns
        // are fitted to the view.
        report.AddColumn(new CXTPReportColumn(1, "\xce\xc4\xbc\xfe", 800, TRUE));
        lx3d::mfc::WidgetOf(&parent)->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lx3d::mfc::WidgetOf(&parent)));
    }

    /** Rebuilds every row from entries, as the index page does after each change. */
    void Fill(const std::vector<Entry>& entries)
    {
        // Deletes the old records and their rows, so row, record and item pointers taken earlier
        // are stale after every Fill.
        report.GetRecords()->RemoveAll();
        for (const Entry& entry : entries) {
            auto* record = new CXTPReportRecord;
            // Items match columns by position: item 0 is the check box and item 1 the path, so the
            // order of the two AddItem calls must stay.
            CXTPReportRecordItem* check = record->AddItem(new CXTPReportRecordItem);
            check->HasCheckbox(TRUE);
            check->SetChecked(entry.indexed);
            check->SetAlignment(xtpColumnIconCenter);
            record->AddItem(new CXTPReportRecordItemText(entry.path.c_str()));
            report.AddRecord(record);
        }
        // Makes the rows from the records just added. It also clears the selection, so a test has
        // to select after Fill.
        report.Populate();
        QApplication::processEvents();
    }

    lx3d::xtp::ReportView* View() { return report.GetReportView(); }

    // Reads the text from the view's model, and so checks what is displayed and not merely what
    // the record holds.
    QString CellText(int row, int column)
    {
        auto* model = View()->reportModel();
        return model->data(model->index(row, column), Qt::DisplayRole).toString();
    }

    // Clicks the middle of the box in column 0. An empty rectangle fails the assertion, which
    // leaves this helper but not the calling test.
    void ClickCheck(int row)
    {
        const QRect box = View()->checkBoxRect(row, 0);
        ASSERT_FALSE(box.isEmpty());
        xtptest::Click(View()->viewport(), box.center());
    }

    void ClickCell(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = View()->visualRect(View()->reportModel()->index(row, column));
        // Aims three quarters of the way across the cell, away from its middle, where a centred
        // check box would be hit and toggled.
        xtptest::Click(View()->viewport(), cell.center() + QPoint(cell.width() / 4, 0), modifiers);
    }

    // Keeps the order in which the control lists its selected rows, so a test can tell that order
    // from the order of the clicks.
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        CXTPReportSelectedRows* selected = report.GetSelectedRows();
        for (int i = 0; i < selected->GetCount(); ++i)
            rows.push_back(selected->GetAt(i)->GetIndex());
        return rows;
    }

    // Declared before the report so that the parent is built first and outlives the control placed
    // in it.
    NoticeParent parent;
    CXTPReportControl report;
};

TEST_F(ReportTest, RowsShowTheRecordsInOrderAndAHeaderClickDoesNotReorderThem)
{
    // The entries are sorted neither by path nor by check state, so sorting on either column would
    // move a row and be noticed.
    Fill({{false, "D:\\b.z3dx"}, {true, "D:\\a.z3dx"}, {false, "D:\\\xb3\xc7\xca\xd0.z3dx"}});
    ASSERT_EQ(report.GetRows()->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(report.GetRows()->GetAt(i)->GetRecord(), report.GetRecords()->GetAt(i));
    EXPECT_EQ(report.GetRows()->GetAt(3), nullptr);

    QHeaderView* header = View()->header();
    // Clicks both headers, 20 pixels inside each section, away from the edges where a drag would
    // resize the column.
    xtptest::Click(header->viewport(), QPoint(header->sectionPosition(1) + 20, header->height() / 2));
    xtptest::Click(header->viewport(), QPoint(header->sectionPosition(0) + 20, header->height() / 2));
    EXPECT_EQ(CellText(0, 1), QString("D:\\b.z3dx"));
    EXPECT_EQ(CellText(1, 1), QString("D:\\a.z3dx"));
    EXPECT_EQ(CellText(2, 1), QString::fromUtf8("D:\\城市.z3dx"));
    EXPECT_EQ(View()->reportModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("索引"));
    // The records are checked as well as the view, since a sort could have moved one and not the
    // other.
    EXPECT_EQ(report.GetRecords()->GetAt(0)->GetItem(1)->GetCaption(nullptr),
              CString("D:\\b.z3dx"));
}

TEST_F(ReportTest, AutoSizedColumnsShareTheWidthByTheirWidths)
{
    QHeaderView* header = View()->header();
    const int width = View()->viewport()->width();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), width);
    // The widths add up to 950, so the first column gets 150/950 of the view: for a width of 418
    // that is 66 pixels. One pixel is allowed for rounding.
    EXPECT_NEAR(header->sectionSize(0), width * 150 / 950, 1);
}

TEST_F(ReportTest, TogglingACheckBoxNotifiesTheParentWithRowAndItem)
{
    Fill({{false, "a"}, {false, "b"}, {true, "c"}});
    ClickCheck(1);
    ASSERT_EQ(parent.notices.size(), 1u);
    // A reference into the vector, to be used only before the next click: another notice may make
    // the vector reallocate.
    const NoticeParent::Notice& first = parent.notices[0];
    EXPECT_EQ(first.message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(first.hdr.code, static_cast<UINT>(XTP_NM_REPORT_CHECKED));
    EXPECT_EQ(first.hdr.code & 0xFFFF, 0xFFCBu);
    EXPECT_EQ(first.hdr.idFrom, static_cast<UINT_PTR>(xtptest::kReportId));
    EXPECT_EQ(first.hdr.hwndFrom, report.m_hWnd);
    EXPECT_EQ(first.row, 1);
    EXPECT_EQ(first.item, report.GetRecords()->GetAt(1)->GetItem(0));
    // The box started unchecked, so the notice arrives after the toggle and carries the new state.
    // Row 2 below goes the other way, from checked to unchecked.
    EXPECT_TRUE(first.checked);

    // Only that item changed.
    EXPECT_FALSE(report.GetRecords()->GetAt(0)->GetItem(0)->IsChecked());
    EXPECT_TRUE(report.GetRecords()->GetAt(2)->GetItem(0)->IsChecked());

    ClickCheck(2);
    ASSERT_EQ(parent.notices.size(), 2u);
    EXPECT_EQ(parent.notices[1].row, 2);
    EXPECT_FALSE(parent.notices[1].checked);

    // A click on the text, or beside the centred box, toggles nothing.
    ClickCell(0, 1);
    const QRect box = View()->checkBoxRect(0, 0);
    // Twelve pixels left of the box, level with its middle: the click is in the check box column
    // but misses the box.
    xtptest::Click(View()->viewport(), QPoint(box.left() - 12, box.center().y()));
    EXPECT_EQ(parent.notices.size(), 2u);
    EXPECT_FALSE(report.GetRecords()->GetAt(0)->GetItem(0)->IsChecked());

    // Space toggles the current row's box, whichever cell is current.
    QTest::keyClick(View(), Qt::Key_Space);
    // The last two clicks both landed in row 0 and made it current, so Space acts there although
    // neither click toggled anything.
    ASSERT_EQ(parent.notices.size(), 3u);
    EXPECT_EQ(parent.notices[2].row, 0);
    EXPECT_TRUE(parent.notices[2].checked);
}

TEST_F(ReportTest, ParentMayRebuildTheRowsWhileHandlingTheNotice)
{
    std::vector<Entry> entries{{false, "a"}, {false, "b"}};
    Fill(entries);
    parent.onNotice = [&](const NoticeParent::Notice& notice) {
        // The entry is updated from the row and state stored in the notice before Fill deletes the
        // item. After Fill, notice.item no longer points to a live item.
        entries[static_cast<size_t>(notice.row)].indexed = notice.checked;
        Fill(entries);  // deletes the notified row and its record
    };
    // Row 1 goes on and off again, then row 0 goes on. Each later click hits a rebuilt row, so the
    // end state is right only if the new rows took over the stored states.
    ClickCheck(1);
    ClickCheck(1);
    ClickCheck(0);
    ASSERT_EQ(parent.notices.size(), 3u);
    EXPECT_FALSE(entries[1].indexed);
    EXPECT_TRUE(entries[0].indexed);
    EXPECT_TRUE(report.GetRecords()->GetAt(0)->GetItem(0)->IsChecked());
}

TEST_F(ReportTest, SelectedRowsReadTopToBottom)
{
    Fill({{false, "a"}, {false, "b"}, {false, "c"}, {false, "d"}});
    // Row 3 is clicked before row 1, with Ctrl adding the second, yet the list must read 1, 3.
    ClickCell(3, 1);
    ClickCell(1, 1, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(report.GetRows()->GetAt(3)->IsSelected());
    EXPECT_FALSE(report.GetRows()->GetAt(2)->IsSelected());

    // Selecting through the control shows in the view, and replaces the user's selection.
    report.SetFocusedRow(report.GetRows()->GetAt(2));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(report.GetFocusedRow(), report.GetRows()->GetAt(2));
    const QModelIndexList shown = View()->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].row(), 2);

    // Adds to the selection, unlike SetFocusedRow above, which replaced it: row 2 stays selected
    // beside row 0.
    report.GetRows()->GetAt(0)->SetSelected(TRUE);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(View()->selectionModel()->selectedRows().size(), 2);

    // Populating again drops the selection even though the records are unchanged.
    report.Populate();
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ReportTest, RemovingTheRecordsTakesTheRowsWithThem)
{
    Fill({{false, "a"}, {true, "b"}});
    report.SetFocusedRow(report.GetRows()->GetAt(1));
    // No Populate follows: removing the records alone must empty the rows, the selection, the
    // focus and the view's model.
    report.GetRecords()->RemoveAll();
    EXPECT_EQ(report.GetRows()->GetCount(), 0);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 0);
    EXPECT_EQ(report.GetFocusedRow(), nullptr);
    EXPECT_EQ(View()->reportModel()->rowCount(), 0);
    QApplication::processEvents();  // paints an empty view

    Fill({{true, "c"}});
    report.ResetContent();
    EXPECT_EQ(report.GetRecords()->GetCount(), 0);
    EXPECT_EQ(report.GetRows()->GetCount(), 0);
    // ResetContent clears records and rows but keeps the columns, so the list can be filled again
    // without setting them up anew.
    EXPECT_EQ(report.GetColumns()->GetCount(), 2);
}

TEST_F(ReportTest, CellsAreNotEditedInPlace)
{
    Fill({{false, "D:\\a.z3dx"}});
    const QRect cell = View()->visualRect(View()->reportModel()->index(0, 1));
    // Tries a double click and F2, common ways to start editing in a Qt item view. An open editor
    // would be found as a line edit below the view.
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(View(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(View()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(CellText(0, 1), QString("D:\\a.z3dx"));
    EXPECT_TRUE(parent.notices.empty());
}

}  // namespace
