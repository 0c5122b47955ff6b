// Windows, dialogs, controls, message maps, data exchange, the application object and the
// module states of the application framework, over Qt Widgets. A window handle (HWND) is the
// window's QWidget*; a framework object (CWnd) is attached to it while both live.
//
// All window calls belong on the user-interface thread (the thread of the host's
// QApplication). The framework never creates the QApplication: the host owns it.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "lx3d/mfc/win_ui.h"
#include "afx.h"

#define PASCAL

class CCmdTarget;
class CWnd;
class CDialog;
class CWinApp;
class CDataExchange;

namespace lx3d::mfc {
struct WindowAccess;
/** Entry of a message map: calls the handler of target with the message's parameters. */
using MessageThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);
}  // namespace lx3d::mfc

// ---------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------

/** Width and height in pixels. */
class CSize : public tagSIZE {
public:
    CSize() { cx = cy = 0; }
    CSize(int x, int y) { cx = x, cy = y; }
    CSize(SIZE s) { cx = s.cx, cy = s.cy; }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
};

/** A point in pixels. */
class CPoint : public tagPOINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int px, int py) { x = px, y = py; }
    CPoint(POINT p) { x = p.x, y = p.y; }
    void Offset(int dx, int dy) { x += dx, y += dy; }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    operator LPPOINT() { return this; }
};

/** A rectangle in pixels, right and bottom exclusive. */
class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    CRect(const RECT& r) { left = r.left, top = r.top, right = r.right, bottom = r.bottom; }
    CRect(POINT topLeft, SIZE size)
    {
        left = topLeft.x, top = topLeft.y, right = left + size.cx, bottom = top + size.cy;
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void DeflateRect(int dx, int dy) { left += dx, right -= dx, top += dy, bottom -= dy; }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    bool operator==(const RECT& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// ---------------------------------------------------------------------------------------
// Message maps: tables of (message, notification code, control id range, handler)
// ---------------------------------------------------------------------------------------

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   ///< WM_COMMAND, WM_NOTIFY or another message
    UINT nCode;      ///< control notification code (WM_COMMAND, WM_NOTIFY), else 0
    UINT nID;        ///< first control id (WM_COMMAND, WM_NOTIFY), else 0
    UINT nLastID;    ///< last control id of the range
    UINT_PTR nSig;   ///< unused; kept for the framework's layout
    lx3d::mfc::MessageThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

/** Record of a WM_NOTIFY dispatch: the thunk reads the NMHDR from lParam. */
namespace lx3d::mfc::thunk {
template <class T, auto F>
LRESULT Void(CCmdTarget* t, WPARAM, LPARAM, LRESULT*)
{
    (static_cast<T*>(t)->*F)();
    return 0;
}
template <class T, auto F>
LRESULT Range(CCmdTarget* t, WPARAM w, LPARAM, LRESULT*)
{
    (static_cast<T*>(t)->*F)(static_cast<UINT>(LOWORD(w)));
    return 0;
}
template <class T, auto F>
LRESULT Notify(CCmdTarget* t, WPARAM, LPARAM l, LRESULT* result)
{
    (static_cast<T*>(t)->*F)(reinterpret_cast<NMHDR*>(l), result);
    return 0;
}
template <class T, auto F>
LRESULT NotifyRange(CCmdTarget* t, WPARAM w, LPARAM l, LRESULT* result)
{
    (static_cast<T*>(t)->*F)(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), result);
    return 0;
}
template <class T, auto F>
LRESULT Message(CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*)
{
    return (static_cast<T*>(t)->*F)(w, l);
}
template <class T, auto F>
LRESULT ShowWindow(CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*)
{
    (static_cast<T*>(t)->*F)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
}
template <class T, auto F>
LRESULT Size(CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*)
{
    (static_cast<T*>(t)->*F)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
    return 0;
}
template <class T, auto F>
LRESULT Timer(CCmdTarget* t, WPARAM w, LPARAM, LRESULT*)
{
    (static_cast<T*>(t)->*F)(static_cast<UINT_PTR>(w));
    return 0;
}
}  // namespace lx3d::mfc::thunk

#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();   \
    const AFX_MSGMAP* GetMessageMap() const override;      \
                                                           \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                         \
    {                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                               \
        using TheBaseClass = baseClass;                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                   \
    {0, 0, 0, 0, 0, nullptr}};                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                     \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0u, (UINT)(WORD)(id), (UINT)(WORD)(id), 0, &::lx3d::mfc::thunk::Void<ThisClass, memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, 0u, (UINT)(WORD)(id), (UINT)(WORD)(idLast), 0, &::lx3d::mfc::thunk::Range<ThisClass, memberFxn>},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                    \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(id), 0, \
     &::lx3d::mfc::thunk::Void<ThisClass, memberFxn>},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                          \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(idLast), 0, \
     &::lx3d::mfc::thunk::Range<ThisClass, memberFxn>},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                           \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(id), 0, \
     &::lx3d::mfc::thunk::Notify<ThisClass, memberFxn>},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                 \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(idLast), 0, \
     &::lx3d::mfc::thunk::NotifyRange<ThisClass, memberFxn>},
