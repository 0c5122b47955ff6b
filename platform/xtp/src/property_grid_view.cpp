/*
 * Draws the property grid and turns mouse and keyboard input into calls on the core and its rows.
 * The view keeps a flat list of shown rows, rebuilt by layoutRows when marked dirty, and derives
 * rectangles from a row's place in it, the row height and the scroll value, which counts rows, not
 * pixels. One line edit at a time serves as in-place editor; commitEdit hands its text to the row,
 * which notifies the owner. The owner may then delete rows, so row pointers are looked up again
 * after a commit. PropertyGridWidget adds a help pane and listens to the core.
 */
#include "property_grid_view.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include "image_store.h"
#include "qt_text.h"

namespace lx3d::xtp {

namespace {

constexpr int kIndent = 14;       // width of one nesting level and of the expander gutter
constexpr int kExpanderBox = 9;   // the +/- box
constexpr int kDividerGrip = 3;   // pixels either side of the divider that start a drag

bool editable(const CXTPPropertyGridItem* item)
{
    return item && !item->IsCategory() && !item->GetReadOnly();
}

}  // namespace

PropertyGridView::PropertyGridView(GridCore* core, const ImageStore* images, QWidget* parent)
    : QAbstractScrollArea(parent), core_(core), images_(images)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // A row is at least 18 pixels high; a font 16 pixels high gives 20.
    rowHeight_ = std::max(fontMetrics().height() + 4, 18);
}

PropertyGridView::~PropertyGridView()
{
    // Cleared first: if deleting the editor makes it lose focus, commitEdit finds no item and the
    // owner hears nothing.
    editItem_ = nullptr;
    delete editor_;
}

// ---- layout ----

void PropertyGridView::rowsChanged()
{
    // A pending layout covers later changes too, so adding many rows in a run costs one rebuild,
    // unless something asks for the rows in between.
    if (dirty_)
        return;
    dirty_ = true;
    viewport()->update();
}

void PropertyGridView::rowsClearing()
{
    // The edit is dropped, not committed, because its row may be about to be deleted. The list is
    // emptied for the same reason, as it holds plain pointers.
    cancelEdit();
    rows_.clear();
    dirty_ = true;
    viewport()->update();
}

void PropertyGridView::selectionChanged(CXTPPropertyGridItem* item)
{
    if (item) {
        // A row below a collapsed ancestor is not in the list and is selected without scrolling.
        int row = indexOf(item);
        if (row >= 0)
            ensureVisible(row);
    }
    viewport()->update();
    // Last step: the edit's notification may rebuild the rows (and delete item).
    if (editItem_ && editItem_ != item)
        commitEdit();
}

const std::vector<VisibleRow>& PropertyGridView::visibleRows()
{
    layoutRows();
    return rows_;
}

void PropertyGridView::layoutRows()
{
    if (!dirty_)
        return;
    // Cleared before the work, since setRange can scroll and placeEditor asks for a row index, and
    // both paths come back to this method.
    dirty_ = false;
    core_->collectVisible(rows_);
    const int perPage = std::max(1, viewport()->height() / rowHeight_);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(perPage);
    bar->setSingleStep(1);
    // With 25 rows and 10 per page the value runs from 0 to 15; when all rows fit, it stays at 0.
    bar->setRange(0, std::max(0, static_cast<int>(rows_.size()) - perPage));
    if (editItem_ && indexOf(editItem_) < 0)
        cancelEdit();
    placeEditor();
}

int PropertyGridView::indexOf(const CXTPPropertyGridItem* item)
{
    layoutRows();
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].item == item)
            return static_cast<int>(i);
    return -1;
}

