// The wizard's "地形LOD" page: the terrain level-of-detail folder.
#pragma once

#include <afxwin.h>

#include "resources/resource.h"

#include "project/path_combo_box.h"

/** Child page that chooses the project's terrain folder from recent folders or the folder
 *  browser. */
class CLX3DLocDlg : public CDialog {
    DECLARE_DYNAMIC(CLX3DLocDlg)

public:
    enum { IDD = IDD_LOC_DIALOG };

    explicit CLX3DLocDlg(CWnd* pParent = nullptr);
    ~CLX3DLocDlg() override;

    /** The selected recent folder (CP936 Windows path); empty when none is selected. Text
     *  typed into the combo box's edit field does not count. */
    CString GetTerrainPath();

    PathComboBox terrainCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTerrainComboFocus();
    afx_msg void OnTerrainComboSelected();
    afx_msg void OnTerrainComboFocusLost();
    afx_msg void OnBrowseTerrainFolder();

    DECLARE_MESSAGE_MAP()
};
