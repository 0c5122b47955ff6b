// The state behind one report control, apart from its widgets: columns, records, the rows
// made from them, the selection, and the owner to notify when a check box is toggled.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <xtp/report_record.h>

namespace lx3d::xtp {

/** What the control's view needs to hear. */
class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    /** Rows are about to be replaced or deleted. */
    virtual void rowsAboutToReset() = 0;
    /** Rows were replaced. */
    virtual void rowsReset() = 0;
    /** A column was added. */
    virtual void columnsChanged() = 0;
    /** The selection was changed through the API. */
    virtual void selectionChanged() = 0;
    /** A cell of row changed its content. */
    virtual void rowChanged(int row) = 0;
};

class ReportCore {
public:
    /** Receives the check notification; the record's hdr is filled but for hwndFrom/idFrom. */
    using Sink = std::function<void(XTP_NM_REPORTRECORDITEM&)>;

    explicit ReportCore(CXTPReportControl* control);
    ReportCore(const ReportCore&) = delete;
    ReportCore& operator=(const ReportCore&) = delete;
    ~ReportCore();

    CXTPReportControl* control() const { return control_; }
    CXTPReportRecords* records() { return &records_; }
    CXTPReportColumns* columns() { return &columns_; }
    CXTPReportRows* rows() { return &rowsView_; }
    CXTPReportSelectedRows* selectedRows() { return &selectedView_; }

    CXTPReportColumn* addColumn(CXTPReportColumn* column);
    /** Rows anew from the records, one per record in order; nothing selected. */
    void populate();
    /** Deletes the rows (the records are going or have changed under them). */
    void dropRows();

    int rowCount() const { return static_cast<int>(rows_.size()); }
    CXTPReportRow* row(int index) const;

    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    void selectOnly(int row);
    int selectedCount() const { return static_cast<int>(selected_.size()); }
    /** The n-th selected row from the top; -1 when out of range. */
    int selectedAt(int n) const;
    /** The view's selection became rows (any order); does not echo back to the view. */
    void takeSelectionFromView(std::vector<int> rows);

    CXTPReportRow* focused() const { return focused_ >= 0 ? row(focused_) : nullptr; }
    void setFocused(int row) { focused_ = row; }

    /** The user toggled the check box of row's item in column: flips it, then notifies. */
    void userToggled(int row, int column);

    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setObserver(ReportObserver* observer) { observer_ = observer; }

private:
    CXTPReportControl* control_;
    CXTPReportRecords records_;
    CXTPReportColumns columns_;
    CXTPReportRows rowsView_;
    CXTPReportSelectedRows selectedView_;
    std::vector<std::unique_ptr<CXTPReportRow>> rows_;
    std::vector<int> selected_;  // sorted row indices
    int focused_ = -1;
    ReportObserver* observer_ = nullptr;
    Sink sink_;
};

}  // namespace lx3d::xtp
