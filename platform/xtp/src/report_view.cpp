/*
 * Shows the core's rows and columns in a Qt tree view. The model keeps no copy of the data and
 * asks the core on each request, so every change of rows or columns must be wrapped in a model
 * reset. Clicks on a check box run from the delegate through setData to the core, while the Space
 * key calls the core directly. Selection and focus travel both ways between view and core, and
 * syncing_ marks the changes that come from the core so that they are not sent back to it.
 */
#include "report_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "qt_text.h"

namespace lx3d::xtp {

// ---- ReportModel ----

ReportModel::ReportModel(ReportCore* core, QObject* parent) : QAbstractTableModel(parent), core_(core)
{
}

int ReportModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a cell; answering 0 for it keeps the table flat, without child
    // rows.
    return parent.isValid() ? 0 : core_->rowCount();
}

int ReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : core_->columns()->GetCount();
}

CXTPReportRecordItem* ReportModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    CXTPReportRow* row = core_->row(index.row());
    CXTPReportColumn* column = core_->columns()->GetAt(index.column());
    // The column's item index decides which item of the record is meant. The result is null when
    // the row, the column or the item is missing, so callers must test it.
    return row && column ? row->GetRecord()->GetItem(column) : nullptr;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    CXTPReportRecordItem* item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString text = toQt(item->GetCaption(core_->columns()->GetAt(index.column())));
        // An empty caption is answered as an invalid value, the same as having no text at all.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::CheckStateRole:
        // An item without a check box answers an invalid value here. The delegate and checkBoxRect
        // take that as the sign that the cell has no box.
        if (item->GetHasCheckbox())
            return item->IsChecked() ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    CXTPReportColumn* column = core_->columns()->GetAt(section);
    return column ? QVariant(toQt(column->GetCaption())) : QVariant();
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const
{
    CXTPReportRecordItem* item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->GetHasCheckbox())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ReportModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CXTPReportRecordItem* item = itemAt(index);
    // Check states are the one thing that can be written, and just on items that have a box.
    if (role != Qt::CheckStateRole || !item || !item->GetHasCheckbox())
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // userToggled flips the item instead of setting a value, so it is called only when the wanted
    // state differs. Writing the state the item already has succeeds without a toggle.
    if (checked != (item->IsChecked() != FALSE))
        core_->userToggled(index.row(), index.column());
    return true;
}

void ReportModel::cellsChanged(int row)
{
    // Without columns there would be no last cell to name, and a row out of range has no cells to
    // refresh.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---- CheckDelegate ----

void CheckDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The item's alignment replaces the one from the base class. Centre is tested first, so an
    // item with both bits is centred; with neither bit the base alignment stays.
    if (CXTPReportRecordItem* item = model_->itemAt(index)) {
        const int flags = item->GetAlignment();
        if (flags & xtpColumnIconCenter)
            option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (flags & xtpColumnIconRight)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

// Works out the box for painting and for hit testing alike, which keeps the clickable area on the
// drawn box. The size comes from the widget's style and the height is centred. For a cell with
// left edge 100 and width 60 and a box 16 wide, x is 103 by default, 100 + (60 - 16) / 2 = 122
// when centred, and 159 - 16 - 3 = 140 at the right.
QRect CheckDelegate::checkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option is copied because initStyleOption writes the alignment into it.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton box;
    box.rect = opt.rect;
    const QSize size = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget).size();
    const int y = opt.rect.top() + (opt.rect.height() - size.height()) / 2;
    int x = opt.rect.left() + 3;
    if (opt.displayAlignment & Qt::AlignHCenter)
        x = opt.rect.left() + (opt.rect.width() - size.width()) / 2;
    else if (opt.displayAlignment & Qt::AlignRight)
        x = opt.rect.right() - size.width() - 3;
    return QRect(QPoint(x, y), size);
}

void CheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QVariant state = index.data(Qt::CheckStateRole);
    // Cells without a box are drawn by the base class unchanged.
    if (!state.isValid())
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background and selection only; the box goes where the item's alignment says.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem check = option;
    check.rect = checkRect(option, index);
    // The focus state is removed so that the style does not draw the box as focused.
    check.state = check.state & ~QStyle::State_HasFocus;
    check.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

bool CheckDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid() || !(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    const QEvent::Type type = event->type();
    // Other events, the first press among them, are left to the view; the toggle happens on
    // release.
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Clicks beside the box are not consumed.
    if (mouse->button() != Qt::LeftButton ||
        !checkRect(option, index).contains(mouse->position().toPoint()))
        return false;
    // Each release toggles, so a double click is two toggles; its second press does nothing
    // (nor may it start anything else on the box).
    if (type == QEvent::MouseButtonDblClick)
        return true;
    const int next = state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // The change goes through the model, which hands it to the core, so the delegate itself
    // changes no item.
    return model->setData(index, next, Qt::CheckStateRole);
}

// ---- ReportView ----

