// The predefined controls (button, edit, static, combo box, list box) as Qt widgets, the
// registry of other window classes, and the control classes of the framework.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "internal.h"

#include "lx3d/cp936.h"

#include <cstring>

namespace lx3d::mfc {

// The path by which the widgets below report to their dialog: a Qt signal or event handler calls
// this, and it sends WM_COMMAND synchronously, with the control id in the low word, the
// notification code in the high word and the control's handle in lParam. The handler has therefore
// run by the time this returns.
void NotifyParent(QWidget* control, UINT code)
{
    QWidget* parent = control ? control->parentWidget() : nullptr;
    // A parent with no permanent CWnd has no message map to receive the command, so nothing is
    // sent. This also covers a control without a parent.
    if (!parent || !CWnd::FromHandlePermanent(HandleOf(parent))) return;
    int id = ControlIdOf(control);
    ::SendMessageA(HandleOf(parent), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

namespace {

class PushButton : public QPushButton {
public:
    explicit PushButton(QWidget* parent) : QPushButton(parent)
    {
        // Inside a QDialog, Qt makes push buttons auto-default, so the focused one would answer
        // the Enter key. Switching it off leaves the default button to setDefault.
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
    }
};

// A group box drawn as the platform draws it: an etched frame whose top edge runs through the
// middle of the title.
class GroupBox : public QGroupBox {
public:
    explicit GroupBox(QWidget* parent) : QGroupBox(parent)
    {
        // Mouse events pass through to whatever lies beneath the box, so it cannot block controls
        // placed inside its frame that are its siblings rather than its children.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFontMetrics fm(font());
        // Leaves room for the second, shifted rectangle. For a 100 x 60 box and a font height of
        // 16, the frame starts at y = 8 and its outline covers x 0 to 98 and y 8 to 58; the light
        // copy moved by one pixel ends at 99 and 59, the last pixels of the widget.
        QRect frame = rect().adjusted(0, fm.height() / 2, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.translated(1, 1));
        // Without a title the top edge stays unbroken.
        if (title().isEmpty()) return;
        int left = fm.averageCharWidth();
        QRect text(left, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        // Erases the piece of the top edge behind the title, so this has to come after both
        // rectangles and before the text.
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
};

class CheckBox : public QCheckBox {
public:
    explicit CheckBox(QWidget* parent) : QCheckBox(parent)
    {
        connect(this, &QCheckBox::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
    }
};

class RadioButton : public QRadioButton {
public:
    explicit RadioButton(QWidget* parent) : QRadioButton(parent)
    {
        connect(this, &QRadioButton::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
    }
};

class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent) : QLineEdit(parent)
    {
        // textChanged fires for program changes as well as typing, so setting the text from code
        // also sends EN_UPDATE and then EN_CHANGE. The combo box below listens to textEdited
        // instead and stays silent in that case.
        connect(this, &QLineEdit::textChanged, this, [this] {
            NotifyParent(this, EN_UPDATE);
            NotifyParent(this, EN_CHANGE);
        });
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        NotifyParent(this, EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // A popup such as the context menu takes the focus only for a while, so the parent is not
        // told that the edit lost it.
        if (e->reason() != Qt::PopupFocusReason) NotifyParent(this, EN_KILLFOCUS);
    }
};

}  // namespace

// Combo box with the platform's rules: adding entries never selects one, typing into the
// edit field clears the list selection, and only user actions notify the parent.
class ComboBox : public QComboBox {
public:
    ComboBox(QWidget* parent, bool editable) : QComboBox(parent)
    {
        setEditable(editable);
        // Otherwise pressing Enter in the edit field would add the typed text to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setDuplicatesEnabled(true);
        if (editable) {
            // Qt gives an editable combo box a completer that would alter the text while the user
            // types.
            setCompleter(nullptr);
            connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
                // The first keystroke after a selection drops that selection; later ones find the
                // index already at -1. While the list is open the selection is left alone.
                if (!view()->isVisible() && currentIndex() != -1) {
                    QSignalBlocker block(this);
                    setCurrentIndex(-1);
                    // Setting the index to -1 empties the edit field, so the typed text is put
                    // back. setText does not emit textEdited, so this handler is not entered
                    // again.
                    lineEdit()->setText(text);
                }
                NotifyParent(this, CBN_EDITUPDATE);
                NotifyParent(this, CBN_EDITCHANGE);
            });
        }
        // activated comes from a user's choice, even when the same entry is picked again, and not
        // from setCurrentIndex. Program selection thus sends no CBN_SELCHANGE.
        connect(this, &QComboBox::activated, this, [this] { NotifyParent(this, CBN_SELCHANGE); });
    }

    // Inserts without disturbing the selection or the edit text. The index must already be in
    // range, from 0 to count(); AddString and InsertString see to that. Signals are blocked so
    // listeners do not see the short-lived selection.
    int Insert(int index, const QString& text)
    {
        int before = currentIndex();
        QString edit = isEditable() ? lineEdit()->text() : QString();
        {
            QSignalBlocker block(this);
            insertItem(index, text);
            // Qt selects the first entry added to an empty combo box, so that selection is undone.
            // When something was selected before, Qt itself shifts the index: inserting at 0 with
            // entry 2 selected leaves the same entry selected as 3.
            if (before == -1 && currentIndex() != -1) setCurrentIndex(-1);
            if (isEditable() && before == -1) lineEdit()->setText(edit);
        }
        return index;
    }

    // Selects from code without emitting the combo box's signals. A negative index removes the
    // selection and, in an editable combo box, the typed text too.
    void Select(int index)
    {
        QSignalBlocker block(this);
        setCurrentIndex(index);
        if (index < 0 && isEditable()) lineEdit()->clear();
    }

    void showPopup() override
    {
        // Sent before the list opens, so that a handler can still fill or change the entries that
        // are about to be shown. CBN_CLOSEUP is sent after the list has been hidden.
        NotifyParent(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        NotifyParent(this, CBN_CLOSEUP);
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        // Opening and closing the drop-down list moves the focus to the popup and back. Both focus
        // handlers ignore that, so the parent sees the combo box as focused throughout.
        if (e->reason() != Qt::PopupFocusReason) NotifyParent(this, CBN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        if (e->reason() != Qt::PopupFocusReason) NotifyParent(this, CBN_KILLFOCUS);
    }
};

// A single-selection list that reports to its parent if created with notify, which CreateListBox
// takes from LBS_NOTIFY. itemSelectionChanged also fires for changes made by code, so those are
// bracketed with updating_ to keep LBN_SELCHANGE for the user's actions.
class ListBox : public QListWidget {
public:
    ListBox(QWidget* parent, bool notify) : QListWidget(parent)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Lets the view measure one row and reuse its size, which relies on the rows having equal
        // heights.
        setUniformItemSizes(true);
        if (notify) {
            connect(this, &QListWidget::itemSelectionChanged, this, [this] {
                if (!updating_) NotifyParent(this, LBN_SELCHANGE);
            });
            connect(this, &QListWidget::itemDoubleClicked, this, [this] { NotifyParent(this, LBN_DBLCLK); });
        }
    }
    void Select(int row)
    {
        updating_ = true;
        if (row < 0) {
            // The selection and the current row are separate in Qt, so both are reset. In the
            // other branch, setCurrentRow also selects the row under single selection.
            clearSelection();
            setCurrentRow(-1);
        } else {
            setCurrentRow(row);
        }
        updating_ = false;
    }
    int Selected() const
    {
        // Reads the selection and not currentRow(), because a row can be current, for instance by
        // holding the keyboard focus, without being selected.
        const QList<QListWidgetItem*> items = selectedItems();
        return items.isEmpty() ? -1 : row(items.first());
    }
    // True while code changes the list. It is a plain flag and not a counter, so a bracketed
    // section must not enter another one: the inner one would clear it early.
    bool updating_ = false;
};

namespace {

QMap<QString, WindowFactory>& Classes()
{
    // Created on first use, so classes can be registered from static initialisers in any order,
    // and never deleted, so it stays usable during program exit.
    static auto* map = new QMap<QString, WindowFactory>();
    return *map;
}

bool Is(const char* a, const char* b) { return lx3d::AsciiEqualsNoCase(a, b); }

// A flat button of the platform keeps a thin single-line border; Qt's flat buttons have none.
void SetFlatLook(QPushButton* b)
{
    b->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); background: palette(button); padding: 0px; }"
        "QPushButton:pressed { background: palette(mid); }"
        "QPushButton:disabled { color: palette(mid); }"));
}

// The low type bits of the style hold one value and are not independent flags, so they are
// compared as a whole. Types not listed become push buttons.
QWidget* CreateButton(QWidget* parent, DWORD style)
{
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX: return new GroupBox(parent);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new CheckBox(parent);
        c->setTristate((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE);
        return c;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return new RadioButton(parent);
    default: {
        auto* b = new PushButton(parent);
        if (style & BS_FLAT) SetFlatLook(b);
        return b;
    }
    }
}

// Builds a QFrame for the frame and line types and a QLabel for the rest. heightDu is the
// template's height, used to tell a thin frame from a box: SS_GRAYFRAME with height 1 becomes a
// horizontal line, with height 40 a box. SS_ETCHEDVERT is tested first and stays vertical at any
// height.
QWidget* CreateStatic(QWidget* parent, DWORD style, int heightDu)
{
    DWORD type = style & SS_TYPEMASK;
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME ||
        type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
        auto* f = new QFrame(parent);
        if (type == SS_ETCHEDVERT)
            f->setFrameShape(QFrame::VLine);
        else if (type == SS_ETCHEDHORZ || heightDu <= 2)
            f->setFrameShape(QFrame::HLine);
        else
            f->setFrameShape(QFrame::Box);
        f->setFrameShadow(type == SS_BLACKFRAME ? QFrame::Plain : QFrame::Sunken);
        f->setFocusPolicy(Qt::NoFocus);
        return f;
    }
    auto* l = new QLabel(parent);
    Qt::Alignment h = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(h | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    // Wrapping is limited to these three types; other text types stay on one line and, by the
    // alignment above, to the left.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // By default a label guesses whether its text is rich text, so a caption containing tags would
    // be rendered instead of shown literally.
    l->setTextFormat(Qt::PlainText);
    l->setFocusPolicy(Qt::NoFocus);
    // Without SS_NOTIFY the label lets clicks through to what is beneath it.
    if (!(style & SS_NOTIFY)) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QWidget* CreateEdit(QWidget* parent, DWORD style, DWORD exStyle)
{
    auto* e = new Edit(parent);
    e->setReadOnly((style & ES_READONLY) != 0);
    // Either the plain border style or the extended sunken edge gives the edit its frame; Qt has a
    // single switch for both.
    e->setFrame((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE));
    if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (style & ES_RIGHT)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & ES_READONLY) {
        // The platform paints a read-only edit on the dialog's face colour.
        QPalette p = e->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        e->setPalette(p);
    }
    return e;
}

QWidget* CreateListBox(QWidget* parent, DWORD style)
{
    auto* l = new ListBox(parent, (style & LBS_NOTIFY) != 0);
    // Three cases: without WS_VSCROLL there is never a bar, with LBS_DISABLENOSCROLL as well it is
    // always visible, and otherwise it appears when the rows do not fit.
    l->setVerticalScrollBarPolicy(!(style & WS_VSCROLL)            ? Qt::ScrollBarAlwaysOff
                                  : (style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!(style & WS_BORDER)) l->setFrameShape(QFrame::NoFrame);
    if (style & LBS_SORT) l->setSortingEnabled(true);
    return l;
}

}  // namespace

// Adds a factory that CreateControlWidget can use for a class name. Names are folded to lower
// case, so "MyGrid" and "MYGRID" are the same class. The first registration wins: a repeated one
// returns false and leaves the existing factory in place.
bool RegisterWindowClass(const char* className, WindowFactory factory)
{
    QString key = QString::fromLatin1(className).toLower();
    if (Classes().contains(key)) return false;
    Classes().insert(key, std::move(factory));
    return true;
}

bool IsWindowClassRegistered(const char* className)
{
    return Classes().contains(QString::fromLatin1(className).toLower());
}

// Turns one dialog template item into a widget and applies the settings common to all classes. The
// predefined names are tested before the registry, so a factory registered under one of them is
// not reached from here. A combo box is editable unless its style is CBS_DROPDOWNLIST. Returns
// null if no widget could be made.
QWidget* CreateControlWidget(QWidget* parent, const DialogItemTemplate& item, QSize)
{
    QWidget* w = nullptr;
    const char* cls = item.windowClass;
    if (Is(cls, kButtonClass))
        w = CreateButton(parent, item.style);
    else if (Is(cls, kStaticClass))
        w = CreateStatic(parent, item.style, item.cy);
    else if (Is(cls, kEditClass))
        w = CreateEdit(parent, item.style, item.exStyle);
    else if (Is(cls, kComboBoxClass))
        w = new ComboBox(parent, (item.style & 0x3) != CBS_DROPDOWNLIST);
    else if (Is(cls, kListBoxClass))
        w = CreateListBox(parent, item.style);
    else if (auto it = Classes().find(QString::fromLatin1(cls).toLower()); it != Classes().end())
        w = it.value()(parent, item);
    // Reached for an unknown class and also when a registered factory returns null.
    if (!w) {
        Diagnostic(std::string("window class \"") + cls + "\" of control " + std::to_string(item.id) +
                   " is not registered");
        return nullptr;
    }
    // The id has to be set before the text: filling an edit emits textChanged, and NotifyParent
    // reads the id for the resulting message.
    SetControlId(w, item.id);
    // Qt has no place for the platform's style bits, so they travel with the widget as dynamic
    // properties. SetButtonStyle reads and updates the first of them.
    w->setProperty("lx3dStyle", static_cast<uint>(item.style));
    w->setProperty("lx3dExStyle", static_cast<uint>(item.exStyle));
    if (item.text && *item.text) SetWidgetText(w, QString::fromUtf8(item.text));
    // Widgets that refuse the focus, such as labels, frames and group boxes, keep doing so. The
    // others can be reached with Tab when WS_TABSTOP is set, and otherwise by a click alone.
    if (w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    w->setEnabled(!(item.style & WS_DISABLED));
    return w;
}

// The text is kept in a different property for each kind of widget, so the kind is tested first.
// Widgets of no listed kind, list boxes among them, fall back to the window title. SetWidgetText
// follows the same order, so the two agree on where the text lives.
QString WidgetTextOf(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable() ? c->lineEdit()->text() : c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return w->windowTitle();
}

void SetWidgetText(QWidget* w, const QString& text)
{
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->lineEdit()->setText(text);
        } else {
            // A combo box without an edit field can show only its entries, so the text is looked
            // up as a whole entry, ignoring case. If no entry matches, the selection stays as it
            // was.
            int i = c->findText(text, Qt::MatchFixedString);
            // ComboBox has no Q_OBJECT macro, so qobject_cast cannot single it out and
            // dynamic_cast is needed. Select keeps the change silent.
            if (auto* own = dynamic_cast<ComboBox*>(c); own && i >= 0) own->Select(i);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text so that its
        // beginning is hidden.
        e->setCursorPosition(0);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else {
        w->setWindowTitle(text);
    }
}

}  // namespace lx3d::mfc

using namespace lx3d::mfc;

namespace {

// Gives null when the handle's widget is of another kind, so the null checks in the methods below
// cover a wrong control type as well as a missing widget.
template <class T>
T* As(HWND h)
{
    return dynamic_cast<T*>(WidgetOf(h));
}

BOOL CreateChild(CWnd* self, const char* cls, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return self->Create(cls, text, style, rect, parent, id);
}

// Copies the text with its terminating zero and returns the length without it: "abc" writes 4
// bytes and returns 3. The caller's buffer must have room for the extra byte. With a null buffer
// only the length is returned.
int CopyOut(const std::string& text, LPSTR buf)
{
    if (buf) std::memcpy(buf, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Prefix match ignoring ASCII case, as the platform's list search does.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    // The length test keeps a text shorter than the prefix from matching. An empty prefix matches
    // any text.
    return text.size() >= n && lx3d::AsciiCompareNoCase(std::string_view(text).substr(0, n), prefix) == 0;
}

// A role of its own keeps the caller's item value apart from the text and other data of the entry.
// Combo and list boxes share it.
constexpr int kItemDataRole = Qt::UserRole + 17;

}  // namespace

// ---- CStatic ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateChild(this, kStaticClass, lpszText, dwStyle, rect, pParentWnd, nID);
}

// Shows the icon and returns the handle set before, or NULL. The handle is kept as a number in a
// property because the label itself stores just the pixmap made from it. Setting a pixmap replaces
// the label's text.
HICON CStatic::SetIcon(HICON hIcon)
{
    auto* l = As<QLabel>(m_hWnd);
    if (!l) return NULL;
    HICON old = reinterpret_cast<HICON>(l->property("lx3dIcon").value<qulonglong>());
    l->setProperty("lx3dIcon", QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(hIcon)));
    int size = IconSizeOf(hIcon);
    l->setPixmap(hIcon ? IconOf(hIcon).pixmap(size, size) : QPixmap());
    return old;
}

HICON CStatic::GetIcon() const
{
    QWidget* w = WidgetOf(m_hWnd);
    // A property that was never set converts to 0, so a control without an icon gives NULL.
    return w ? reinterpret_cast<HICON>(w->property("lx3dIcon").value<qulonglong>()) : NULL;
}

// ---- CButton ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateChild(this, kButtonClass, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// A check box has three states and is asked through checkState(); other buttons have two. A push
// button that is not checkable reports BST_UNCHECKED.
int CButton::GetCheck() const
{
    auto* b = As<QAbstractButton>(m_hWnd);
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        Qt::CheckState s = c->checkState();
        return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Changes the state without BN_CLICKED, since Qt emits clicked for user clicks and click() but not
// for these setters. For buttons other than check boxes, values other than BST_CHECKED mean
// unchecked.
void CButton::SetCheck(int nCheck)
{
    auto* b = As<QAbstractButton>(m_hWnd);
    if (auto* c = qobject_cast<QCheckBox*>(b))
        c->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    else if (b && b->isCheckable())
        b->setChecked(nCheck == BST_CHECKED);
}

HICON CButton::SetIcon(HICON hIcon)
{
    auto* b = As<QAbstractButton>(m_hWnd);
    if (!b) return NULL;
    HICON old = reinterpret_cast<HICON>(b->property("lx3dIcon").value<qulonglong>());
    b->setProperty("lx3dIcon", QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(hIcon)));
    int size = IconSizeOf(hIcon);
    b->setIcon(hIcon ? IconOf(hIcon) : QIcon());
    if (hIcon) b->setIconSize(QSize(size, size));
    return old;
}

HICON CButton::GetIcon() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w ? reinterpret_cast<HICON>(w->property("lx3dIcon").value<qulonglong>()) : NULL;
}

UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }

void CButton::SetButtonStyle(UINT nStyle, BOOL)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return;
    // Replaces the low 16 bits, which belong to the button, and keeps the general window bits
    // above them: 0x50010000 with a new style of 0x0001 gives 0x50010001.
    DWORD style = (w->property("lx3dStyle").toUInt() & ~0xFFFFu) | (nStyle & 0xFFFF);
    w->setProperty("lx3dStyle", static_cast<uint>(style));
    // The widget is not created anew, so the look changes for push buttons alone; for others just
    // the stored style does. The style sheet is cleared first so that a flat look does not outlast
    // BS_FLAT.
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setStyleSheet(QString());
        if (style & BS_FLAT) SetFlatLook(b);
        b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }
}

void CButton::Click()
{
    // Goes through Qt's own click, so the parent receives BN_CLICKED as for a user's click, and a
    // disabled button does nothing.
    if (auto* b = As<QAbstractButton>(m_hWnd)) b->click();
}

// ---- CEdit ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateChild(this, kEditClass, "", dwStyle, rect, pParentWnd, nID);
}

namespace {
// Characters (Qt) before a byte offset of the CP936 form of text.
int CharsBeforeByte(const QString& text, int byteOffset)
{
    // A negative offset stands for the end of the text, which lets SetSel(0, -1) select
    // everything.
    if (byteOffset < 0) return static_cast<int>(text.size());
    // Callers count bytes of the CP936 text, Qt counts characters. With "a", a two-byte character
    // and "b", the characters start at bytes 0, 1 and 3, so offset 3 gives 2. Offset 2, inside the
    // two-byte character, also gives 2: it is rounded up.
    std::string bytes = ToAnsi(text);
    int chars = 0;
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(bytes).begin(), end = lx3d::Cp936Chars(bytes).end();
         it != end && static_cast<int>(it.offset()) < byteOffset; ++it)
        ++chars;
    return chars;
}
// The opposite direction: in the same example, 2 characters give 3 bytes.
int BytesBeforeChar(const QString& text, int chars) { return static_cast<int>(ToAnsi(text.left(chars)).size()); }
}  // namespace

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    auto* e = As<QLineEdit>(m_hWnd);
    if (!e) return;
    // A start of -1 removes the selection and nEndChar is ignored.
    if (nStartChar == -1) {
        e->deselect();
        return;
    }
    int a = CharsBeforeByte(e->text(), nStartChar), b = CharsBeforeByte(e->text(), nEndChar);
    // setSelection takes a length, and a negative one, when the end lies before the start, selects
    // backwards.
    e->setSelection(a, b - a);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    auto* e = As<QLineEdit>(m_hWnd);
    // Both results are defined even if there is no edit widget.
    nStartChar = nEndChar = 0;
    if (!e) return;
    // Without a selection both results give the cursor position, because the length below is then
    // 0.
    int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int len = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
    nStartChar = BytesBeforeChar(e->text(), start);
    nEndChar = BytesBeforeChar(e->text(), start + len);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL)
{
    // insert replaces the selected text, or inserts at the cursor if there is none. A null text
    // counts as empty and so deletes the selection. The change is reported to the parent like
    // typing.
    if (auto* e = As<QLineEdit>(m_hWnd)) e->insert(FromAnsi(lpszNewText ? lpszNewText : ""));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    auto* e = As<QLineEdit>(m_hWnd);
    if (!e) return FALSE;
    e->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

void CEdit::LimitText(int nChars)
{
    // Zero or a negative number restores 32767, the default limit of QLineEdit. Text already
    // longer than a new limit is cut.
    if (auto* e = As<QLineEdit>(m_hWnd)) e->setMaxLength(nChars > 0 ? nChars : 32767);
}

void CEdit::Clear()
{
    if (auto* e = As<QLineEdit>(m_hWnd)) e->del();
}

int CEdit::GetLineCount() const { return 1; }

// ---- CComboBox --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateChild(this, kComboBoxClass, "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const
{
    auto* c = As<ComboBox>(m_hWnd);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = As<ComboBox>(m_hWnd);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c) return CB_ERR;
    // An index out of range, -1 included, removes the selection and the edit text, and the result
    // is CB_ERR. CListBox::SetCurSel differs: there a bad index leaves the selection alone.
    if (nSelect < 0 || nSelect >= c->count()) {
        c->Select(-1);
        return nSelect == -1 ? CB_ERR : CB_ERR;
    }
    c->Select(nSelect);
    return nSelect;
}

