/*
 * Runs the project wizard, from building its three pages to writing the project and deleting
 * itself. One page is visible at a time, chosen in the list. OK checks the name and the project
 * file, collects the data of all pages and writes it; a failed write leaves the wizard open. Since
 * the wizard is modeless it must free itself: DiscardWizard clears wizardInstance, releases the
 * pages and deletes the object, at once or by a posted message if one of its counted handlers is
 * still running.
 */
#include "project/create_project_dialog.h"

#include <afxdlgs.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "lx3d/cp936.h"
#include "project/project_writer.h"
#include "project/wizard_texts.h"
#include "resources/resource.h"

namespace {
// These numbers are positions in the page list and must match the order of the AddString calls in
// OnInitDialog. They hold only while the list box does not sort its entries.
constexpr int kCityModelPageEntry = 0;
constexpr int kObliquePageEntry = 1;
constexpr int kTerrainPageEntry = 2;

// Posted to a discarded wizard whose own handler was running: it deletes itself once the
// handler has returned and the message loop delivers this.
constexpr UINT kReleaseWizardMessage = WM_APP + 0x107;

// The dialog asks before an existing file is chosen, and leaves the process's current directory as
// it was.
constexpr DWORD kSaveFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;

// Wizards discarded while their own handler ran, waiting for kReleaseWizardMessage. A plain
// pointer has no destructor of its own, so the list is still there when the module's unload
// step runs, whatever order the module's static objects go in.
std::vector<CLX3DCreatePrjDlg*>* wizardsLeaving = nullptr;

void ShowNotice(CWnd& owner, LPCSTR text) {
    owner.MessageBox(text, wizard_text::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
}

// Compares whole CP936 characters, not bytes. The second byte of a two-byte character can have the
// value of an ASCII sign such as the backslash, and a byte search would then reject a valid name.
bool HoldsForbiddenCharacter(std::string_view name) {
    for (std::string_view ch : lx3d::Cp936Chars(name)) {
        for (std::string_view forbidden : lx3d::Cp936Chars(wizard_text::kForbiddenNameCharacters)) {
            if (ch == forbidden) return true;
        }
    }
    return false;
}

/** Counts a running handler of the wizard, so that DiscardWizard does not delete it under
 *  the handler's feet. */
class HandlerScope {
public:
    // Keeps a reference into the wizard, whose destructor-time decrement writes there. The wizard
    // therefore has to outlive the scope.
    explicit HandlerScope(int& counter) : depth(counter) { ++depth; }
    ~HandlerScope() { --depth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    int& depth;
};
}  // namespace

CLX3DCreatePrjDlg* wizardInstance = nullptr;

IMPLEMENT_DYNAMIC(CLX3DCreatePrjDlg, CDialog)

CLX3DCreatePrjDlg::CLX3DCreatePrjDlg(CWnd* pParent)
    : CDialog(IDD, pParent), projectFileCombo(wizard_text::kProjectFilePrompt) {}

// The pages go while the dialog object is still whole. After ReleasePages the pointers are already
// null and these resets do nothing.
CLX3DCreatePrjDlg::~CLX3DCreatePrjDlg() {
    // Releasing a page destroys its window too.
    terrainPage.reset();
    cityModelPage.reset();
    obliquePage.reset();
}

void CLX3DCreatePrjDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The control members get their windows in the first exchange, so they cannot be used before
    // it.
    DDX_Control(pDX, IDC_LIST_PAGES, pageList);
    DDX_Control(pDX, IDC_COMBO_PRJPATH, projectFileCombo);
    DDX_Text(pDX, IDC_EDIT_PRJNAME, projectName);
}

// clang-format off
BEGIN_MESSAGE_MAP(CLX3DCreatePrjDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_LIST_PAGES, &CLX3DCreatePrjDlg::OnPageSelected)
    ON_BN_CLICKED(IDC_BTN_BROWSE_PRJ, &CLX3DCreatePrjDlg::OnBrowseProjectFile)
    ON_CBN_SETFOCUS(IDC_COMBO_PRJPATH, &CLX3DCreatePrjDlg::OnProjectComboFocus)
    ON_CBN_SELCHANGE(IDC_COMBO_PRJPATH, &CLX3DCreatePrjDlg::OnProjectComboSelected)
    ON_CBN_KILLFOCUS(IDC_COMBO_PRJPATH, &CLX3DCreatePrjDlg::OnProjectComboFocusLost)
    ON_BN_CLICKED(IDOK, &CLX3DCreatePrjDlg::OnCreateProject)
    ON_BN_CLICKED(IDCANCEL, &CLX3DCreatePrjDlg::OnCancelWizard)
    ON_MESSAGE(kReleaseWizardMessage, &CLX3DCreatePrjDlg::OnReleaseWizard)
END_MESSAGE_MAP()
// clang-format on

BOOL CLX3DCreatePrjDlg::OnInitDialog() {
    // The base class runs that first exchange; filling the list has to wait for it.
    CDialog::OnInitDialog();

    pageList.AddString(wizard_text::kPageCityModels);
    pageList.AddString(wizard_text::kPageOblique);
    pageList.AddString(wizard_text::kPageTerrain);

    CRect pageRect;
    if (CWnd* frame = GetDlgItem(IDC_STATIC_PAGEFRAME)) {
        frame->GetWindowRect(&pageRect);
        // The pages are placed as children of the dialog, so the frame's screen rectangle is
        // converted to client coordinates.
        ScreenToClient(&pageRect);
    }

    terrainPage = std::make_unique<CLX3DLocDlg>(this);
    terrainPage->Create(CLX3DLocDlg::IDD, this);
    cityModelPage = std::make_unique<CLX3DUrbisDlg>(this);
    cityModelPage->Create(CLX3DUrbisDlg::IDD, this);
    obliquePage = std::make_unique<CLX3DDozoDavizad>(this);
    obliquePage->Create(CLX3DDozoDavizad::IDD, this);
    for (CDialog* page :
         {static_cast<CDialog*>(terrainPage.get()), static_cast<CDialog*>(cityModelPage.get()),
          static_cast<CDialog*>(obliquePage.get())}) {
        page->MoveWindow(&pageRect, TRUE);
        // Every page starts hidden; ShowPage below reveals the first.
        page->ShowWindow(SW_HIDE);
    }

    projectFileCombo.ShowPrompt();

    pageList.SetCurSel(kCityModelPageEntry);
    // Selecting an entry from code sends no LBN_SELCHANGE, so the page must be shown explicitly.
    ShowPage(kCityModelPageEntry);

    windowCreated = TRUE;
    return TRUE;
}

void CLX3DCreatePrjDlg::ShowPage(int index) {
    CDialog* shown = nullptr;
    switch (index) {
        case kCityModelPageEntry:
            shown = cityModelPage.get();
            break;
        case kObliquePageEntry:
            shown = obliquePage.get();
            break;
        case kTerrainPageEntry:
            shown = terrainPage.get();
            break;
        default:
            // An unknown index leaves the current page on view.
            return;
    }
    for (CDialog* page :
         {static_cast<CDialog*>(cityModelPage.get()), static_cast<CDialog*>(obliquePage.get()),
          static_cast<CDialog*>(terrainPage.get())}) {
        // The page to be shown is skipped, so choosing the oblique page again does not abandon its
        // pick.
        if (page == nullptr || page == shown) continue;
        page->ShowWindow(SW_HIDE);
        // A pick belongs to the page it started from; once that page is gone from view, so is it.
        if (page == obliquePage.get()) obliquePage->Pick().Abandon();
    }
    if (shown != nullptr) shown->ShowWindow(SW_SHOW);
}

void CLX3DCreatePrjDlg::OnPageSelected() {
    const int selected = pageList.GetCurSel();
    if (selected != LB_ERR) ShowPage(selected);
}

void CLX3DCreatePrjDlg::OnProjectComboFocus() { projectFileCombo.OnGotFocus(); }
void CLX3DCreatePrjDlg::OnProjectComboSelected() { projectFileCombo.OnEntrySelected(); }
void CLX3DCreatePrjDlg::OnProjectComboFocusLost() { projectFileCombo.OnLostFocus(); }

bool CLX3DCreatePrjDlg::CheckProjectName() {
    // Copies the edit's text into projectName. Trimming comes before the empty test, so a name of
    // blanks alone is refused; the trimmed text is not written back to the edit.
    UpdateData(TRUE);
    projectName.Trim();
    if (projectName.IsEmpty()) {
        ShowNotice(*this, wizard_text::kEmptyProjectName);
        return false;
    }
    if (HoldsForbiddenCharacter(projectName.str())) {
        CString message = wizard_text::kForbiddenNameLead;
        message += wizard_text::kForbiddenNameCharacters;
        ShowNotice(*this, message);
        return false;
    }
    return true;
}

void CLX3DCreatePrjDlg::OnBrowseProjectFile() {
    // DoModal runs a message loop in which the wizard may be discarded. The scope keeps the
    // object, and with it the combo used afterwards, until this handler returns.
    HandlerScope scope(handlerDepth);
    if (!CheckProjectName()) return;
    CFileDialog dialog(FALSE, "proj", projectName, kSaveFileFlags, wizard_text::kProjectFileFilter,
                       nullptr, 0, TRUE);
    if (dialog.DoModal() == IDOK) projectFileCombo.InsertRecentEntry(dialog.GetPathName());
}

void CLX3DCreatePrjDlg::OnOK() { OnCreateProject(); }
void CLX3DCreatePrjDlg::OnCancel() { OnCancelWizard(); }

void CLX3DCreatePrjDlg::OnCreateProject() {
    // This handler discards its own wizard at the end. With the depth above zero the deletion is
    // postponed, and the scope can still lower the counter.
    HandlerScope scope(handlerDepth);
    if (!CheckProjectName()) return;
    // The path is taken from the selected entry, so without a selection there is no file to write.
    if (projectFileCombo.GetCurSel() == CB_ERR) {
        ShowNotice(*this, wizard_text::kNoProjectFile);
        return;
    }

    // Reads all three pages and so must come before DiscardWizard, which destroys them.
    const lx3d::ProjectWriteResult written = lx3d::WriteProjectFiles(
        projectFileCombo.GetSelectedPath().str(), cityModelPage->GetIndexEntries(),
        terrainPage->GetTerrainPath().str(), obliquePage->GetDatasets());
    // Picked points that no init.ini receives would otherwise vanish with the wizard unseen.
    const CString unwritten = obliquePage->DescribeUnwrittenDatasets();
    if (!written.ok()) {
        // Nothing the user entered is lost: the wizard stays as it is, and OK can be pressed
        // again once the cause is mended.
        CString message = wizard_text::kWriteFailedLead;
        for (const lx3d::FileFailure& failure : written.failures) {
            message += "\n";
            message += failure.localMessage().c_str();
        }
        // On failure the unwritten datasets join the same notice; on success they get a notice of
        // their own before the wizard closes.
        if (!unwritten.IsEmpty()) message += "\n" + unwritten;
        ShowNotice(*this, message);
        return;
    }
    if (!unwritten.IsEmpty()) ShowNotice(*this, unwritten);

    windowCreated = FALSE;
    // For a modeless dialog the base class ends up hiding the window without destroying it, so
    // DiscardWizard has to follow.
    CDialog::OnOK();
    DiscardWizard();
}

void CLX3DCreatePrjDlg::OnCancelWizard() {
    HandlerScope scope(handlerDepth);
    windowCreated = FALSE;
    CDialog::OnCancel();
    DiscardWizard();
}

LRESULT CLX3DCreatePrjDlg::OnReleaseWizard(WPARAM, LPARAM) {
    // The message can arrive in a nested message loop while a handler is still running; deleting
    // then would pull the object from under it.
    if (wizardsLeaving == nullptr || handlerDepth > 0) return 0;
    const auto leaving = std::find(wizardsLeaving->begin(), wizardsLeaving->end(), this);
    if (leaving == wizardsLeaving->end()) return 0;
    // Taken off the list before the delete, so that ReleaseWizardAtUnload cannot delete it a
    // second time.
    wizardsLeaving->erase(leaving);
    // No member may be touched after this line.
    delete this;
    return 0;
}

void CLX3DCreatePrjDlg::ReleasePages() {
    cityModelPage.reset();
    obliquePage.reset();
    terrainPage.reset();
}

void DiscardWizard() {
    if (wizardInstance == nullptr) return;
    CLX3DCreatePrjDlg* wizard = wizardInstance;
    // Cleared first, so that a repeated call returns at once and nobody finds a wizard that is
    // being taken down.
    wizardInstance = nullptr;
    // The pages go immediately, even under a running handler, so a handler must not use them after
    // this call.
    wizard->ReleasePages();
    if (wizard->handlerDepth > 0) {
        if (wizardsLeaving == nullptr) wizardsLeaving = new std::vector<CLX3DCreatePrjDlg*>();
        wizardsLeaving->push_back(wizard);
        // Posted rather than sent, so the handler can return before the message is handled. The
        // window must still exist at this point to receive it.
        wizard->PostMessage(kReleaseWizardMessage);
        return;
    }
    delete wizard;
}

void ReleaseWizardAtUnload() {
    // May itself add the current wizard to the waiting list, so it runs before the list is
    // cleared.
    DiscardWizard();
    if (wizardsLeaving == nullptr) return;
    // Deletes the wizards whose release message has not led to their deletion.
    for (CLX3DCreatePrjDlg* wizard : *wizardsLeaving) delete wizard;
    delete wizardsLeaving;
    wizardsLeaving = nullptr;
}
