// Data exchange both ways, and a value that fails its check keeps the dialog open.
#include "qt_environment.h"

#include <QLineEdit>

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "resource.h"

namespace {

// The path combo and page list are bound as objects, while the project name travels as text. The
// test can therefore compare control contents with the member after each transfer.
class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(IDD_LX3DCREATEPRJ_DIALOG) {}
    CString name = "初值";  // CP936 below, set by the test
    int count = 3;
    CComboBox files;
    CListBox pages;
    int okCount = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // DDX_Text copies in the direction held by pDX: member to control on the first pass out of
        // OnInitDialog, control to member under UpdateData(TRUE).
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_LIST_PAGES, pages);
        DDX_Control(pDX, IDC_COMBO_PRJPATH, files);
        DDX_Text(pDX, IDC_EDIT_PRJNAME, name);
    }
};

class CountDialog : public CDialog {
public:
    CountDialog() : CDialog(IDD_OSGLOCATION_DIALOG) {}
    int count = 3;

protected:
    // The int overload has to convert the text, so this transfer can fail on what the user typed.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_EDIT_PHOTO1_X, count); }
};

// Null when the id is missing or names something other than a line edit. Callers dereference the
// result directly.
QLineEdit* Edit(CWnd& dlg, int id) { return qobject_cast<QLineEdit*>(lx3d::mfc::FindControl(lx3d::mfc::WidgetOf(&dlg), id)); }

TEST(DataExchangeTest, TextGoesBothWaysInCp936)
{
    NameDialog dlg;
    // Set before Create, because the first transfer to the controls happens while the window is
    // being created.
    dlg.name = "\xB9\xA4\xB3\xCC";  // "工程" in CP936
    ASSERT_TRUE(dlg.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
    EXPECT_EQ(Edit(dlg, IDC_EDIT_PRJNAME)->text(), QStringLiteral("工程")) << "OnInitDialog fills the controls";
    EXPECT_EQ(dlg.files.GetDlgCtrlID(), IDC_COMBO_PRJPATH) << "the control object is bound";
    EXPECT_EQ(CWnd::FromHandle(dlg.files.m_hWnd), &dlg.files);

    Edit(dlg, IDC_EDIT_PRJNAME)->setText(QStringLiteral("  新工程 "));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    // Blanks survive the transfer: two in front, one behind, and three characters of two bytes
    // each make nine bytes.
    EXPECT_EQ(dlg.name, "  \xD0\xC2\xB9\xA4\xB3\xCC ");
    ASSERT_TRUE(dlg.UpdateData(TRUE)) << "binding twice is harmless";
}

class DataExchangeFailureTest : public lx3d::testing::ScriptedPromptsTest {};

TEST_F(DataExchangeFailureTest, ANumberThatDoesNotReadFailsAndKeepsTheValue)
{
    CountDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OSGLOCATION_DIALOG, NULL));
    EXPECT_EQ(Edit(dlg, IDC_EDIT_PHOTO1_X)->text(), QStringLiteral("3"));
    Edit(dlg, IDC_EDIT_PHOTO1_X)->setText(QStringLiteral("12x"));
    // The failed conversion shows its message from inside UpdateData, so the answer has to be
    // queued before the call.
    prompts.Then(lx3d::ui::PromptKind::Message, lx3d::ui::PromptAnswer::Button(IDOK));
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    // The leading 12 of "12x" is not taken as a partial result; the member still holds its initial
    // 3.
    EXPECT_EQ(dlg.count, 3);
    ASSERT_EQ(prompts.Records().size(), 1u);

    // Blanks around a number are accepted, unlike trailing letters.
    Edit(dlg, IDC_EDIT_PHOTO1_X)->setText(QStringLiteral(" -42 "));
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.count, -42);

    // OK reads the controls first and stays open when that fails.
    dlg.ShowWindow(SW_SHOW);
    Edit(dlg, IDC_EDIT_PHOTO1_X)->setText(QStringLiteral(""));
    // Empty text does not count as zero: it fails as "12x" did and needs its own prompt answer.
    prompts.Then(lx3d::ui::PromptAnswer::Button(IDOK));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.IsWindowVisible());
}

}  // namespace
