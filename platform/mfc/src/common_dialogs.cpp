// Message boxes, the file dialogs, the folder picker and the shell's folder browser, all asked
// through the prompt service.
#include <QString>

#include "afxdlgs.h"
#include "lx3d/ui/prompts.h"

#include "internal.h"

#include "lx3d/cp936.h"
#include "lx3d/paths.h"

#include <cstring>
#include <optional>

using lx3d::ui::PromptAnswer;
using lx3d::ui::PromptKind;
using lx3d::ui::PromptRequest;

namespace {

// NULL becomes the empty string, so optional titles, extensions and filters can be passed here
// unchecked.
std::string Utf8(LPCSTR cp936) { return cp936 ? lx3d::mfc::FromAnsi(cp936).toUtf8().toStdString() : std::string(); }

// The chosen path of an answer in CP936: Windows paths as given, native ones mapped.
lx3d::PathResult AnsiPathOf(const PromptAnswer& a)
{
    // A leading '/' is the only mark of a native path. Only this branch can report an error, so an
    // answer already in Windows form is never refused by AskForPath.
    if (!a.path.empty() && a.path[0] == '/') return lx3d::ToWindowsPath(a.path);
    return {lx3d::mfc::ToAnsi(QString::fromUtf8(a.path.c_str())), lx3d::PathError::None};
}

// Why a chosen native path cannot be used, as the message box tells it.
std::string RefusalText(const std::string& nativePath, lx3d::PathError error)
{
    const std::string shown = "无法使用“" + nativePath + "”：";
    switch (error) {
    case lx3d::PathError::BackslashInName: return shown + "名称中含有“\\”，在 Windows 路径中它是分隔符。请重新选择。";
    case lx3d::PathError::UnmappedDrive: return shown + "它不在任何驱动器（LX3D_DRIVES）之下。请重新选择。";
    case lx3d::PathError::InvalidText: return shown + "其中有代码页 936 无法表示的字符。请重新选择。";
    case lx3d::PathError::Unc: return shown + "网络路径没有驱动器。请重新选择。";
    // Neither value has a reason of its own to show, so both fall through to the general sentence
    // below.
    case lx3d::PathError::Empty:
    case lx3d::PathError::None: break;
    }
    return shown + "请重新选择。";
}

// Asks until the user cancels or chooses a path the program can name: a choice without a
// Windows path is refused with its reason and asked again, as the platform's dialogs keep
// asking on a name they refuse. nullopt when cancelled; an accepted answer without a path
// gives the empty text.
std::optional<std::string> AskForPath(const PromptRequest& r)
{
    // The same request is put again on each round, so a refused choice does not change the initial
    // name or folder the dialog is given.
    for (;;) {
        const PromptAnswer a = lx3d::ui::Ask(r);
        if (!a.accepted()) return std::nullopt;
        // Kept apart from nullopt because callers differ: the folder browser returns an item
        // without a path, while the file dialogs and the folder picker treat it as a cancel.
        if (a.path.empty()) return std::string();
        const lx3d::PathResult w = AnsiPathOf(a);
        if (w) return w.path;
        PromptRequest refusal;
        refusal.kind = PromptKind::Message;
        refusal.text = RefusalText(a.path, w.error);
        refusal.caption = "错误";
        refusal.options = MB_OK | MB_ICONEXCLAMATION;
        refusal.owner = r.owner;
        // The answer is ignored: closing the refusal box in any way leads back to the dialog.
        lx3d::ui::Ask(refusal);
    }
}

// The shell gives folders without a trailing backslash, except a drive's root.
std::string ShellFolder(std::string path)
{
    // "C:\Data\" loses its backslash, while "C:\" is kept because it has length 3 with a colon at
    // index 1. The separator test goes through a helper since in CP936 the second byte of a
    // double-byte character can equal a backslash.
    while (path.size() > 1 && lx3d::EndsWithSeparator(path) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    // A bare "C:" means the current directory of that drive on Windows, so the root is spelled out
    // as "C:\".
    if (path.size() == 2 && path[1] == ':') path += '\\';
    return path;
}

}  // namespace

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    PromptRequest r;
    r.kind = PromptKind::Message;
    r.text = Utf8(lpText);
    // Only a NULL caption gets the default title; an empty one stays empty.
    r.caption = lpCaption ? Utf8(lpCaption) : std::string("错误");
    r.options = uType;
    r.owner = hWnd;
    return lx3d::ui::Ask(r).button;
}

// ---- shell folder browser ---------------------------------------------------------------

extern "C" PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA lpbi)
{
    if (!lpbi) return NULL;
    PromptRequest r;
    r.kind = PromptKind::FolderBrowser;
    r.text = Utf8(lpbi->lpszTitle);
    r.options = lpbi->ulFlags;
    r.owner = lpbi->hwndOwner;
    const std::optional<std::string> chosen = AskForPath(r);
    if (!chosen) return NULL;
    std::string path = chosen->empty() ? std::string() : ShellFolder(*chosen);
    // One item holding the folder's Windows path (empty: an item without a file-system
    // path), then the terminating zero-length item.
    size_t cb = 2 + path.size() + 1;
    // For "C:\Data" cb is 2 + 7 + 1 = 10: the size field, the text and its NUL. Two more bytes
    // hold the terminating item, which cb does not count. The block passes to the caller, who
    // releases it with CoTaskMemFree.
    auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(cb + 2));
    if (!bytes) return NULL;
    USHORT cbItem = static_cast<USHORT>(cb);
    std::memcpy(bytes, &cbItem, 2);
    std::memcpy(bytes + 2, path.c_str(), path.size() + 1);
    bytes[cb] = bytes[cb + 1] = 0;
    if (lpbi->pszDisplayName) {
        size_t slash = lx3d::FindLastSeparator(path);
        // A drive root such as "C:\" is shown whole, since nothing follows its backslash;
        // "C:\Data\Maps" gives "Maps".
        std::string name = path.size() <= 3 || slash == std::string::npos ? path : path.substr(slash + 1);
        // The caller's buffer must hold MAX_PATH bytes, one of them for the NUL.
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::memcpy(lpbi->pszDisplayName, name.data(), n);
        lpbi->pszDisplayName[n] = 0;
    }
    return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

