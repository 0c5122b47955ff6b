// CWnd: binding framework objects to widgets, message sending, and the Win32 window calls.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "internal.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace lx3d::mfc {
namespace {

// One per widget that has a framework object; dies with the widget (it is its child).
class Binding : public QObject {
public:
    Binding(QWidget* widget, CWnd* wnd, bool temporary)
        : QObject(widget), widget_(widget), wnd_(wnd), temporary_(temporary)
    {
        setObjectName(QStringLiteral("lx3dBinding"));
    }
    ~Binding() override;

    CWnd* wnd() const { return wnd_; }
    bool temporary() const { return temporary_; }
    // Another object takes the widget; a temporary one stays allocated until the widget dies,
    // since its holder may still use it.
    void Replace(CWnd* wnd, bool temporary)
    {
        if (wnd_ && temporary_) {
            wnd_->m_hWnd = NULL;
            retired_.push_back(wnd_);
        }
        wnd_ = wnd;
        temporary_ = temporary;
    }
    // The widget stays; this object lets go of it.
    void Release() { wnd_ = nullptr; }

private:
    QWidget* widget_;
    CWnd* wnd_;
    bool temporary_;
    std::vector<CWnd*> retired_;
};

std::unordered_map<QWidget*, Binding*>& Bindings()
{
    static auto* map = new std::unordered_map<QWidget*, Binding*>();
    return *map;
}

Binding* BindingOf(QWidget* widget)
{
    auto it = Bindings().find(widget);
    return it == Bindings().end() ? nullptr : it->second;
}

Binding::~Binding()
{
    auto it = Bindings().find(widget_);
    if (it != Bindings().end() && it->second == this) Bindings().erase(it);
    for (CWnd* w : retired_) delete w;
    if (CWnd* w = wnd_) {
        wnd_ = nullptr;
        w->m_hWnd = NULL;
        if (temporary_)
            delete w;
        else
            WindowAccess::PostNcDestroy(w);
    }
}

// When this library is unloaded before the widgets it bound (a host that only loaded it with
// a plug-in), no object of its classes may stay behind in them for Qt to call later.
struct UnbindAtUnload {
    ~UnbindAtUnload()
    {
        if (!QCoreApplication::instance()) return;
        std::vector<Binding*> left;
        for (auto& entry : Bindings()) left.push_back(entry.second);
        for (Binding* b : left) {
            if (!b->temporary()) b->Release();  // the object belongs to a module that may be gone
            delete b;
        }
    }
} unbindAtUnload;

std::vector<QPointer<QWidget>>& Zombies()
{
    static auto* list = new std::vector<QPointer<QWidget>>();
    return *list;
}

struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_message;

// Detaches every framework object of the tree: the window is gone for them.
void DetachTree(QWidget* widget)
{
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) DetachTree(child);
    if (Binding* b = BindingOf(widget)) {
        CWnd* w = b->wnd();
        bool temporary = b->temporary();
        b->Release();
        if (w) {
            w->m_hWnd = NULL;
            if (temporary)
                delete w;
            else
                WindowAccess::PostNcDestroy(w);
        }
    }
}

void SendDestroyTree(QWidget* widget)
{
    if (BindingOf(widget) && BindingOf(widget)->wnd()) ::SendMessageA(HandleOf(widget), WM_DESTROY, 0, 0);
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) SendDestroyTree(child);
}

bool IsTopLevel(const QWidget* w) { return w->isWindow(); }

QRect FrameRect(const QWidget* w)
{
    if (IsTopLevel(w)) return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

}  // namespace

void BindWindow(CWnd* wnd, QWidget* widget, bool temporary)
{
    if (Binding* b = BindingOf(widget)) {
        b->Replace(wnd, temporary);
    } else {
        Bindings()[widget] = new Binding(widget, wnd, temporary);
    }
    wnd->m_hWnd = HandleOf(widget);
}

void UnbindWindow(CWnd* wnd)
{
    if (!wnd->m_hWnd) return;
    if (Binding* b = BindingOf(WidgetOf(wnd->m_hWnd)))
        if (b->wnd() == wnd) {
            b->Release();
            Bindings().erase(WidgetOf(wnd->m_hWnd));
            b->deleteLater();
        }
    wnd->m_hWnd = NULL;
}

