// Windows and their framework objects: handles of host widgets, rectangles, placement, and
// destruction from either side.
#include "qt_environment.h"

#include <QWidget>

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "resource.h"

namespace {

using lx3d::mfc::HandleOf;
using lx3d::mfc::WidgetOf;

TEST(WindowTest, HostWidgetsGetATemporaryObjectThatDiesWithThem)
{
    auto* view = new QWidget;
    CWnd* a = CWnd::FromHandle(HandleOf(view));
    // The widget was not made by the framework, so FromHandle creates an object for it on first
    // use and returns that same one afterwards. FromHandlePermanent does not count it.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CWnd::FromHandle(HandleOf(view)), a);
    EXPECT_EQ(CWnd::FromHandlePermanent(HandleOf(view)), nullptr);
    EXPECT_EQ(a->GetSafeHwnd(), HandleOf(view));
    EXPECT_EQ(CWnd::FromHandle(NULL), nullptr);
    delete view;  // the temporary object goes with it (ASan checks)
}

// Reports through a flag that its window is gone. PostNcDestroy does not delete the object, so a
// Tracked can live on the stack and outlast its window.
class Tracked : public CDialog {
public:
    explicit Tracked(bool* gone) : CDialog(IDD_LOC_DIALOG), gone_(gone) {}

protected:
    void PostNcDestroy() override { *gone_ = true; }

private:
    // Not owned; the flag must outlive the dialog, which may write to it as late as its window's
    // destruction.
    bool* gone_;
};

TEST(WindowTest, DestroyingAParentDetachesTheObjectsOfItsChildren)
{
    auto* host = new QWidget;
    bool gone = false;
    Tracked page(&gone);
    ASSERT_TRUE(page.Create(IDD_LOC_DIALOG, CWnd::FromHandle(HandleOf(host))));
    CComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_COMBO_TERRAIN, &page));
    // Deleting the host widget takes the page and its combo box with it, without any framework
    // call. Both objects live on, so their handles must be cleared or they would point to deleted
    // widgets.
    delete host;
    EXPECT_TRUE(gone);
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_EQ(combo.m_hWnd, nullptr);
    // With no window left, a further destroy just returns FALSE.
    EXPECT_FALSE(page.DestroyWindow());
}

TEST(WindowTest, DestroyWindowKeepsTheObject)
{
    bool gone = false;
    Tracked page(&gone);
    QWidget host;
    ASSERT_TRUE(page.Create(IDD_LOC_DIALOG, CWnd::FromHandle(HandleOf(&host))));
    // Copied first because DestroyWindow clears m_hWnd, and the old value is needed for IsWindow.
    HWND h = page.m_hWnd;
    EXPECT_TRUE(page.DestroyWindow());
    EXPECT_TRUE(gone);
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
    // The old handle is already invalid before this call, as the check above shows; the flush
    // comes before the object gets its second window.
    lx3d::mfc::FlushDestroyedWindows();
    EXPECT_TRUE(page.Create(IDD_LOC_DIALOG, CWnd::FromHandle(HandleOf(&host)))) << "a window can be made again";
}

TEST(WindowTest, ChildRectanglesConvertBetweenScreenAndClient)
{
    CDialog wizard(IDD_LX3DCREATEPRJ_DIALOG);
    ASSERT_TRUE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
    // Moving the dialog away from the screen's corner makes screen and client coordinates differ,
    // so a conversion that does nothing would be noticed.
    wizard.MoveWindow(40, 30, 600, 500);
    CRect frame;
    wizard.GetDlgItem(IDC_STATIC_PAGEFRAME)->GetWindowRect(&frame);
    wizard.ScreenToClient(&frame);
    // The frame's place in the template, in dialog units: left 85, top 62, right 85 + 208 = 293,
    // bottom 62 + 150 = 212. MapDialogRect turns these into pixels for the comparison.
    CRect mapped(85, 62, 85 + 208, 62 + 150);
    wizard.MapDialogRect(&mapped);
    EXPECT_EQ(frame, mapped);

    CRect client;
    wizard.GetClientRect(&client);
    CPoint origin(0, 0);
    wizard.ClientToScreen(&origin);
    CRect window;
    wizard.GetWindowRect(&window);
    EXPECT_EQ(client.TopLeft(), CPoint(0, 0));
    // The client area may begin right at the window's corner when there is no border, hence at
    // least and not greater than.
    EXPECT_GE(origin.x, window.left);
    EXPECT_GE(origin.y, window.top);
}

TEST(WindowTest, RestoringAMinimisedDialogShowsItAgain)
{
    CDialog dlg(IDD_OSGLOCATION_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_OSGLOCATION_DIALOG, NULL));
    dlg.ShowWindow(SW_SHOWMINIMIZED);
    EXPECT_TRUE(dlg.IsIconic());
    WINDOWPLACEMENT wp{};
    // The structure's size has to be filled in before the call, as the platform's convention
    // demands.
    wp.length = sizeof wp;
    ASSERT_TRUE(dlg.GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    wp.showCmd = SW_RESTORE;
    dlg.SetWindowPlacement(&wp);
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST(WindowTest, EnableFocusAndTexts)
{
    CDialog dlg(IDD_OSGLOCATION_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_OSGLOCATION_DIALOG, NULL));
    CWnd* edit = dlg.GetDlgItem(IDC_EDIT_PHOTO2_X);
    // EnableWindow returns whether the window was disabled before the call, not whether it
    // succeeded, so FALSE is right for a field that was enabled.
    EXPECT_FALSE(edit->EnableWindow(FALSE));
    EXPECT_FALSE(edit->IsWindowEnabled());
    EXPECT_TRUE(edit->EnableWindow(TRUE)) << "it was disabled before";
    edit->SetWindowText("12.5");
    // Room for two characters and the terminator: 12.5 is cut to 12, and the returned length of 2
    // leaves the terminator out.
    char buf[3];
    EXPECT_EQ(edit->GetWindowText(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "12");
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "\xC7\xE3\xD0\xB1\xC9\xE3\xD3\xB0\xB6\xA8\xCE\xBB");  // 倾斜摄影定位
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
}

}  // namespace
