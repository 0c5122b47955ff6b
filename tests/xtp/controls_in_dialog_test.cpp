// The pack's controls inside a dialog built from a template: data exchange binds them to the
// template's windows, icons come from the current resource module.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>

#include <image_store.h>
#include <property_grid_view.h>
#include <report_view.h>

#include "xtp_test_support.h"

namespace {

// The controls are plain members without windows until data exchange attaches them to those the
// template made. They outlive the dialog's window, which lets the test look at them after
// DestroyWindow.
class PageDialog : public CDialog {
public:
    CXTPButton addButton;
    CXTPReportControl report;
    CXTPPropertyGrid grid;
    // Keeps the result of SetIcon, as OnInitDialog runs inside Create and has no other way to hand
    // it to the test.
    BOOL iconSet = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // The ids must be those of the controls in the page template, since DDX_Control finds each
        // window by its id.
        DDX_Control(pDX, 113, addButton);
        DDX_Control(pDX, xtptest::kReportId, report);
        DDX_Control(pDX, 124, grid);
    }

    BOOL OnInitDialog() override
    {
        // Has to come first: the base class runs the data exchange, and before that the button has
        // no window, so SetIcon would fail.
        CDialog::OnInitDialog();
        iconSet = addButton.SetIcon(CSize(16, 16), 133);
        report.AddColumn(new CXTPReportColumn(0, "a", 150));
        report.AddColumn(new CXTPReportColumn(1, "b", 800));
        grid.ShowHelp(FALSE);
        grid.SetViewDivider(0.3);
        // TRUE leaves it to the dialog to set the initial focus.
        return TRUE;
    }
};

class DialogTest : public ::testing::Test {
protected:
    // The test resources must be current before a test creates the template dialog or loads an
    // icon by number.
    DialogTest() : parent(400, 400) { xtptest::UseTestResources(); }
    xtptest::NoticeParent parent;
};

TEST_F(DialogTest, DataExchangeBindsTheControlsToTheTemplateWindows)
{
    PageDialog page;
    // By the time Create returns, OnInitDialog has run, so the columns, the icon and the grid
    // settings are in place.
    ASSERT_TRUE(page.Create(xtptest::kPageTemplate, &parent));
    page.ShowWindow(SW_SHOW);
    // Waits until the window is really on screen before the geometry is compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lx3d::mfc::WidgetOf(&page)));

    QWidget* reportWindow = lx3d::mfc::FindControl(lx3d::mfc::WidgetOf(&page), xtptest::kReportId);
    ASSERT_NE(reportWindow, nullptr);
    // Equal handles show that the control took over the template's window rather than making one
    // of its own.
    EXPECT_EQ(lx3d::mfc::HandleOf(reportWindow), page.report.m_hWnd);
    lx3d::xtp::ReportView* view = page.report.GetReportView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(reportWindow->isAncestorOf(view));
    // The view has to fill the template's window exactly, in that window's own coordinates.
    EXPECT_EQ(view->geometry(), reportWindow->rect());
    EXPECT_EQ(view->header()->count(), 2);

    QWidget* gridWindow = lx3d::mfc::FindControl(lx3d::mfc::WidgetOf(&page), 124);
    ASSERT_NE(gridWindow, nullptr);
    EXPECT_EQ(lx3d::mfc::HandleOf(gridWindow), page.grid.m_hWnd);
    ASSERT_NE(page.grid.GetGridWidget(), nullptr);
    EXPECT_TRUE(gridWindow->isAncestorOf(page.grid.GetGridWidget()));
    EXPECT_FALSE(page.grid.GetGridWidget()->helpVisible());

    auto* button = qobject_cast<QAbstractButton*>(lx3d::mfc::WidgetOf(&page.addButton));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(page.iconSet);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));

    // With the window gone, the controls have no widgets left to hand out.
    page.DestroyWindow();
    // The page object and its members still exist here; only their windows are gone, so null is
    // expected rather than a stale pointer.
    EXPECT_EQ(page.report.GetReportView(), nullptr);
    EXPECT_EQ(page.grid.GetGridWidget(), nullptr);
}

TEST_F(DialogTest, IconsComeFromTheCurrentResourceModule)
{
    CXTPPropertyGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 200), &parent, 124));
    CXTPImageManager* images = grid.GetImageManager();
    // Loads icon resource 131 and files it under image id 132. The size of 0 by 0 leaves the
    // choice open, and the image that results is 16 by 16.
    EXPECT_TRUE(images->SetIcon(131, 132, CSize(0, 0), xtpImageNormal));
    EXPECT_TRUE(images->IsIconExists(132));
    const QIcon pick = images->store()->get(132);
    // value(0) gives an invalid size when the icon is empty, so the comparison fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(pick.availableSizes().value(0), QSize(16, 16));

    // There is no icon resource 999, and the failed load must not leave an entry under image id
    // 133.
    EXPECT_FALSE(images->SetIcon(999, 133));
    EXPECT_FALSE(images->IsIconExists(133));

    CXTPButton button;
    EXPECT_FALSE(button.SetIcon(CSize(16, 16), 133));  // no window yet
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 21, 21), &parent, 113));
    EXPECT_FALSE(button.SetIcon(CSize(16, 16), 999));
    // Here 133 is the resource to load, not an image id as above; the failed attempt before it
    // must not prevent this one.
    EXPECT_TRUE(button.SetIcon(CSize(16, 16), 133));
    auto* widget = qobject_cast<QAbstractButton*>(lx3d::mfc::WidgetOf(&button));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->iconSize(), QSize(16, 16));
    // The 16-pixel image of the icon is shown, not the 32-pixel one scaled down.
    const QImage shown = widget->icon().pixmap(QSize(16, 16)).toImage();
    // One pixel near the middle is enough, because its colour tells the two images of the icon
    // apart.
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(0x00, 0xA0, 0x00));
}

}  // namespace
