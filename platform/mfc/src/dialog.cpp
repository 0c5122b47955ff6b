// CDialog: dialogs built from templates of the current resource module, placed in dialog
// units through the dialog font's base units, with the platform's keyboard rules.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "internal.h"

#include "lx3d/cp936.h"

#include <algorithm>
#include <cstdio>

#include <vector>

namespace lx3d::mfc {

// The widget of a dialog window.
class DialogWidget : public QWidget {
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags, bool child) : QWidget(parent, flags), child_(child)
    {
        setObjectName(QStringLiteral("lx3dDialog"));
        // Registered from construction, so the list also holds dialogs not yet shown;
        // ForemostDialog checks visibility itself.
        RecentDialogs().push_back(this);
    }
    ~DialogWidget() override
    {
        auto& list = RecentDialogs();
        // Without this, ForemostDialog would follow a pointer to a deleted widget.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    bool child() const { return child_; }
    QSize baseUnits;
    UINT defId = IDOK;

    static std::vector<DialogWidget*>& RecentDialogs()
    {
        // Allocated once and never freed, so a dialog destroyed during program exit still finds a
        // live list to remove itself from.
        static auto* list = new std::vector<DialogWidget*>();
        return *list;
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The close box: the dialog's procedure decides (WM_CLOSE, by default Cancel).
        e->ignore();
        if (CWnd::FromHandlePermanent(HandleOf(this))) ::SendMessageA(HandleOf(this), WM_CLOSE, 0, 0);
    }

    void showEvent(QShowEvent* e) override
    {
        auto& list = RecentDialogs();
        // Moves the dialog to the end, which keeps the list ordered by last showing, the newest at
        // the back.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.push_back(this);
        QWidget::showEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        // An embedded dialog leaves its keys to Qt's base handling, which passes them on to the
        // parent, so the outer dialog decides about Enter and Escape. The keypad modifier is let
        // through because the Enter key of the number pad carries it.
        if (child_ || !(e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier)) {
            QWidget::keyPressEvent(e);
            return;
        }
        HWND self = HandleOf(this);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            // A focused push button takes Enter itself; otherwise the default button.
            if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && isAncestorOf(b)) {
                // A disabled button still uses up the key, so Enter does not fall through to the
                // default button.
                if (b->isEnabled()) b->click();
                return;
            }
            // Asked by message rather than read from defId, so the window's own message handling
            // can answer. The id is in the low word, as GetDefID packs it; 0 stands for no answer
            // and falls back to IDOK.
            UINT id = LOWORD(::SendMessageA(self, DM_GETDEFID, 0, 0));
            if (id == 0) id = IDOK;
            QWidget* button = FindControl(this, static_cast<int>(id));
            // A disabled default button blocks Enter. If no control has the id, the command is
            // still sent, with a zero lParam, so OnOK runs in a dialog without an OK button.
            if (button && !button->isEnabled()) return;
            ::SendMessageA(self, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            // The button is looked up only to fill lParam; Escape sends the command even where the
            // template has no Cancel button.
            QWidget* button = FindControl(this, IDCANCEL);
            ::SendMessageA(self, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    bool child_;
};

namespace {

const QStringList& CjkFallbacks()
{
    static const QStringList list = {QStringLiteral("SimSun"),
                                     QStringLiteral("NSimSun"),
                                     QStringLiteral("WenQuanYi Micro Hei"),
                                     QStringLiteral("WenQuanYi Zen Hei"),
                                     QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("Noto Sans SC"),
                                     QStringLiteral("Droid Sans Fallback"),
                                     QStringLiteral("AR PL UMing CN")};
    return list;
}

DialogWidget* DialogWidgetOf(HWND h) { return dynamic_cast<DialogWidget*>(WidgetOf(h)); }

}  // namespace

// Puts the requested face first and then the installed CJK families in the order of the list, so
// Chinese text finds glyphs when the face has none. A missing face becomes "MS Shell Dlg", and a
// size of zero or less becomes 9 points.
QFont DialogFont(const char* faceUtf8, int pointSize)
{
    QString face = QString::fromUtf8(faceUtf8 && *faceUtf8 ? faceUtf8 : "MS Shell Dlg");
    QStringList families{face};
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : CjkFallbacks())
        if (installed.contains(f, Qt::CaseInsensitive)) families << f;
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics fm(font);
    int cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Average width of the 52 letters, rounded to the nearest pixel: dividing by 26 gives twice
    // the average, then adding 1 and halving rounds it. A total of 338 gives 13, then 14 / 2 = 7.
    // The height is that of a full font line.
    return QSize((cx / 26 + 1) / 2, fm.height());
}

// Prefers the active window if it is a visible dialog, then the visible one shown last, found by
// walking the list from the back. Embedded dialogs are passed over in that walk. Returns nullptr
// when no dialog is visible.
QWidget* ForemostDialog()
{
    if (QWidget* active = QApplication::activeWindow())
        if (auto* d = dynamic_cast<DialogWidget*>(active); d && d->isVisible()) return d;
    const auto& list = DialogWidget::RecentDialogs();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->child() && (*it)->isVisible()) return *it;
    return nullptr;
}

namespace {

QRect MapRect(QSize base, int x, int y, int cx, int cy)
{
    int l = MulDiv(x, base.width(), 4), t = MulDiv(y, base.height(), 8);
    // The far edges are mapped rather than the sizes, so neighbours meet without gaps. With a base
    // width of 7, x = 3 and cx = 3 give left 5 and right 11, and a control starting at 6 also
    // begins at 11. Mapping the width alone would give 5 and end one pixel short.
    int r = MulDiv(x + cx, base.width(), 4), b = MulDiv(y + cy, base.height(), 8);
    return QRect(l, t, r - l, b - t);
}

bool IsComboBox(const DialogItemTemplate& item) { return lx3d::AsciiEqualsNoCase(item.windowClass, kComboBoxClass); }
bool IsGroupBox(const DialogItemTemplate& item)
{
    // The button type is a number in the low style bits, not a set of flags, so it has to be
    // masked out and compared as a whole.
    return lx3d::AsciiEqualsNoCase(item.windowClass, kButtonClass) && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Builds the dialog's widget and its controls; nullptr (with a diagnostic) on failure.
DialogWidget* BuildDialog(const DialogTemplate& t, QWidget* parent)
{
    bool child = (t.style & WS_CHILD) != 0;
    Qt::WindowFlags flags = Qt::Widget;
    if (!child) {
        // CustomizeWindowHint turns off Qt's default title bar and buttons, so only the parts
        // named by the template's style bits appear.
        flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (t.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
        if (t.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (t.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (t.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    }
    auto* dlg = new DialogWidget(parent, flags, child);
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    dlg->setProperty("lx3dStyle", static_cast<uint>(t.style));
    dlg->setProperty("lx3dExStyle", static_cast<uint>(t.exStyle));
    dlg->setProperty("lx3dTemplate", t.id);
    QFont font = DialogFont(t.fontFace, t.pointSize);
    dlg->setFont(font);
    // Taken from the dialog's own font and stored, because the item positions below and later
    // MapDialogRect calls must scale by the same units.
    dlg->baseUnits = DialogBaseUnits(font);
    if (t.caption) dlg->setWindowTitle(QString::fromUtf8(t.caption));
    QRect client = MapRect(dlg->baseUnits, t.x, t.y, t.cx, t.cy);
    // A pop-up without a sizing frame gets a fixed size. An embedded dialog stays resizable so
    // that its parent can fit it.
    if (child || (t.style & WS_THICKFRAME))
        dlg->resize(client.size());
    else
        dlg->setFixedSize(client.size());
    if (child) {
        dlg->move(client.topLeft());
    } else {
        // A pop-up's template position counts from its owner's client area.
        QPoint origin = parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        dlg->move(origin + client.topLeft());
    }

    // Group boxes are collected and lowered after all controls exist. Going backwards puts the
    // first one lowest, so they keep their template order among themselves.
    std::vector<QWidget*> groups;
    for (size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        QWidget* w = CreateControlWidget(dlg, item, dlg->baseUnits);
        if (!w) {
            Diagnostic("dialog template " + std::to_string(t.id) + " cannot be built");
            // Deleting the dialog widget also deletes the controls already parented to it.
            delete dlg;
            return nullptr;
        }
        QRect r = MapRect(dlg->baseUnits, item.x, item.y, item.cx, item.cy);
        if (IsComboBox(item)) {
            // The template's height is that of the dropped-down list; the closed box is as
            // high as its font needs.
            r.setHeight(std::min(r.height(), w->sizeHint().height()));
        }
        w->setGeometry(r);
        if (IsGroupBox(item)) groups.push_back(w);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && lx3d::AsciiEqualsNoCase(item.windowClass, kButtonClass)) {
            // If several items carry the default style, the last one sets the id. It replaces the
            // initial IDOK.
            dlg->defId = static_cast<UINT>(item.id);
            if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault(true);
        }
        // Set explicitly for each control: a child hidden this way stays hidden when the dialog is
        // shown later.
        w->setVisible((item.style & WS_VISIBLE) != 0);
    }
    // Group boxes frame the controls over them and never cover them.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->lower();
    return dlg;
}

void FocusFirstControl(QWidget* dlg)
{
    const QList<QWidget*> children = dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Runs before the dialog is shown, when isVisible would be false for every child. isHidden
    // reports only those hidden on their own account. If no child qualifies, the focus stays where
    // it is.
    for (QWidget* c : children)
        if (c->focusPolicy() & Qt::TabFocus && c->isEnabled() && !c->isHidden()) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
}

}  // namespace
}  // namespace lx3d::mfc

using namespace lx3d::mfc;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
}
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    // Only a numeric name can be taken over as the template id. DoModal builds from that id, not
    // from the name.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}
CDialog::~CDialog()
{
    if (m_pModalLoop) static_cast<QEventLoop*>(m_pModalLoop)->exit(IDCANCEL);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return CreateFromTemplate(nIDTemplate, pParentWnd, false);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (!IS_INTRESOURCE(lpszTemplateName)) {
        Diagnostic("dialog templates are found by number only");
        return FALSE;
    }
    return Create(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), pParentWnd);
}

// Common path of Create and DoModal: finds the template, builds the widget, binds it to this
// object and runs OnInitDialog. Returns FALSE if a window already exists, if any of these steps
// fails, or if OnInitDialog destroys the window.
BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, bool modal)
{
    if (m_hWnd) return FALSE;
    if (!QApplication::instance()) {
        Diagnostic("no QApplication: the host creates it before any window");
        return FALSE;
    }
    HINSTANCE module = AfxGetResourceHandle();
    StartModuleOf(module);
    const DialogTemplate* t = FindDialogTemplate(module, nIDTemplate);
    if (!t) {
        char text[160];
        std::snprintf(text, sizeof text, "dialog template %u is not in the current resource module %p",
                      nIDTemplate, static_cast<void*>(module));
        Diagnostic(text);
        return FALSE;
    }
    m_nIDTemplate = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    // A parent passed in replaces the stored one; a null argument keeps the one given to the
    // constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    QWidget* parent = m_pParentWnd ? WidgetOf(m_pParentWnd->m_hWnd) : nullptr;
    DialogWidget* dlg = BuildDialog(*t, parent);
    if (!dlg) return FALSE;
    if (modal) dlg->setWindowModality(Qt::ApplicationModal);
    // Binding comes before OnInitDialog because UpdateData there gives up while m_hWnd is empty.
    BindWindow(this, dlg, false);
    // OnInitDialog is free to destroy the window. The guard becomes null if the widget is deleted,
    // and together with m_hWnd it keeps the lines below from using a dead dialog.
    QPointer<DialogWidget> guard(dlg);
    BOOL focus = WindowAccess::OnInitDialog(this);
    if (!guard || !m_hWnd) return FALSE;
    // OnInitDialog returns FALSE when it has set the focus itself; the first control must not take
    // it away then.
    if (focus) FocusFirstControl(dlg);
    if (t->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    // -1 marks a dialog that has not been ended yet. EndDialog overwrites it, which is how an end
    // during OnInitDialog is noticed.
    m_nModalResult = -1;
    if (!CreateFromTemplate(m_nIDTemplate, m_pParentWnd, true)) return -1;
    if (m_nModalResult == -1) ShowWindow(SW_SHOW);
    QEventLoop loop;
    m_pModalLoop = &loop;
    int result = m_nModalResult;
    // Blocks here, still handling events, until EndDialog calls exit with the result. If the
    // dialog was already ended in OnInitDialog, the loop is skipped, since that EndDialog had no
    // loop to stop.
    if (result == -1) result = loop.exec(QEventLoop::DialogExec);
    // The loop lives on this stack frame, so the pointer is cleared before the function returns; a
    // later EndDialog would otherwise use it.
    m_pModalLoop = NULL;
    // EndDialog only hides the window; it is destroyed here, after the loop has returned.
    if (m_hWnd) DestroyWindow();
    return result;
}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members and binds the DDX_Control objects. An override that uses
    // them must call this version first.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // If the exchange fails, the dialog stays open, with the focus on the control that Fail
    // picked.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Works with or without a modal loop: it stores the result, hides the window and stops the loop if
// there is one. A modeless dialog is therefore only hidden, and its owner still has to destroy it.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_hWnd) ShowWindow(SW_HIDE);
    if (m_pModalLoop) static_cast<QEventLoop*>(m_pModalLoop)->exit(nResult);
}

DWORD CDialog::GetDefID() const
{
    auto* d = DialogWidgetOf(m_hWnd);
    // The low word is the id and the high word the DC_HASDEFID mark. A window that is not a dialog
    // of this kind gives 0, which the Enter handling reads as no default.
    return d ? MAKELONG(d->defId, DC_HASDEFID) : 0;
}

void CDialog::SetDefID(UINT nID)
{
    auto* d = DialogWidgetOf(m_hWnd);
    if (!d) return;
    // The old button must lose its mark before defId changes, since that id is the only way to
    // find it. The new id is kept even if no push button has it.
    if (auto* old = qobject_cast<QPushButton*>(FindControl(d, static_cast<int>(d->defId)))) old->setDefault(false);
    d->defId = nID;
    if (auto* b = qobject_cast<QPushButton*>(FindControl(d, static_cast<int>(nID)))) b->setDefault(true);
}

void CDialog::NextDlgCtrl() const
{
    if (QWidget* f = QApplication::focusWidget()) f->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const
{
    if (QWidget* f = QApplication::focusWidget()) f->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl) pWndCtrl->SetFocus();
}

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// Answers the messages the dialog widget sends for closing and for its default button; the rest
// goes to CWnd. Because the Cancel command is posted, OnCancel runs after closeEvent has returned,
// not inside it.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // As the platform's dialog procedure: the close box becomes Cancel, queued.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return 0;
    case DM_GETDEFID: return static_cast<LRESULT>(GetDefID());
    case DM_SETDEFID: SetDefID(static_cast<UINT>(wParam)); return TRUE;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Converts the rectangle in place from dialog units to pixels, each edge on its own. {0, 0, 4, 8}
// becomes the base width and height, because 4 units across and 8 down make one base unit. A null
// rectangle or a window that is not a dialog gives FALSE and changes nothing.
extern "C" BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT r)
{
    auto* d = DialogWidgetOf(hDlg);
    if (!d || !r) return FALSE;
    QSize b = d->baseUnits;
    r->left = MulDiv(r->left, b.width(), 4);
    r->right = MulDiv(r->right, b.width(), 4);
    r->top = MulDiv(r->top, b.height(), 8);
    r->bottom = MulDiv(r->bottom, b.height(), 8);
    return TRUE;
}