#define ON_MESSAGE(message, memberFxn) \
    {(UINT)(message), 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::Message<ThisClass, memberFxn>},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)

#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::ShowWindow<ThisClass, &ThisClass::OnShowWindow>},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::Void<ThisClass, &ThisClass::OnClose>},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::Void<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_SIZE() \
    {WM_SIZE, 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::Size<ThisClass, &ThisClass::OnSize>},
#define ON_WM_TIMER() \
    {WM_TIMER, 0u, 0u, 0u, 0, &::lx3d::mfc::thunk::Timer<ThisClass, &ThisClass::OnTimer>},

/** Searches the message maps of target's class and its bases (most derived first) for the
 *  message and calls the first matching handler; false when none matches. For WM_COMMAND the
 *  code and id come from wParam, for WM_NOTIFY from the NMHDR at lParam. */
namespace lx3d::mfc {
bool DispatchToMessageMap(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result);
}

// ---------------------------------------------------------------------------------------
// Command targets and windows
// ---------------------------------------------------------------------------------------

/** An object with a message map. */
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    /** Routes a command (nCode: the notification code) with control id nID to this object's
     *  message map; TRUE when a handler ran. */
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    friend bool lx3d::mfc::DispatchToMessageMap(CCmdTarget*, UINT, WPARAM, LPARAM, LRESULT*);
};

/** A window: the framework object attached to a widget. Destroying the object destroys its
 *  window; a window destroyed by other means (its parent went) detaches from the object. */
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    HWND m_hWnd = NULL;

    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    /** The framework object of a window handle: its own object when one is attached, else a
     *  temporary one that lives as long as the window; NULL for NULL. */
    static CWnd* PASCAL FromHandle(HWND hWnd);
    /** The attached object of a window handle, NULL when none is attached. */
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    /** Attaches this object to an existing window that has no object yet. */
    BOOL Attach(HWND hWndNew);
    /** Detaches the window from this object without destroying it; the old handle. */
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd) { return Attach(hWnd); }
    /** Attaches this object to the child nID of pParent. */
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow() { return Detach(); }

    /** Creates a child window of a predefined or registered class at rect (pixels, parent
     *  client coordinates). */
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = NULL);
    /** Destroys the window and its children; the object stays. */
    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    /** Window rectangle in screen pixels. */
    void GetWindowRect(LPRECT lpRect) const;
    /** Client rectangle: (0, 0, width, height) in pixels. */
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    BOOL SetForegroundWindow();
    void BringWindowToTop();
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;

    /** Gives the keyboard focus to this window; the window that had it (temporary). */
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    /** The child with control id nID (direct children only), NULL when none. */
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;

    /** Window text in CP936 (a dialog's caption, a control's text, a combo box's edit field). */
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;

    /** Calls this window's procedure at once and returns its result. */
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /** Queues the message for this window's procedure; FALSE without a window. */
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /** Notifies the parent with WM_COMMAND (nCode, this window's id). */
    void NotifyParent(UINT nCode);

    /** Message box owned by this window; a NULL caption gives the application's name. */
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = NULL, UINT nType = MB_OK);

    /** Runs DoDataExchange: bSaveAndValidate TRUE reads the controls into the members, FALSE
     *  writes the members into the controls; FALSE when a value failed its check. */
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void DoDataExchange(CDataExchange* pDX);
    /** Called after the window has gone; the object may delete itself here. */
    virtual void PostNcDestroy();
    /** Default processing of the message being handled. */
    LRESULT Default();

    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

    friend struct lx3d::mfc::WindowAccess;
};