extern "C" BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath)
{
    if (!pszPath) return FALSE;
    // Cleared before the other checks, so that each later failure leaves an empty string in the
    // caller's buffer.
    pszPath[0] = 0;
    if (!pidl) return FALSE;
    USHORT cb;
    std::memcpy(&cb, pidl, 2);
    // SHBrowseForFolderA gives an item with an empty path the size 2 + 0 + 1 = 3, so a usable path
    // needs more; 0 is the terminating item.
    if (cb <= 3) return FALSE;
    const char* path = reinterpret_cast<const char*>(pidl) + 2;
    size_t n = std::strlen(path);
    if (n == 0 || n >= MAX_PATH) return FALSE;
    std::memcpy(pszPath, path, n + 1);
    return TRUE;
}

// ---- file dialogs -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {}

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL bVistaStyle)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_bVistaStyle(bVistaStyle)
{
    std::memset(&m_ofn, 0, sizeof m_ofn);
    std::memset(m_szFileName, 0, sizeof m_szFileName);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.nFilterIndex = 1;
    // m_ofn points into this object, here and for the default extension below, so these pointers
    // hold only while the object lives and would still refer to it from a bytewise copy.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_strDefExt = lpszDefExt;
    m_strFilter = lpszFilter;
    m_ofn.lpstrDefExt = lpszDefExt ? m_strDefExt.GetString() : NULL;
    if (lpszFileName) {
        m_strFileName = lpszFileName;
        // The copy stops one byte short of the buffer, and the memset above has already made that
        // last byte zero, so a long name is cut but still terminated.
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    }
}

CFileDialog::~CFileDialog() = default;

// Title, flags, extension and initial folder are read from m_ofn at this point, so changes made to
// it after construction take effect. The filter comes from m_strFilter instead. Members holding
// the result change only when a path was chosen.
INT_PTR CFileDialog::DoModal()
{
    PromptRequest r;
    r.kind = m_bOpenFileDialog ? PromptKind::OpenFile : PromptKind::SaveFile;
    r.text = Utf8(m_ofn.lpstrTitle);
    r.options = m_ofn.Flags;
    r.fileName = Utf8(m_szFileName);
    r.defaultExt = Utf8(m_ofn.lpstrDefExt);
    r.filter = Utf8(m_strFilter);
    // The request has one field for both, so the initial folder counts only when no file name was
    // given.
    if (r.fileName.empty() && m_ofn.lpstrInitialDir) r.fileName = Utf8(m_ofn.lpstrInitialDir);
    r.owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    const std::optional<std::string> chosen = AskForPath(r);
    if (!chosen || chosen->empty()) return IDCANCEL;
    m_strPathName = CString(std::string_view(*chosen));
    std::strncpy(m_szFileName, m_strPathName, sizeof m_szFileName - 1);
    return IDOK;
}

CString CFileDialog::GetPathName() const { return m_strPathName; }

CString CFileDialog::GetFileName() const
{
    int slash = m_strPathName.ReverseFind('\\');
    return slash < 0 ? m_strPathName : m_strPathName.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    // The dot is sought in the file name alone, so one in a folder name does not count. "a.tar.gz"
    // gives "gz", and GetFileTitle gives "a.tar".
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    if (m_bPickFolders) return m_strPathName;
    int slash = m_strPathName.ReverseFind('\\');
    if (slash < 0) return CString();
    // For "C:\a.txt" the last backslash is at index 2 and three characters are kept, giving "C:\".
    // For "C:\Data\a.txt" it is at index 7, giving "C:\Data".
    return slash == 2 && m_strPathName.GetLength() > 2 && m_strPathName[1] == ':' ? m_strPathName.Left(3)
                                                                                 : m_strPathName.Left(slash);
}

IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

CFolderPickerDialog::CFolderPickerDialog(LPCSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd, DWORD, BOOL)
    : CFileDialog(TRUE, NULL, NULL, dwFlags, NULL, pParentWnd)
{
    // Makes GetFolderPath return the chosen path whole instead of cutting off its last part.
    m_bPickFolders = TRUE;
    if (lpszFolder) m_strInitialDir = lpszFolder;
}

CFolderPickerDialog::~CFolderPickerDialog() = default;

INT_PTR CFolderPickerDialog::DoModal()
{
    PromptRequest r;
    r.kind = PromptKind::FolderPicker;
    r.text = Utf8(m_ofn.lpstrTitle);
    r.options = m_ofn.Flags;
    r.fileName = Utf8(m_strInitialDir);
    r.owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    const std::optional<std::string> chosen = AskForPath(r);
    if (!chosen || chosen->empty()) return IDCANCEL;
    // Trailing backslashes are removed as in the folder browser. The temporary string behind the
    // view lives until the end of this statement, long enough for the CString to be built from it.
    m_strPathName = CString(std::string_view(ShellFolder(*chosen)));
    std::strncpy(m_szFileName, m_strPathName, sizeof m_szFileName - 1);
    return IDOK;
}