int CComboBox::AddString(LPCSTR s)
{
    auto* c = As<ComboBox>(m_hWnd);
    return c ? c->Insert(c->count(), FromAnsi(s ? s : "")) : CB_ERR;
}

int CComboBox::InsertString(int nIndex, LPCSTR s)
{
    auto* c = As<ComboBox>(m_hWnd);
    // With 3 entries, 3 is still valid and appends, 4 is an error, and a negative index appends as
    // well.
    if (!c || nIndex > c->count()) return CB_ERR;
    if (nIndex < 0) nIndex = c->count();
    return c->Insert(nIndex, FromAnsi(s ? s : ""));
}

int CComboBox::DeleteString(UINT nIndex)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || static_cast<int>(nIndex) >= c->count()) return CB_ERR;
    // Both values must be read before the removal, as Qt then moves the selection to a
    // neighbouring entry and overwrites the edit text.
    bool wasSelected = c->currentIndex() == static_cast<int>(nIndex);
    QString edit = c->isEditable() ? c->lineEdit()->text() : QString();
    {
        QSignalBlocker block(c);
        c->removeItem(static_cast<int>(nIndex));
        // Deleting the selected entry leaves nothing selected; the edit field keeps its text.
        if (wasSelected) c->setCurrentIndex(-1);
        if (c->isEditable()) c->lineEdit()->setText(edit);
    }
    return c->count();
}