// ---------------------------------------------------------------------------------------
// Data exchange
// ---------------------------------------------------------------------------------------

/** State of one UpdateData run. */
class CDataExchange {
public:
    BOOL m_bSaveAndValidate;  ///< TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    /** Window handle of control nIDC (which must exist). */
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    /** Ends the exchange as failed; the focus goes to the last prepared control. */
    [[noreturn]] void Fail();
};

/** Binds rControl to the dialog's control nIDC (once). */
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
/** Exchanges the text of control nIDC with value. */
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
/** Exchanges the text of control nIDC with a number (fails on text that is no number). */
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
/** Exchanges the selected index of a combo box (-1: none). */
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/** Exchanges a combo box's text; writing selects the first entry starting with it. */
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
/** Exchanges the selected index of a list box (-1: none). */
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
/** Exchanges a check box's state (BST_*). */
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
/** Limits an edit's text to nChars bytes (fails on reading a longer text). */
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// ---------------------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------------------

/** A dialog built from a template of the current resource module. Created modeless with
 *  Create, or run modal with DoModal. OK and Cancel end it; a modeless dialog is hidden,
 *  not destroyed. Enter reaches the default button, Esc and the close box Cancel. */
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    /** Creates the modeless window from template nIDTemplate with pParentWnd as parent
     *  (owner for a pop-up; NULL: no owner); OnInitDialog runs before it returns. FALSE
     *  (with a diagnostic on stderr) when the current resource module lacks the template. */
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    /** Runs the dialog modal; the EndDialog result, -1 when it could not be created. */
    virtual INT_PTR DoModal();
    /** First code run with the window and its controls: binds and fills the controls
     *  (UpdateData(FALSE)); TRUE lets the framework focus the first control. */
    virtual BOOL OnInitDialog();
    /** Reads the controls (UpdateData(TRUE)) and ends the dialog with IDOK. */
    virtual void OnOK();
    /** Ends the dialog with IDCANCEL. */
    virtual void OnCancel();
    /** Ends a modal run with nResult; hides a modeless dialog. */
    void EndDialog(int nResult);
    /** Control id of the default push button (the template's BS_DEFPUSHBUTTON, else IDOK). */
    DWORD GetDefID() const;
    void SetDefID(UINT nID);
    /** Moves the focus to the next / previous control that accepts it. */
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    /** Converts a dialog-unit rectangle to pixels through the dialog font's base units. */
    void MapDialogRect(LPRECT lpRect) const;

protected:
    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = NULL;
    CWnd* m_pParentWnd = NULL;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

    friend struct lx3d::mfc::WindowAccess;

private:
    UINT m_nIDTemplate = 0;
    int m_nModalResult = -1;
    void* m_pModalLoop = NULL;
    BOOL CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, bool modal);
};

// ---------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------

/** Static text, frame or icon. */
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xffff);
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};

/** Push button, check box, radio button or group box. */
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    /** Shows hIcon on the button (at the icon's size); the previous icon. */
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    UINT GetButtonStyle() const;
    /** Sets the button style (BS_DEFPUSHBUTTON makes it the default button). */
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    /** Clicks the button as the user would. */
    void Click();
};

/** Single-line edit control. */
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    /** Selects bytes [nStartChar, nEndChar) of the CP936 text; -1 as end: to the end. */
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(int nChars = 0);
    void Clear();
    int GetLineCount() const;
};

