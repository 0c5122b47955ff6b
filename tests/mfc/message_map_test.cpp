// Message maps route each notification to its handler: button clicks, combo and list
// notifications (user actions only), WM_NOTIFY records, custom messages, WM_SHOWWINDOW, and the
// keyboard and close-box rules of dialogs.
#include "qt_environment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "resource.h"

#include <string>
#include <vector>

namespace {

using lx3d::mfc::FindControl;
using lx3d::mfc::WidgetOf;

constexpr UINT kGridNotify = 0x2ADF;
// Notification codes are unsigned, so -53 becomes 4294967243 in a 32-bit UINT. The map entry and
// the NMHDR must hold this same value for the handler to be found.
constexpr UINT kChecked = static_cast<UINT>(-53);

// The positioning dialog's template with a handler for everything it can route.
class RoutingDialog : public CDialog {
    DECLARE_DYNAMIC(RoutingDialog)
public:
    RoutingDialog() : CDialog(IDD_OSGLOCATION_DIALOG) {}
    // Every handler appends here, and the tests mostly compare the whole vector, so a missing,
    // surplus or misplaced call fails them.
    std::vector<std::string> log;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_COMBO_METHOD, method); }
    BOOL OnInitDialog() override
    {
        // The base call runs DoDataExchange, which binds method to its control. It has to come
        // first, because AddString needs the bound window.
        CDialog::OnInitDialog();
        method.AddString("A");
        method.AddString("B");
        log.push_back("init");
        return TRUE;
    }
    void OnCancel() override
    {
        // Logged before the base call, which hides the dialog and so triggers OnShowWindow: the
        // log reads "cancel", "hide".
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    afx_msg void OnBrowse() { log.push_back("browse"); }
    afx_msg void OnApply() { log.push_back("apply"); }
    // Reached through the map entry for IDOK rather than by overriding OnOK. The base OnOK then
    // transfers the data and hides the dialog, which adds "hide" after "ok".
    afx_msg void OnOkClicked()
    {
        log.push_back("ok");
        CDialog::OnOK();
    }
    afx_msg void OnMethod() { log.push_back("method " + std::to_string(method.GetCurSel())); }
    // One handler serves the whole id range, and the id argument is all that tells which button
    // was clicked.
    afx_msg void OnPick(UINT id) { log.push_back("pick " + std::to_string(id)); }
    // The value stored in result is what SendMessage returns to the sender of WM_NOTIFY.
    afx_msg void OnChecked(NMHDR* hdr, LRESULT* result)
    {
        log.push_back("checked " + std::to_string(hdr->idFrom));
        *result = 7;
    }
    afx_msg LRESULT OnGrid(WPARAM code, LPARAM object)
    {
        log.push_back("grid " + std::to_string(code) + " " + std::to_string(object));
        return 0;
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
    {
        // Runs on each change of visibility, including the hiding done by OK and Cancel, which is
        // why "hide" follows their entries.
        CDialog::OnShowWindow(bShow, nStatus);
        log.push_back(bShow ? "show" : "hide");
    }

    CComboBox method;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(RoutingDialog, CDialog)

BEGIN_MESSAGE_MAP(RoutingDialog, CDialog)
    ON_BN_CLICKED(IDC_BTN_BROWSE_DATA, &RoutingDialog::OnBrowse)
    ON_CBN_SELCHANGE(IDC_COMBO_METHOD, &RoutingDialog::OnMethod)
    ON_BN_CLICKED(IDC_BTN_APPLY, &RoutingDialog::OnApply)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BTN_PICK_PHOTO1, IDC_BTN_PICK_PHOTO2, &RoutingDialog::OnPick)
    ON_NOTIFY(kChecked, IDC_REPORT_URBIS, &RoutingDialog::OnChecked)
    ON_MESSAGE(kGridNotify, &RoutingDialog::OnGrid)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDOK, &RoutingDialog::OnOkClicked)
    ON_BN_CLICKED(IDCANCEL, &RoutingDialog::OnCancel)
END_MESSAGE_MAP()

class MessageMapTest : public lx3d::testing::ScriptedPromptsTest {
protected:
    // Key and focus tests need an active window, so the fixture waits for activation. The log is
    // cleared last, because creating and showing the dialog have already added "init" and "show".
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(IDD_OSGLOCATION_DIALOG, NULL));
        dlg.ShowWindow(SW_SHOW);
        w = WidgetOf(&dlg);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        dlg.log.clear();
    }
    // Null when the id is missing or its control is not a button.
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(FindControl(w, id)); }

    RoutingDialog dlg;
    QWidget* w = nullptr;
};