void CComboBox::ResetContent()
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c) return;
    QSignalBlocker block(c);
    c->clear();
    if (c->isEditable()) c->lineEdit()->clear();
}

// Returns the length in bytes of the CP936 text, which GetLBTextLen also gives; the buffer needs
// one byte more.
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    return CopyOut(ToAnsi(c->itemText(nIndex)), lpszText);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    auto* c = As<ComboBox>(m_hWnd);
    // The view points into a temporary string that lives until the whole expression ends, long
    // enough for CString to be built from it. A bad index yields an empty string.
    rString = c && nIndex >= 0 && nIndex < c->count() ? CString(std::string_view(ToAnsi(c->itemText(nIndex)))) : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    return static_cast<int>(ToAnsi(c->itemText(nIndex)).size());
}

// Searches for a prefix, starting after nStartAfter and wrapping round, so the start entry is
// tried last. With 3 entries, -1 tries 0, 1, 2 and 1 tries 2, 0, 1.
int CComboBox::FindString(int nStartAfter, LPCSTR s) const
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || !s) return CB_ERR;
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = (nStartAfter + k) % n;
        // In C++ the remainder of a negative number is negative, so starts below -1 are brought
        // back into range.
        if (i < 0) i += n;
        if (StartsWithNoCase(ToAnsi(c->itemText(i)), s)) return i;
    }
    return CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCSTR s) const
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || !s) return CB_ERR;
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps the index in range for negative starts too;
        // with 3 entries, start 2 and k = 1 give 0. An empty list does not reach the division, as
        // the loop does not run.
        int i = ((nIndexStart + k) % n + n) % n;
        if (lx3d::AsciiEqualsNoCase(ToAnsi(c->itemText(i)), s)) return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCSTR s)
{
    int i = FindString(nStartAfter, s);
    // If nothing matches, the previous selection stays.
    if (i != CB_ERR) SetCurSel(i);
    return i;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    auto* c = As<ComboBox>(m_hWnd);
    // 0 is returned for a bad index and also for an entry whose value was never set, so the caller
    // cannot tell them apart.
    return c && nIndex >= 0 && nIndex < c->count() ? c->itemData(nIndex, kItemDataRole).value<qulonglong>() : 0;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR d)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(d), kItemDataRole);
    return 0;
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = As<ComboBox>(m_hWnd);
    return c && c->view()->isVisible();
}