ReportView::ReportView(ReportCore* core, QWidget* parent)
    : QTreeView(parent),
      core_(core),
      model_(new ReportModel(core, this)),
      delegate_(new CheckDelegate(model_, this))
{
    // Model and delegate were created as children of the view, so Qt deletes them with it. The
    // delegate needs the model in its constructor, hence model_ must stay declared before
    // delegate_.
    setModel(model_);
    setItemDelegate(delegate_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    // No cell editors open. Check boxes still work because the delegate's editorEvent toggles
    // them.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // Registered last, when the model is in place for any call from the core.
    core_->setObserver(this);
}

ReportView::~ReportView()
{
    // The core must not go on calling a view that is being destroyed.
    core_->setObserver(nullptr);
}

QRect ReportView::checkBoxRect(int row, int column)
{
    const QModelIndex index = model_->index(row, column);
    // Asking for the check state filters out cells without a box as well as items that do not
    // exist.
    if (!index.isValid() || !index.data(Qt::CheckStateRole).isValid())
        return QRect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // visualRect answers in viewport coordinates, and checkRect keeps them.
    option.rect = visualRect(index);
    return delegate_->checkRect(option, index);
}

void ReportView::rowsAboutToReset()
{
    // Opens a model reset that rowsReset closes. The two calls must come in pairs, with the core's
    // rows changing in between.
    model_->beginReset();
}

void ReportView::rowsReset()
{
    // Selection or focus changes caused by the reset are not the user's, so they must not reach
    // the core.
    syncing_ = true;
    model_->endReset();
    syncing_ = false;
}

void ReportView::columnsChanged()
{
    // A full reset makes the view read the column count again. Hiding comes after it, when the
    // sections exist, and fitting comes last because it skips hidden columns.
    model_->beginReset();
    model_->endReset();
    for (int i = 0; i < core_->columns()->GetCount(); ++i)
        setColumnHidden(i, !core_->columns()->GetAt(i)->IsVisible());
    fitColumns();
}

void ReportView::selectionChanged()
{
    // The selection is rebuilt from the core as one full-width range per row: rows 2 and 5 with
    // three columns give (2,0) to (2,2) and (5,0) to (5,2).
    QItemSelection selection;
    for (int n = 0; n < core_->selectedCount(); ++n) {
        const int row = core_->selectedAt(n);
        selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
    // Without this flag the select call would come back through the protected selectionChanged and
    // overwrite the core's selection while it is being shown.
    syncing_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (CXTPReportRow* focused = core_->focused()) {
        const QModelIndex index = model_->index(focused->GetIndex(), 0);
        // NoUpdate moves the current cell without disturbing the selection set just above.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    syncing_ = false;
}

void ReportView::rowChanged(int row)
{
    model_->cellsChanged(row);
}

void ReportView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (syncing_)
        return;
    std::vector<int> rows;
    // selectedRows gives one index for each fully selected row, so a row is not listed once per
    // column.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    core_->takeSelectionFromView(std::move(rows));
}

void ReportView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // An invalid current index is passed on as -1, meaning no focused row.
    if (!syncing_)
        core_->setFocused(current.isValid() ? current.row() : -1);
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    // Space toggles the row's check box whichever cell of the row is current.
    const QModelIndex current = currentIndex();
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && current.isValid()) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            CXTPReportRecordItem* item = model_->itemAt(model_->index(current.row(), column));
            if (item && item->GetHasCheckbox()) {
                // The first column whose item has a box wins, and just that one is toggled.
                // Returning here keeps the base class from also using the key; rows without a box
                // fall through to it.
                core_->userToggled(current.row(), column);
                return;
            }
        }
    }
    QTreeView::keyPressEvent(event);
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // The room for auto-sized columns depends on the viewport's width, so each resize shares it
    // out again.
    fitColumns();
}

void ReportView::fitColumns()
{
    // Auto-sized columns share what the fixed ones leave, in proportion to their widths.
    CXTPReportColumns* columns = core_->columns();
    int fixed = 0;
    long long autoTotal = 0;
    for (int i = 0; i < columns->GetCount(); ++i) {
        CXTPReportColumn* column = columns->GetAt(i);
        if (!column->IsVisible())
            continue;
        // Each auto-sized column weighs at least 1, so autoTotal is above zero whenever such a
        // column is visible and the division below cannot be by zero.
        if (column->IsAutoSize())
            autoTotal += std::max(1, column->GetWidth());
        else
            fixed += column->GetWidth();
    }
    // When the fixed columns alone exceed the viewport, the room is 0 rather than negative.
    const int room = std::max(0, viewport()->width() - fixed);
    int given = 0;
    int lastAuto = -1;
    for (int i = 0; i < columns->GetCount(); ++i) {
        CXTPReportColumn* column = columns->GetAt(i);
        if (!column->IsVisible())
            continue;
        int width = column->GetWidth();
        if (column->IsAutoSize()) {
            // With a viewport of 500 and 100 taken by fixed columns, the room is 400. Auto-sized
            // widths of 100 and 200 then give 400 * 100 / 300 = 133 and 400 * 200 / 300 = 266. The
            // sum is 399, so 1 pixel is left for the last column.
            width = static_cast<int>(room * std::max(1, column->GetWidth()) / autoTotal);
            given += width;
            lastAuto = i;
        }
        // No visible column gets narrower than 8 pixels, even when no room is left.
        header()->resizeSection(i, std::max(width, 8));
    }
    // Rounding leftovers go to the last auto-sized column, so the columns fill the width.
    if (lastAuto >= 0 && given < room)
        header()->resizeSection(lastAuto, header()->sectionSize(lastAuto) + room - given);
}

}  // namespace lx3d::xtp