void DestroyWidgetSoon(QWidget* widget)
{
    widget->hide();
    widget->setProperty(kControlIdProperty, QVariant());
    widget->setObjectName(QStringLiteral("lx3dDestroyed"));
    Zombies().emplace_back(widget);
    widget->deleteLater();
}

void FlushDestroyedWindows()
{
    std::vector<QPointer<QWidget>> list;
    list.swap(Zombies());
    for (QPointer<QWidget>& w : list) delete w.data();
}

int ControlIdOf(const QWidget* widget)
{
    QVariant v = widget ? widget->property(kControlIdProperty) : QVariant();
    return v.isValid() ? v.toInt() : 0;
}

void SetControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

QWidget* FindControl(QWidget* root, int id)
{
    if (!root) return nullptr;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (ControlIdOf(w) == id && w->objectName() != QLatin1String("lx3dDestroyed")) return w;
    return nullptr;
}

}  // namespace lx3d::mfc

using namespace lx3d::mfc;

namespace {
// A temporary object of the control's own class, so that casting it to that class is sound.
CWnd* NewTemporaryObject(QWidget* w)
{
    if (qobject_cast<QComboBox*>(w)) return new CComboBox;
    if (qobject_cast<QLineEdit*>(w)) return new CEdit;
    if (qobject_cast<QListWidget*>(w)) return new CListBox;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) return new CButton;
    if (qobject_cast<QLabel*>(w) || w->metaObject() == &QFrame::staticMetaObject) return new CStatic;
    return new CWnd;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// CWnd
// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd) {
        QWidget* w = WidgetOf(m_hWnd);
        Binding* b = BindingOf(w);
        if (b && b->wnd() == this) {
            // The object goes first: its window goes with it, without calling back into it.
            b->Release();
            m_hWnd = NULL;
            SendDestroyTree(w);
            DetachTree(w);
            DestroyWidgetSoon(w);
        }
        m_hWnd = NULL;
    }
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return NULL;
    QWidget* w = WidgetOf(hWnd);
    if (Binding* b = BindingOf(w))
        if (b->wnd()) return b->wnd();
    CWnd* temp = NewTemporaryObject(w);
    BindWindow(temp, w, true);
    return temp;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd) return NULL;
    Binding* b = BindingOf(WidgetOf(hWnd));
    return b && !b->temporary() ? b->wnd() : NULL;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd) return FALSE;
    if (FromHandlePermanent(hWndNew)) return FALSE;
    BindWindow(this, WidgetOf(hWndNew), false);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    UnbindWindow(this);
    return h;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent || !pParent->m_hWnd) return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h ? Attach(h) : FALSE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd || !lpszClassName) return FALSE;
    DialogItemTemplate item{lpszClassName, static_cast<int>(nID), "", dwStyle, 0, 0, 0, 0, 0};
    QWidget* parent = WidgetOf(pParentWnd->m_hWnd);
    QWidget* w = CreateControlWidget(parent, item, QSize(4, 8));
    if (!w) return FALSE;
    if (lpszWindowName) SetWidgetText(w, FromAnsi(lpszWindowName));
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    BindWindow(this, w, false);
    w->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* p) const { return ::GetWindowPlacement(m_hWnd, p); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* p) { return ::SetWindowPlacement(m_hWnd, p); }
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return;
    QWidget* owner = pAlternateOwner ? WidgetOf(pAlternateOwner->m_hWnd) : w->parentWidget();
    QRect area = owner ? FrameRect(owner) : (w->screen() ? w->screen()->availableGeometry() : QRect());
    QRect frame = FrameRect(w);
    w->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::BringWindowToTop()
{
    if (QWidget* w = WidgetOf(m_hWnd)) w->raise();
}
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
DWORD CWnd::GetStyle() const
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return 0;
    DWORD style = w->property("lx3dStyle").toUInt();
    style = w->isHidden() ? (style & ~WS_VISIBLE) : (style | WS_VISIBLE);
    style = w->isEnabled() ? (style & ~WS_DISABLED) : (style | WS_DISABLED);
    return style;
}
DWORD CWnd::GetExStyle() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w ? w->property("lx3dExStyle").toUInt() : 0;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return 0;
    int old = ControlIdOf(w);
    SetControlId(w, nID);
    return old;
}
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w ? FromHandle(HandleOf(w->window())) : NULL;
}