// Uses the overridden popup methods, so opening and closing from code sends CBN_DROPDOWN and
// CBN_CLOSEUP too.
void CComboBox::ShowDropDown(BOOL bShowIt)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c) return;
    if (bShowIt)
        c->showPopup();
    else
        c->hidePopup();
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || !c->isEditable()) return FALSE;
    QLineEdit* e = c->lineEdit();
    if (nStartChar == -1) {
        e->deselect();
        return TRUE;
    }
    // The positions are byte offsets into the CP936 text, converted as in CEdit::SetSel.
    int a = CharsBeforeByte(e->text(), nStartChar), b = CharsBeforeByte(e->text(), nEndChar);
    e->setSelection(a, b - a);
    return TRUE;
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    auto* c = As<ComboBox>(m_hWnd);
    if (!c || !c->isEditable()) return FALSE;
    c->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}

// ---- CListBox ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateChild(this, kListBoxClass, "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const
{
    auto* l = As<ListBox>(m_hWnd);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* l = As<ListBox>(m_hWnd);
    // Selected() gives -1 when nothing is selected, which is the value of LB_ERR.
    return l ? l->Selected() : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l) return LB_ERR;
    // -1 passes this test because it is the request to remove the selection; that succeeds but
    // still returns LB_ERR.
    if (nSelect < -1 || nSelect >= l->count()) return LB_ERR;
    l->Select(nSelect);
    return nSelect == -1 ? LB_ERR : nSelect;
}