TEST_F(MessageMapTest, ClicksReachTheirHandlers)
{
    QTest::mouseClick(Button(IDC_BTN_BROWSE_DATA), Qt::LeftButton);
    QTest::mouseClick(Button(IDC_BTN_APPLY), Qt::LeftButton);
    // The second button of the range goes first, so the logged 3031, 3030 reflects the clicks and
    // not the order of the ids.
    QTest::mouseClick(Button(IDC_BTN_PICK_PHOTO2), Qt::LeftButton);
    QTest::mouseClick(Button(IDC_BTN_PICK_PHOTO1), Qt::LeftButton);
    QTest::mouseClick(Button(IDC_BTN_ZOOM_PHOTO), Qt::LeftButton);  // not in the map: nothing
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"browse", "apply", "pick 3031", "pick 3030"}));
}

TEST_F(MessageMapTest, NotificationsAndCustomMessagesCarryTheirData)
{
    // The sender's window handle stays NULL: the handler is found by control id and code alone.
    NMHDR hdr{NULL, IDC_REPORT_URBIS, kChecked};
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, IDC_REPORT_URBIS, reinterpret_cast<LPARAM>(&hdr)), 7);
    NMHDR other{NULL, IDC_GRID_OSG, kChecked};  // another control: no handler
    // The code matches but the id does not, so no handler runs and the result is 0.
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, IDC_GRID_OSG, reinterpret_cast<LPARAM>(&other)), 0);
    dlg.SendMessage(kGridNotify, 5, 1234);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"checked 117", "grid 5 1234"}));
}

TEST_F(MessageMapTest, OnlyTheUserChangesTheSelectionNotifies)
{
    // The cast holds because DDX_Control bound the dialog's own CComboBox to this id, and
    // GetDlgItem returns that object.
    CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO_METHOD));
    EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "adding entries selects none";
    // Entry 1 leaves room for the Up key to move to entry 0. The empty log after it shows that a
    // selection made by the program stays silent.
    combo->SetCurSel(1);
    EXPECT_TRUE(dlg.log.empty());
    auto* qt = qobject_cast<QComboBox*>(FindControl(w, IDC_COMBO_METHOD));
    qt->setFocus();
    QTest::keyClick(qt, Qt::Key_Up);  // the user moves to entry 0
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"method 0"}));
}

TEST_F(MessageMapTest, EnterReachesTheDefaultButtonAndEscCancel)
{
    // An edit field does not use Enter itself, so the key goes to the default button, IDOK, and
    // through the map to OnOkClicked.
    auto* edit = FindControl(w, IDC_EDIT_PHOTO1_X);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"ok", "hide"}));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_NE(dlg.m_hWnd, nullptr) << "a modeless dialog is hidden, not destroyed";

    dlg.log.clear();
    // The same window is shown again, which logs "show" before the Esc entries. Hiding it took the
    // activation away, so that must be waited for again before keys are sent.
    dlg.ShowWindow(SW_SHOW);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(FindControl(w, IDC_EDIT_PHOTO1_Y), Qt::Key_Escape);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"show", "cancel", "hide"}));
}

TEST_F(MessageMapTest, EnterOnAFocusedButtonClicksThatButton)
{
    // Apply is not the default button. The single entry shows that focus takes precedence: no "ok"
    // is logged and nothing hides the dialog.
    QAbstractButton* apply = Button(IDC_BTN_APPLY);
    apply->setFocus();
    QTest::keyClick(apply, Qt::Key_Return);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"apply"}));
}

TEST_F(MessageMapTest, CloseBoxActsAsCancel)
{
    w->close();
    QTest::qWait(1);  // the platform queues the Cancel of the close box
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"cancel", "hide"}));
    EXPECT_NE(dlg.m_hWnd, nullptr);
}