void CWnd::SetWindowText(LPCSTR s) { ::SetWindowTextA(m_hWnd, s); }
int CWnd::GetWindowText(LPSTR buf, int n) const { return ::GetWindowTextA(m_hWnd, buf, n); }
void CWnd::GetWindowText(CString& s) const
{
    QWidget* w = WidgetOf(m_hWnd);
    s = w ? CString(std::string_view(ToAnsi(WidgetTextOf(w)))) : CString();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
void CWnd::SetDlgItemText(int nID, LPCSTR s) { ::SetWindowTextA(::GetDlgItem(m_hWnd, nID), s); }
int CWnd::GetDlgItemText(int nID, CString& s) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    s = h ? CString(std::string_view(ToAnsi(WidgetTextOf(WidgetOf(h))))) : CString();
    return s.GetLength();
}
int CWnd::GetDlgItemText(int nID, LPSTR buf, int n) const
{
    return ::GetWindowTextA(::GetDlgItem(m_hWnd, nID), buf, n);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
void CWnd::NotifyParent(UINT nCode)
{
    if (QWidget* w = WidgetOf(m_hWnd)) lx3d::mfc::NotifyParent(w, nCode);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, pResult);
    return DispatchToMessageMap(this, message, wParam, lParam, pResult) ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DispatchToMessageMap(this, WM_NOTIFY, wParam, lParam, pResult) ? TRUE : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return 0;
    switch (message) {
    case WM_SETTEXT:
        SetWidgetText(w, FromAnsi(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""));
        return TRUE;
    case WM_GETTEXT: {
        std::string text = ToAnsi(WidgetTextOf(w));
        int max = static_cast<int>(wParam);
        LPSTR buf = reinterpret_cast<LPSTR>(lParam);
        if (!buf || max <= 0) return 0;
        int n = std::min<int>(static_cast<int>(text.size()), max - 1);
        std::memcpy(buf, text.data(), static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ToAnsi(WidgetTextOf(w)).size());
    case WM_CLOSE: DestroyWindow(); return 0;
    default: return 0;
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}
void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default()
{
    return DefWindowProc(t_message.message, t_message.wParam, t_message.lParam);
}

void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

// ---------------------------------------------------------------------------------------
// Win32 window calls
// ---------------------------------------------------------------------------------------

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd) return 0;
    CWnd* wnd = CWnd::FromHandle(hWnd);
    CurrentMessage saved = t_message;
    t_message = {Msg, wParam, lParam};
    LRESULT r = WindowAccess::WindowProc(wnd, Msg, wParam, lParam);
    t_message = saved;
    return r;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !QCoreApplication::instance()) return FALSE;
    QPointer<QWidget> guard(w);
    QMetaObject::invokeMethod(
        w,
        [guard, Msg, wParam, lParam] {
            if (guard && guard->objectName() != QLatin1String("lx3dDestroyed"))
                ::SendMessageA(HandleOf(guard.data()), Msg, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    if (!hWnd || !QApplication::instance()) return FALSE;
    QWidget* w = WidgetOf(hWnd);
    return QApplication::allWidgets().contains(w) && w->objectName() != QLatin1String("lx3dDestroyed");
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    return w && w->isEnabled();
}

BOOL WINAPI IsIconic(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    return w && w->window()->isMinimized();
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    SendDestroyTree(w);
    DetachTree(w);
    DestroyWidgetSoon(w);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    QWidget* dlg = WidgetOf(hDlg);
    if (!dlg) return NULL;
    const QList<QWidget*> children = dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : children)
        if (ControlIdOf(c) == nIDDlgItem && c->property(kControlIdProperty).isValid()) return HandleOf(c);
    return NULL;
}

int WINAPI GetDlgCtrlID(HWND hWnd) { return ControlIdOf(WidgetOf(hWnd)); }

HWND WINAPI GetParent(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    return w ? HandleOf(w->parentWidget()) : NULL;
}

HWND WINAPI GetFocus(void) { return HandleOf(QApplication::focusWidget()); }
HWND WINAPI GetActiveWindow(void) { return HandleOf(QApplication::activeWindow()); }

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!hWnd) return FALSE;
    ::SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString));
    return TRUE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!hWnd) {
        if (lpString && nMaxCount > 0) lpString[0] = 0;
        return 0;
    }
    return static_cast<int>(::SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                           reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    return hWnd ? static_cast<int>(::SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    bool wasVisible = !w->isHidden();
    bool show = nCmdShow != SW_HIDE;
    if (show != wasVisible) ::SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        w->show();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        w->show();
        if (w->isWindow()) {
            w->raise();
            w->activateWindow();
        }
        break;
    }
    return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    return w && w->isVisible();
}

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND previous = ::GetFocus();
    QWidget* w = WidgetOf(hWnd);
    if (!w) return previous;
    if (w->window() != QApplication::activeWindow()) w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    return previous;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT r)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !r) return FALSE;
    QRect g = FrameRect(w);
    *r = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT r)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !r) return FALSE;
    *r = {0, 0, w->width(), w->height()};
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    if (w->isWindow()) {
        QRect frame = w->frameGeometry(), client = w->geometry();
        int cw = std::max(0, nWidth - (frame.width() - client.width()));
        int ch = std::max(0, nHeight - (frame.height() - client.height()));
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(cw, ch);
        else
            w->resize(cw, ch);
        w->move(X, Y);
    } else {
        if (w->minimumSize() == w->maximumSize() && w->minimumSize() != QSize(0, 0))
            w->setFixedSize(nWidth, nHeight);
        w->setGeometry(X, Y, nWidth, nHeight);
    }
    if (bRepaint) w->update();
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    RECT r;
    ::GetWindowRect(hWnd, &r);
    if (!w->isWindow() && w->parentWidget()) {
        QPoint p = w->pos();
        r = {p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
    }
    int x = (uFlags & SWP_NOMOVE) ? r.left : X;
    int y = (uFlags & SWP_NOMOVE) ? r.top : Y;
    int width = (uFlags & SWP_NOSIZE) ? r.right - r.left : cx;
    int height = (uFlags & SWP_NOSIZE) ? r.bottom - r.top : cy;
    if (!(uFlags & SWP_NOMOVE) || !(uFlags & SWP_NOSIZE))
        ::MoveWindow(hWnd, x, y, width, height, !(uFlags & SWP_NOREDRAW));
    if (!(uFlags & SWP_NOZORDER)) {
        if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST)
            w->raise();
        else if (hWndInsertAfter == HWND_BOTTOM)
            w->lower();
        else if (QWidget* after = WidgetOf(hWndInsertAfter))
            w->stackUnder(after);
    }
    if (uFlags & SWP_SHOWWINDOW) ::ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (uFlags & SWP_HIDEWINDOW) ::ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT p)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !p) return FALSE;
    QPoint g = w->mapToGlobal(QPoint(p->x, p->y));
    p->x = g.x(), p->y = g.y();
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT p)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !p) return FALSE;
    QPoint c = w->mapFromGlobal(QPoint(p->x, p->y));
    p->x = c.x(), p->y = c.y();
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    bool wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

int WINAPI GetSystemMetrics(int nIndex)
{
    QScreen* s = QGuiApplication::primaryScreen();
    switch (nIndex) {
    case SM_CXSCREEN: return s ? s->geometry().width() : 0;
    case SM_CYSCREEN: return s ? s->geometry().height() : 0;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* p)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !p) return FALSE;
    QWidget* top = w->window();
    p->flags = 0;
    p->showCmd = top->isMinimized() ? SW_SHOWMINIMIZED
                 : top->isMaximized() ? SW_SHOWMAXIMIZED
                 : top->isHidden()    ? SW_HIDE
                                      : SW_SHOWNORMAL;
    p->ptMinPosition = {-1, -1};
    p->ptMaxPosition = {-1, -1};
    QRect n = top->normalGeometry().isValid() ? top->normalGeometry() : top->geometry();
    p->rcNormalPosition = {n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* p)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w || !p) return FALSE;
    const RECT& r = p->rcNormalPosition;
    if (r.right > r.left && r.bottom > r.top && !w->isMinimized() && !w->isMaximized())
        w->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ::ShowWindow(hWnd, static_cast<int>(p->showCmd));
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    w->update();
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    w->repaint();
    return TRUE;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

}  // extern "C"
