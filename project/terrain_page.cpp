/*
 * Connects the terrain page's controls to PathComboBox, which holds the list and its rules; the
 * handlers here only pass events on. The base OnInitDialog runs DoDataExchange, which attaches
 * terrainCombo to its window, so the combo box can be used only after that call.
 */
#include "project/terrain_page.h"

#include "project/browse_folder.h"
#include "project/wizard_texts.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CLX3DLocDlg, CDialog)

CLX3DLocDlg::CLX3DLocDlg(CWnd* pParent)
    : CDialog(IDD, pParent), terrainCombo(wizard_text::kTerrainPrompt) {}

CLX3DLocDlg::~CLX3DLocDlg() = default;

void CLX3DLocDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_TERRAIN, terrainCombo);
}

// clang-format off
BEGIN_MESSAGE_MAP(CLX3DLocDlg, CDialog)
    ON_CBN_SETFOCUS(IDC_COMBO_TERRAIN, &CLX3DLocDlg::OnTerrainComboFocus)
    ON_CBN_SELCHANGE(IDC_COMBO_TERRAIN, &CLX3DLocDlg::OnTerrainComboSelected)
    ON_CBN_KILLFOCUS(IDC_COMBO_TERRAIN, &CLX3DLocDlg::OnTerrainComboFocusLost)
    ON_BN_CLICKED(IDC_BTN_BROWSE_TERRAIN, &CLX3DLocDlg::OnBrowseTerrainFolder)
END_MESSAGE_MAP()
// clang-format on

BOOL CLX3DLocDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    terrainCombo.ShowPrompt();
    return TRUE;
}

CString CLX3DLocDlg::GetTerrainPath() {
    UpdateData(TRUE);
    return terrainCombo.GetSelectedPath();
}

void CLX3DLocDlg::OnTerrainComboFocus() { terrainCombo.OnGotFocus(); }
void CLX3DLocDlg::OnTerrainComboSelected() { terrainCombo.OnEntrySelected(); }
void CLX3DLocDlg::OnTerrainComboFocusLost() { terrainCombo.OnLostFocus(); }

void CLX3DLocDlg::OnBrowseTerrainFolder() {
    const CString path = BrowseFolder(this);
    // An empty result leaves the list and selection alone. Otherwise the folder becomes the
    // selected first entry, which is what GetTerrainPath then returns.
    if (!path.IsEmpty()) terrainCombo.InsertRecentEntry(path);
}