int PropertyGridView::rowIndexAt(int y)
{
    layoutRows();
    // Tested apart because integer division rounds toward zero: y = -5 would otherwise count as
    // the first visible row.
    if (y < 0)
        return -1;
    // A y of 45 with rows of 18 pixels, scrolled by 3, is row 3 + 2 = 5. The space below the last
    // row gives -1.
    const int row = verticalScrollBar()->value() + y / rowHeight_;
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

int PropertyGridView::dividerX() const
{
    return static_cast<int>(core_->divider() * viewport()->width());
}

// Left edge of a row's content, past its expander gutter: 14 at depth 0, 28 at depth 1.
int PropertyGridView::indentX(int depth) const
{
    return (depth + 1) * kIndent;
}

// A set width wins, then the caption's width plus 8; a button with neither is as wide as a row is
// high.
int PropertyGridView::buttonWidth(const CXTPPropertyGridInplaceButton* button) const
{
    if (button->GetWidth() > 0)
        return button->GetWidth();
    const QString caption = toQt(button->GetCaption());
    if (!caption.isEmpty())
        return fontMetrics().horizontalAdvance(caption) + 8;
    return rowHeight_;
}

QRect PropertyGridView::rowRect(const CXTPPropertyGridItem* item)
{
    const int row = indexOf(item);
    if (row < 0)
        return QRect();
    return QRect(0, (row - verticalScrollBar()->value()) * rowHeight_, viewport()->width(),
                 rowHeight_);
}

// Buttons are packed against the right edge with the last one outermost, so widths are taken off
// from the end. In a viewport 200 wide with buttons of 20 and 30, button 1 spans 170 to 200 and
// button 0 spans 150 to 170. The row must be a valid index into the laid-out list.
QRect PropertyGridView::buttonRectAt(int row, int index)
{
    const CXTPPropertyGridItem* item = rows_[static_cast<size_t>(row)].item;
    const CXTPPropertyGridInplaceButtons* buttons = item->GetInplaceButtons();
    const int top = (row - verticalScrollBar()->value()) * rowHeight_;
    int right = viewport()->width();
    for (int i = buttons->GetCount() - 1; i >= index; --i) {
        const int width = buttonWidth(buttons->GetAt(i));
        if (i == index)
            return QRect(right - width, top, width, rowHeight_ - 1);
        right -= width;
    }
    return QRect();
}

QRect PropertyGridView::buttonRect(const CXTPPropertyGridInplaceButton* button)
{
    if (!button || !button->GetItem())
        return QRect();
    const int row = indexOf(button->GetItem());
    if (row < 0)
        return QRect();
    const CXTPPropertyGridInplaceButtons* buttons = button->GetItem()->GetInplaceButtons();
    for (int i = 0; i < buttons->GetCount(); ++i)
        if (buttons->GetAt(i) == button)
            return buttonRectAt(row, i);
    return QRect();
}

QRect PropertyGridView::valueRect(const CXTPPropertyGridItem* item)
{
    const int row = indexOf(item);
    return row < 0 ? QRect() : valueRectAt(row);
}

// The cell lies between the divider and the leftmost button: at width 200, divider 100 and buttons
// of 20 and 30, it starts at 101 and is 49 wide. If the buttons reach past the divider the width
// is 0, which makes placeEditor hide the editor; a category has no cell at all.
QRect PropertyGridView::valueRectAt(int row)
{
    const CXTPPropertyGridItem* item = rows_[static_cast<size_t>(row)].item;
    if (item->IsCategory())
        return QRect();
    const int top = (row - verticalScrollBar()->value()) * rowHeight_;
    int right = viewport()->width();
    const CXTPPropertyGridInplaceButtons* buttons = item->GetInplaceButtons();
    for (int i = 0; i < buttons->GetCount(); ++i)
        right -= buttonWidth(buttons->GetAt(i));
    const int left = dividerX() + 1;
    return QRect(left, top, std::max(0, right - left), rowHeight_ - 1);
}

void PropertyGridView::ensureVisible(int row)
{
    // Before the grid is shown its height means nothing: scroll once it is laid out.
    if (!viewport()->isVisible()) {
        scrollPending_ = true;
        return;
    }
    // Scrolls by the least amount: with 10 rows per page and value 0, row 12 moves the value to 3
    // and becomes the bottom row.
    QScrollBar* bar = verticalScrollBar();
    const int perPage = std::max(1, viewport()->height() / rowHeight_);
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + perPage)
        bar->setValue(row - perPage + 1);
}

void PropertyGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page size depends on the height, so the scroll range has to be computed again even if no
    // row changed.
    dirty_ = true;
    layoutRows();
    if (scrollPending_ && viewport()->isVisible()) {
        // Reset before the call, because ensureVisible may set it again.
        scrollPending_ = false;
        if (const int row = core_->selected() ? indexOf(core_->selected()) : -1; row >= 0)
            ensureVisible(row);
    }
}

void PropertyGridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (scrollPending_) {
        scrollPending_ = false;
        if (const int row = core_->selected() ? indexOf(core_->selected()) : -1; row >= 0)
            ensureVisible(row);
    }
}

// The deltas count rows here, not pixels, so the view repaints instead of shifting its contents.
// The editor is a child widget with its own position and has to be moved along with its row.
void PropertyGridView::scrollContentsBy(int, int)
{
    placeEditor();
    viewport()->update();
}