int CListBox::AddString(LPCSTR s) { return InsertString(-1, s); }

int CListBox::InsertString(int nIndex, LPCSTR s)
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || nIndex > l->count()) return LB_ERR;
    if (nIndex < 0) nIndex = l->count();
    // Changing the rows can change the selection, so the flag holds back LBN_SELCHANGE. The same
    // bracket surrounds deleting and clearing.
    l->updating_ = true;
    l->insertItem(nIndex, FromAnsi(s ? s : ""));
    l->updating_ = false;
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex)
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
    l->updating_ = true;
    // takeItem removes the row and hands its ownership to the caller, so the item must be deleted
    // here.
    delete l->takeItem(static_cast<int>(nIndex));
    l->updating_ = false;
    return l->count();
}

void CListBox::ResetContent()
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l) return;
    l->updating_ = true;
    l->clear();
    l->updating_ = false;
}

int CListBox::GetText(int nIndex, LPSTR buf) const
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return CopyOut(ToAnsi(l->item(nIndex)->text()), buf);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    auto* l = As<ListBox>(m_hWnd);
    rString = l && nIndex >= 0 && nIndex < l->count() ? CString(std::string_view(ToAnsi(l->item(nIndex)->text()))) : CString();
}

int CListBox::GetTextLen(int nIndex) const
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return static_cast<int>(ToAnsi(l->item(nIndex)->text()).size());
}

