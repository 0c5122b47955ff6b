/*
 * Builds rows from the records and keeps selection and focus as indices into them, so both are
 * dropped whenever the rows are. The observer hears of a reset before the old rows are deleted and
 * again once the new state is complete. The selected indices stay sorted and without duplicates,
 * which the binary searches rely on.
 */
#include "report_core.h"

#include <algorithm>

namespace lx3d::xtp {

ReportCore::ReportCore(CXTPReportControl* control)
    : control_(control), rowsView_(this), selectedView_(this)
{
    records_.m_pCore = this;
}

ReportCore::~ReportCore()
{
    // Cleared first, so that nothing during teardown calls the view. The records outlive this
    // body, and without their back pointer they cannot reach a half-destroyed core.
    observer_ = nullptr;
    rows_.clear();
    records_.m_pCore = nullptr;
}

CXTPReportColumn* ReportCore::addColumn(CXTPReportColumn* column)
{
    columns_.Add(column);
    if (observer_)
        observer_->columnsChanged();
    return column;
}

void ReportCore::populate()
{
    if (observer_)
        observer_->rowsAboutToReset();
    rows_.clear();
    selected_.clear();
    focused_ = -1;
    const int count = records_.GetCount();
    rows_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows_.emplace_back(new CXTPReportRow(this, records_.GetAt(i), i));
    if (observer_)
        observer_->rowsReset();
}

void ReportCore::dropRows()
{
    // Repeated calls before the next populate reset the view only once.
    if (rows_.empty())
        return;
    if (observer_)
        observer_->rowsAboutToReset();
    rows_.clear();
    selected_.clear();
    focused_ = -1;
    if (observer_)
        observer_->rowsReset();
}

CXTPReportRow* ReportCore::row(int index) const
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

bool ReportCore::isSelected(int row) const
{
    return std::binary_search(selected_.begin(), selected_.end(), row);
}

void ReportCore::setSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    // The search gives both the answer and the insertion point. With 1 and 4 selected, row 3 stops
    // at 4 and goes in before it, giving 1, 3, 4.
    auto it = std::lower_bound(selected_.begin(), selected_.end(), row);
    const bool present = it != selected_.end() && *it == row;
    if (present == selected)
        return;
    if (selected)
        selected_.insert(it, row);
    else
        selected_.erase(it);
    if (observer_)
        observer_->selectionChanged();
}

void ReportCore::selectOnly(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    selected_.assign(1, row);
    focused_ = row;
    if (observer_)
        observer_->selectionChanged();
}

int ReportCore::selectedAt(int n) const
{
    if (n < 0 || n >= selectedCount())
        return -1;
    return selected_[static_cast<size_t>(n)];
}

void ReportCore::takeSelectionFromView(std::vector<int> rows)
{
    // unique removes only neighbouring duplicates, so sorting comes first: 5, 2, 5 becomes 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selected_ = std::move(rows);
}

void ReportCore::userToggled(int rowIndex, int column)
{
    CXTPReportRow* row = this->row(rowIndex);
    CXTPReportColumn* col = columns_.GetAt(column);
    if (!row || !col)
        return;
    CXTPReportRecordItem* item = row->GetRecord()->GetItem(col);
    if (!item || !item->GetHasCheckbox())
        return;
    // The flip precedes the repaint and the notice, so the view and the owner both see the new
    // state.
    item->SetChecked(!item->IsChecked());
    if (observer_)
        observer_->rowChanged(rowIndex);
    // The notice carries bare pointers to the row, item and column; a handler that repopulates
    // makes the row pointer stale.
    XTP_NM_REPORTRECORDITEM notice{};
    notice.hdr.code = XTP_NM_REPORT_CHECKED;
    notice.pRow = row;
    notice.pItem = item;
    notice.pColumn = col;
    // Last step: the owner may repopulate (and delete this row) while handling it.
    // A copy: the owner may destroy the control, and with it this core, while it handles this.
    Sink sink = sink_;
    if (sink)
        sink(notice);
}

}  // namespace lx3d::xtp
