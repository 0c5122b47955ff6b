// Common dialogs of the framework: the open and save file dialogs and the folder picker. Every
// one of them asks through the prompt service (lx3d/ui/prompts.h).
#pragma once

#include "afxwin.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

/** Parameters of a file dialog, as the platform's common dialog takes them. */
typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;        ///< pairs "description\0pattern\0", ended by "\0"
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        ///< 1-based index of the filter shown first
    LPSTR lpstrFile;           ///< in: initial name; out: the chosen full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;               ///< OFN_*
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;

/** Base of the common dialogs. */
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);
};

/** The open or save file dialog. The filter is "description|pattern|...|" (patterns
 *  separated by ';'); the answer is a Windows path in CP936. */
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = NULL, CWnd* pParentWnd = NULL, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    OPENFILENAMEA m_ofn;

    /** Asks the user; IDOK with a chosen file, IDCANCEL otherwise. */
    INT_PTR DoModal() override;
    /** Full path of the chosen file. */
    CString GetPathName() const;
    /** Name with extension, without folder. */
    CString GetFileName() const;
    /** Extension without the dot. */
    CString GetFileExt() const;
    /** Name without folder and extension. */
    CString GetFileTitle() const;
    /** Folder of the chosen file, without a trailing backslash. */
    CString GetFolderPath() const;
    OPENFILENAMEA& GetOFN() { return m_ofn; }

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bVistaStyle;
    BOOL m_bPickFolders = FALSE;
    CString m_strFilter;      ///< the filter as given ("a|b|...|")
    CString m_strDefExt;
    CString m_strFileName;    ///< initial name
    CString m_strPathName;    ///< result
    CString m_strInitialDir;
    char m_szFileName[MAX_PATH * 4];
};

/** The folder picker; GetPathName / GetFolderPath answer the chosen folder. */
class CFolderPickerDialog : public CFileDialog {
    DECLARE_DYNAMIC(CFolderPickerDialog)
public:
    explicit CFolderPickerDialog(LPCSTR lpszFolder = NULL, DWORD dwFlags = 0,
                                 CWnd* pParentWnd = NULL, DWORD dwSize = 0,
                                 BOOL fNonFileSystemFolders = FALSE);
    ~CFolderPickerDialog() override;
    INT_PTR DoModal() override;
};