int CListBox::FindString(int nStartAfter, LPCSTR s) const
{
    auto* l = As<ListBox>(m_hWnd);
    // The empty list is ruled out early; the search order below is that of the combo box.
    if (!l || !s || l->count() == 0) return LB_ERR;
    int n = l->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((nStartAfter + k) % n + n) % n;
        if (StartsWithNoCase(ToAnsi(l->item(i)->text()), s)) return i;
    }
    return LB_ERR;
}

int CListBox::FindStringExact(int nIndexStart, LPCSTR s) const
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || !s || l->count() == 0) return LB_ERR;
    int n = l->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((nIndexStart + k) % n + n) % n;
        if (lx3d::AsciiEqualsNoCase(ToAnsi(l->item(i)->text()), s)) return i;
    }
    return LB_ERR;
}

int CListBox::SelectString(int nStartAfter, LPCSTR s)
{
    int i = FindString(nStartAfter, s);
    if (i != LB_ERR) SetCurSel(i);
    return i;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    auto* l = As<ListBox>(m_hWnd);
    return l && nIndex >= 0 && nIndex < l->count() ? l->item(nIndex)->data(kItemDataRole).value<qulonglong>() : 0;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR d)
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(d));
    return 0;
}

int CListBox::GetTopIndex() const
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || l->count() == 0) return 0;
    // Asks which row lies just inside the upper left corner of the visible area. If there is none
    // at that point, 0 is returned.
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    auto* l = As<ListBox>(m_hWnd);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    // The view does not scroll past its end, so one of the last rows may remain below the top.
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}
