// The project wizard: project name, project file and the three pages.
#pragma once

#include <memory>

#include <afxwin.h>

#include "resources/resource.h"

#include "project/oblique_page.h"
#include "project/path_combo_box.h"
#include "project/terrain_page.h"
#include "project/urbis_page.h"

/** The modeless wizard "创建三维漫游工程". At most one exists (wizardInstance); OK writes the
 *  project and discards it, Cancel discards it without writing. */
class CLX3DCreatePrjDlg : public CDialog {
    DECLARE_DYNAMIC(CLX3DCreatePrjDlg)

public:
    enum { IDD = IDD_LX3DCREATEPRJ_DIALOG };

    explicit CLX3DCreatePrjDlg(CWnd* pParent = nullptr);
    ~CLX3DCreatePrjDlg() override;

    /** Reads the name from its edit and trims it; false (after telling the user) when it is
     *  empty or holds a character of ForbiddenNameCharacters. */
    bool CheckProjectName();

    std::unique_ptr<CLX3DLocDlg> terrainPage;
    std::unique_ptr<CLX3DUrbisDlg> cityModelPage;
    std::unique_ptr<CLX3DDozoDavizad> obliquePage;
    CListBox pageList;
    PathComboBox projectFileCombo;
    CString projectName;
    BOOL windowCreated = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /** Enter and the default button. */
    void OnOK() override;
    /** Esc and the close box. */
    void OnCancel() override;

    /** Shows the page of the selected list entry and hides the others. */
    void ShowPage(int index);

    afx_msg void OnPageSelected();
    afx_msg void OnBrowseProjectFile();
    afx_msg void OnProjectComboFocus();
    afx_msg void OnProjectComboSelected();
    afx_msg void OnProjectComboFocusLost();
    afx_msg void OnCreateProject();
    afx_msg void OnCancelWizard();
    afx_msg LRESULT OnReleaseWizard(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    friend void DiscardWizard();
    /** Handlers of this wizard running now; the wizard is not deleted under them. */
    int handlerDepth = 0;
    void ReleasePages();
};

/** The one wizard, or null: none when the module is loaded and after every OK or Cancel. */
extern CLX3DCreatePrjDlg* wizardInstance;

/** Releases the wizard (pages first). Safe while the wizard's own OK or Cancel handler is on
 *  the stack: the wizard object then goes once that handler has returned. */
void DiscardWizard();

/** Releases the wizard and any wizard still waiting to go; the module calls it at unload. */
void ReleaseWizardAtUnload();

namespace LX3DCreateProject {
/** Opens the wizard, or shows the open one again, on the top-left corner of the host's view. */
void CreateLX3DCreatePrjDlg();
}  // namespace LX3DCreateProject