// ---- painting ----

void PropertyGridView::paintEvent(QPaintEvent* event)
{
    layoutRows();
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = verticalScrollBar()->value();
    const int width = viewport()->width();
    const int count = static_cast<int>(rows_.size());
    // Only rows touching the damaged area are painted: with 18-pixel rows, first at 3 and an area
    // top of 40, painting starts at row 5, drawn at y 36.
    for (int row = first + area.top() / rowHeight_; row < count; ++row) {
        const QRect rect(0, (row - first) * rowHeight_, width, rowHeight_);
        if (rect.top() > area.bottom())
            break;
        paintRow(painter, row, rect);
    }
}

void PropertyGridView::paintRow(QPainter& painter, int row, const QRect& rect)
{
    const VisibleRow& visible = rows_[static_cast<size_t>(row)];
    const CXTPPropertyGridItem* item = visible.item;
    const QPalette& pal = palette();
    const QColor gutter = pal.color(QPalette::Window);
    const QColor lines = pal.color(QPalette::Mid);
    const bool selected = item->IsSelected();
    // The editor holds the focus during an edit; counting it keeps the edited row highlighted as
    // active.
    const bool focused = hasFocus() || (editor_ && editor_->hasFocus());

    // Expander gutter and indentation stripe.
    painter.fillRect(QRect(rect.left(), rect.top(), indentX(visible.depth), rect.height()), gutter);

    if (item->HasChilds()) {
        // The box is centred in the gutter of its own level: at depth 1 the centre is 14 + 7 = 21
        // and the box covers 17 to 25.
        const int cx = visible.depth * kIndent + kIndent / 2;
        const int cy = rect.center().y();
        const QRect box(cx - kExpanderBox / 2, cy - kExpanderBox / 2, kExpanderBox, kExpanderBox);
        painter.setPen(pal.color(QPalette::Dark));
        painter.fillRect(box, pal.color(QPalette::Base));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(pal.color(QPalette::Text));
        painter.drawLine(box.left() + 2, cy, box.right() - 2, cy);
        if (!item->IsExpanded())
            painter.drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    }

    const int textLeft = indentX(visible.depth) + 3;
    const QString caption = toQt(item->GetCaption());

    if (item->IsCategory()) {
        QRect band(indentX(0), rect.top(), rect.width() - indentX(0), rect.height());
        painter.fillRect(band, selected ? pal.color(focused ? QPalette::Highlight : QPalette::Mid)
                                        : gutter);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(pal.color(selected && focused ? QPalette::HighlightedText
                                                     : QPalette::WindowText));
        painter.drawText(band.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        // The painter is shared by the rows of one paint, so the bold font must not leak into the
        // next row.
        painter.setFont(font());
        painter.setPen(lines);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        return;
    }

    const int divider = dividerX();
    QRect captionRect(textLeft - 3, rect.top(), divider - textLeft + 3, rect.height() - 1);
    if (selected)
        painter.fillRect(captionRect, pal.color(focused ? QPalette::Highlight : QPalette::Mid));
    painter.setPen(pal.color(selected && focused ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(captionRect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(caption, Qt::ElideRight, captionRect.width() - 5));

    const QRect value = valueRectAt(row);
    if (item != editItem_) {
        painter.setPen(pal.color(item->GetReadOnly() ? QPalette::Disabled : QPalette::Active,
                                 QPalette::Text));
        const QString text = toQt(item->GetValue());
        painter.drawText(value.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text, Qt::ElideRight, value.width() - 6));
    }

    const CXTPPropertyGridInplaceButtons* buttons = item->GetInplaceButtons();
    for (int i = 0; i < buttons->GetCount(); ++i) {
        const CXTPPropertyGridInplaceButton* button = buttons->GetAt(i);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = buttonRectAt(row, i);
        option.state |= QStyle::State_Raised;
        option.text = toQt(button->GetCaption());
        if (button->GetIconIndex() >= 0 && images_) {
            option.icon = images_->get(static_cast<unsigned>(button->GetIconIndex()));
            option.iconSize = QSize(16, 16);
        }
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }

    painter.setPen(lines);
    painter.drawLine(textLeft - 3, rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(divider, rect.top(), divider, rect.bottom());
}

// ---- mouse and keyboard ----

void PropertyGridView::toggleExpanded(CXTPPropertyGridItem* item)
{
    if (item->IsExpanded())
        item->Collapse();
    else
        item->Expand();
}

void PropertyGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // Finish an open edit first: its notification may rebuild the rows under the mouse.
    commitEdit();
    const QPoint pos = event->position().toPoint();
    const int row = rowIndexAt(pos.y());
    if (row < 0)
        return;
    CXTPPropertyGridItem* item = rows_[static_cast<size_t>(row)].item;
    const int depth = rows_[static_cast<size_t>(row)].depth;

    // The order of the tests matters: near the divider a drag wins over expander, buttons and
    // cell. A category has no divider to grab.
    if (!item->IsCategory() && std::abs(pos.x() - dividerX()) <= kDividerGrip) {
        draggingDivider_ = true;
        return;
    }
    if (item->HasChilds() && pos.x() >= depth * kIndent && pos.x() < indentX(depth)) {
        toggleExpanded(item);
        return;
    }
    const CXTPPropertyGridInplaceButtons* buttons = item->GetInplaceButtons();
    for (int i = 0; i < buttons->GetCount(); ++i) {
        if (buttonRectAt(row, i).contains(pos)) {
            CXTPPropertyGridInplaceButton* button = buttons->GetAt(i);
            // Selected before the notice, so the owner finds the button's row as the selected
            // item.
            item->Select();
            // Last step: the owner may clear the grid (and delete this button) while handling it.
            core_->notify(XTP_PGN_INPLACEBUTTONDOWN, reinterpret_cast<LPARAM>(button));
            return;
        }
    }
    item->Select();
    if (editable(item) && pos.x() > dividerX())
        startEdit();
}

void PropertyGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (draggingDivider_) {
        const int width = std::max(1, viewport()->width());
        // An x of 300 in a width of 400 gives 0.75; the core holds the result between 0.05 and
        // 0.95 when the mouse leaves the grid.
        core_->setDivider(static_cast<double>(pos.x()) / width);
        placeEditor();
        return;
    }
    const int row = rowIndexAt(pos.y());
    const bool onDivider = row >= 0 && !rows_[static_cast<size_t>(row)].item->IsCategory() &&
                           std::abs(pos.x() - dividerX()) <= kDividerGrip;
    viewport()->setCursor(onDivider ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void PropertyGridView::mouseReleaseEvent(QMouseEvent* event)
{
    draggingDivider_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PropertyGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowIndexAt(pos.y());
    if (row < 0)
        return;
    CXTPPropertyGridItem* item = rows_[static_cast<size_t>(row)].item;
    // A category toggles wherever it is hit, a plain row only left of the divider, outside its
    // value cell.
    if (item->HasChilds() && (item->IsCategory() || pos.x() < dividerX()))
        toggleExpanded(item);
}

void PropertyGridView::keyPressEvent(QKeyEvent* event)
{
    // Commit first, then lay out: the owner's reaction can change the rows, and the count and
    // index below must match the new list.
    commitEdit();
    layoutRows();
    const int count = static_cast<int>(rows_.size());
    if (count == 0)
        return QAbstractScrollArea::keyPressEvent(event);
    CXTPPropertyGridItem* current = core_->selected();
    const int row = current ? indexOf(current) : -1;
    const int perPage = std::max(1, viewport()->height() / rowHeight_);
    // Clamps the target, so moving past either end stays on the first or last row. With nothing
    // selected the row is -1, and Down goes to row 0.
    auto selectRow = [&](int target) {
        rows_[static_cast<size_t>(std::clamp(target, 0, count - 1))].item->Select();
    };
    switch (event->key()) {
    case Qt::Key_Up: selectRow(row < 0 ? 0 : row - 1); break;
    case Qt::Key_Down: selectRow(row + 1); break;
    case Qt::Key_PageUp: selectRow(row - perPage); break;
    case Qt::Key_PageDown: selectRow(row + perPage); break;
    case Qt::Key_Home: selectRow(0); break;
    case Qt::Key_End: selectRow(count - 1); break;
    case Qt::Key_Left:
    case Qt::Key_Minus:
        // Minus only collapses; Left on a row that is not expanded moves to its parent.
        if (current && current->IsExpanded())
            current->Collapse();
        else if (current && current->GetParentItem() && event->key() == Qt::Key_Left)
            current->GetParentItem()->Select();
        break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
        if (current && current->HasChilds())
            current->Expand();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (current && current->IsCategory())
            toggleExpanded(current);
        else
            startEdit();
        break;
    default: return QAbstractScrollArea::keyPressEvent(event);
    }
}

// ---- in-place editing ----

bool PropertyGridView::startEdit()
{
    CXTPPropertyGridItem* item = core_->selected();
    if (!editable(item) || indexOf(item) < 0)
        return false;
    if (editItem_ == item && editor_)
        return true;
    // Committing another row's edit notifies the owner, who may change the selection or delete
    // this item. The pointer is therefore only compared again, not followed, until both tests
    // pass.
    commitEdit();
    if (core_->selected() != item || indexOf(item) < 0)
        return false;
    editItem_ = item;
    auto* edit = new QLineEdit(viewport());
    edit->setFrame(false);
    edit->setText(toQt(item->GetValue()));
    edit->selectAll();
    // The filter lets the view see Enter, Escape and loss of focus before the line edit does.
    edit->installEventFilter(this);
    editor_ = edit;
    placeEditor();
    edit->show();
    edit->setFocus();
    viewport()->update();
    return true;
}

void PropertyGridView::placeEditor()
{
    if (!editor_ || !editItem_)
        return;
    const QRect rect = valueRect(editItem_);
    if (rect.isEmpty())
        editor_->hide();
    else {
        editor_->setGeometry(rect.adjusted(1, 1, 0, 0));
        editor_->show();
    }
}

void PropertyGridView::cancelEdit()
{
    // The members are cleared and the filter removed before hide, which can take the focus from
    // the editor: eventFilter would otherwise commit the edit being cancelled. Deletion is
    // deferred because this may run inside an event of the editor itself.
    editItem_ = nullptr;
    if (QLineEdit* edit = editor_) {
        editor_ = nullptr;
        edit->removeEventFilter(this);
        edit->hide();
        edit->deleteLater();
    }
    viewport()->update();
}

void PropertyGridView::commitEdit()
{
    if (!editor_ || !editItem_) {
        editItem_ = nullptr;
        return;
    }
    // Item and text are taken out because cancelEdit resets the members. Ending the edit before
    // the owner is notified also means that a nested commitEdit finds nothing to send twice.
    CXTPPropertyGridItem* item = editItem_;
    const QString text = editor_->text();
    const bool hadFocus = editor_->hasFocus();
    cancelEdit();
    // Focus returns to the view only if the editor still had it; when the user moved to another
    // widget, it stays there.
    if (hadFocus)
        setFocus();
    const std::optional<CString> value = fromQt(text);
    // A character that the plug-in's code page cannot hold is refused, not mangled.
    if (!value || toQt(item->GetValue()) == text)
        return;
    // Last step: the owner may rebuild the grid while handling the change.
    item->OnValueChanged(*value);
}

bool PropertyGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commitEdit();
                // Returning true stops the key here, so the line edit does not handle it as well.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                cancelEdit();
                setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            commitEdit();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- PropertyGridWidget ----

PropertyGridWidget::PropertyGridWidget(GridCore* core, const ImageStore* images, QWidget* parent)
    : QWidget(parent), core_(core), view_(new PropertyGridView(core, images, this))
{
    help_ = new QFrame(this);
    help_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    helpCaption_ = new QLabel(help_);
    QFont bold = helpCaption_->font();
    bold.setBold(true);
    helpCaption_->setFont(bold);
    helpText_ = new QLabel(help_);
    helpText_->setWordWrap(true);
    auto* helpLayout = new QVBoxLayout(help_);
    helpLayout->setContentsMargins(4, 2, 4, 2);
    helpLayout->addWidget(helpCaption_);
    helpLayout->addWidget(helpText_, 1);
    help_->setFixedHeight(view_->rowHeight() * 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    layout->addWidget(help_);
    // Registered last, since the callbacks use the labels and the view made above.
    core->setObserver(this);
}

PropertyGridWidget::~PropertyGridWidget()
{
    // The child widgets are deleted after this body, so the core must stop calling before that.
    core_->setObserver(nullptr);
}

void PropertyGridWidget::setHelpVisible(bool visible)
{
    helpShown_ = visible;
    help_->setVisible(visible);
}

void PropertyGridWidget::selectionChanged(CXTPPropertyGridItem* item)
{
    // The item is read before the view is told, because the view may commit an open edit and the
    // owner may delete the item in response.
    helpCaption_->setText(item ? toQt(item->GetCaption()) : QString());
    helpText_->setText(item && !item->IsCategory() ? toQt(item->GetValue()) : QString());
    view_->selectionChanged(item);
}

}  // namespace lx3d::xtp