// The wizard's controls: an editable path combo and the notifying page list.
class WizardLike : public CDialog {
public:
    WizardLike() : CDialog(IDD_LX3DCREATEPRJ_DIALOG) {}
    std::vector<std::string> log;
    CComboBox combo;
    CListBox pages;

protected:
    // No text is exchanged here; the two bound objects are what the handlers query for the current
    // selection.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LIST_PAGES, pages);
        DDX_Control(pDX, IDC_COMBO_PRJPATH, combo);
    }
    // The selection is read inside the handler, so the log also proves that the control had
    // already changed when the notification arrived.
    afx_msg void OnPage() { log.push_back("page " + std::to_string(pages.GetCurSel())); }
    afx_msg void OnFocus() { log.push_back("focus"); }
    afx_msg void OnBlur() { log.push_back("blur"); }
    afx_msg void OnSel() { log.push_back("sel " + std::to_string(combo.GetCurSel())); }
    // Logs -1 when typing has dropped the list selection before the notification is sent.
    afx_msg void OnEdit() { log.push_back("edit " + std::to_string(combo.GetCurSel())); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WizardLike, CDialog)
    ON_LBN_SELCHANGE(IDC_LIST_PAGES, &WizardLike::OnPage)
    ON_CBN_SETFOCUS(IDC_COMBO_PRJPATH, &WizardLike::OnFocus)
    ON_CBN_KILLFOCUS(IDC_COMBO_PRJPATH, &WizardLike::OnBlur)
    ON_CBN_SELCHANGE(IDC_COMBO_PRJPATH, &WizardLike::OnSel)
    ON_CBN_EDITCHANGE(IDC_COMBO_PRJPATH, &WizardLike::OnEdit)
END_MESSAGE_MAP()

TEST(ComboAndListTest, FocusSelectionAndEditNotifications)
{
    WizardLike dlg;
    ASSERT_TRUE(dlg.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
    dlg.ShowWindow(SW_SHOW);
    QWidget* w = WidgetOf(&dlg);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    dlg.pages.AddString("one");
    dlg.pages.AddString("two");
    // Selecting row 0 first makes the later click on row 1 a real change.
    dlg.pages.SetCurSel(0);  // programmatic: no notification
    auto* list = qobject_cast<QListWidget*>(FindControl(w, IDC_LIST_PAGES));
    // The rows live in the list's viewport and visualItemRect uses its coordinates, so the click
    // has to go there and not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_FALSE(dlg.log.empty());
    // Only the last entry is checked, since activating the window may already have logged focus
    // changes.
    EXPECT_EQ(dlg.log.back(), "page 1");

    dlg.log.clear();
    // This text matches no entry, so it shows whether AddString or the lack of a selection
    // disturbs the edit field.
    dlg.combo.SetWindowText("prompt");
    dlg.combo.AddString("Z:\\a");
    CString text;
    dlg.combo.GetWindowText(text);
    EXPECT_EQ(text, "prompt") << "adding an entry keeps the edit field";
    EXPECT_EQ(dlg.combo.GetCurSel(), CB_ERR);
    // Copies "Z:\a" into the edit field without a "sel" entry. The typed x is then appended, which
    // gives the "Z:\ax" read below.
    dlg.combo.SetCurSel(0);
    auto* combo = qobject_cast<QComboBox*>(FindControl(w, IDC_COMBO_PRJPATH));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_X);  // typing clears the list selection
    // Moving the focus to another control of the dialog is what produces "blur".
    FindControl(w, IDC_EDIT_PRJNAME)->setFocus();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"focus", "edit -1", "blur"}));
    dlg.combo.GetWindowText(text);
    EXPECT_EQ(text, "Z:\\ax");
    dlg.combo.SetCurSel(-1);
    dlg.combo.GetWindowText(text);
    EXPECT_EQ(text, "") << "clearing the selection empties the edit field";

    // Enter in the combo's edit field reaches the default button (OK hides the dialog) and
    // adds nothing to the list.
    combo->setFocus();
    // The typed text differs from the one entry, so a combo that stored it on Enter would raise
    // the count to 2.
    QTest::keyClicks(combo, "typed");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.combo.GetCount(), 1);
}

TEST(ModalDialogTest, RunsUntilEndDialogAndDestroysItsWindow)
{
    CDialog dlg(IDD_OSGLOCATION_DIALOG);
    // DoModal blocks until the dialog ends, so these steps are queued beforehand and run from its
    // message loop. Without them the test would never return.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dlg.IsWindowVisible());
        // A command nobody handles must not end the loop; the IDCANCEL after it does, and becomes
        // DoModal's return value.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_APPLY, BN_CLICKED), 0);  // no handler
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Unlike the modeless dialogs above, which are only hidden, a modal one has lost its window
    // once DoModal returns.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