/** Combo box: drop-down (edit field and list), drop-down list or simple. Notifies its
 *  parent of user actions only: selection change, edit change, focus gained and lost. */
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const;
    /** Index of the selected list entry, CB_ERR when none. */
    int GetCurSel() const;
    /** Selects entry nSelect and shows it in the edit field; -1 clears the selection and the
     *  edit field. CB_ERR (and no selection) for an index out of range. */
    int SetCurSel(int nSelect);
    /** Appends an entry; its index. */
    int AddString(LPCSTR lpszString);
    /** Inserts before nIndex (-1: at the end); the index, CB_ERR out of range. */
    int InsertString(int nIndex, LPCSTR lpszString);
    /** Deletes an entry; the number left, CB_ERR out of range. */
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    /** First entry from nStartAfter+1 whose text starts with lpszString (ASCII case ignored). */
    int FindString(int nStartAfter, LPCSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL SetEditSel(int nStartChar, int nEndChar);
    BOOL LimitText(int nMaxChars);
};

/** Single-selection list box. */
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const;
    int GetCurSel() const;
    /** Selects entry nSelect (-1: none); LB_ERR out of range. */
    int SetCurSel(int nSelect);
    int AddString(LPCSTR lpszItem);
    int InsertString(int nIndex, LPCSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int FindString(int nStartAfter, LPCSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszItem);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
};

// ---------------------------------------------------------------------------------------
// Application object and module states
// ---------------------------------------------------------------------------------------

/** What the framework knows of one module: its handle, its current resource module and its
 *  application object. */
struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    CWinApp* m_pCurrentWinApp;
    LPCSTR m_lpszCurrentAppName;
    BOOL m_bDLL;
};

/** The module's application object. One static object per module; its start-up
 *  (InitInstance) runs when the module is loaded, once its resources are registered (else at
 *  the module's first use of the framework: its state, its application, a dialog of its
 *  resources). It never creates a QApplication: the host owns it. */
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    HINSTANCE m_hInstance = NULL;   ///< the module holding this object
    LPCSTR m_pszAppName = NULL;     ///< caption of the module's message boxes
    LPCSTR m_pszExeName = NULL;     ///< module file name without folder, "lib" and extension
    CWnd* m_pMainWnd = NULL;

    /** Start-up of the module; FALSE reports a failed start. */
    virtual BOOL InitInstance();
    /** Shut-down of the module; runs when the module is unloaded. */
    virtual int ExitInstance();
    /** Icon nIDResource of the current resource module at the system icon size. */
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    /** The message box of AfxMessageBox. */
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

private:
    void* d_;
};

/** Switches the calling thread to another module's state for the scope (AFX_MANAGE_STATE). */
struct AFX_MAINTAIN_STATE2 {
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MODULE_STATE* m_pPrevModuleState;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);

namespace lx3d::mfc {
/** State of the module that holds address (created on first use). */
AFX_MODULE_STATE* ModuleStateOfAddress(const void* address);
}  // namespace lx3d::mfc

// Each module gets its own copy of this anchor, so its address tells the calling module.
[[maybe_unused]] static const char lx3d_mfc_module_anchor_ = 0;
#define AfxGetStaticModuleState() (::lx3d::mfc::ModuleStateOfAddress(&lx3d_mfc_module_anchor_))

/** State of the module the calling thread works for (the host's until switched). */
AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
/** State of the host executable. */
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();
/** Application object of the current module state (NULL when it has none). */
CWinApp* AFXAPI AfxGetApp();
/** Main window of the current application object, NULL when none. */
CWnd* AFXAPI AfxGetMainWnd();
LPCSTR AFXAPI AfxGetAppName();
/** Module of the current module state. */
HINSTANCE AFXAPI AfxGetInstanceHandle();
/** The current resource module: templates and icons are looked up in it alone. */
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
/** The module that holds the resource (the current resource module or NULL). */
HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
/** Message box with the application's name as caption (an icon added as the framework
 *  does: exclamation for OK boxes, question for yes/no boxes). */
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
