// The report control: columns over records, one row per record, check boxes that notify the
// parent (WM_NOTIFY, XTP_NM_REPORT_CHECKED). Rows keep the order of the records: the control
// never sorts them by a header click, and its cells are not edited in place.
#pragma once

#include <memory>

#include <xtp/report_record.h>

namespace lx3d::xtp {
class ReportCore;
class ReportView;
}

/** Columns, records and rows live in this object; its widgets are built inside the window it
 *  is attached to (by Create, or by DDX_Control on a template's custom control). */
class CXTPReportControl : public CWnd {
public:
    CXTPReportControl();
    ~CXTPReportControl() override;

    /** Creates the control as child nID of pParentWnd at rect (parent client pixels). */
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /** Appends a column and takes ownership; returns it. */
    CXTPReportColumn* AddColumn(CXTPReportColumn* pColumn);
    /** Appends a record and takes ownership; it shows after the next Populate. */
    CXTPReportRecord* AddRecord(CXTPReportRecord* pRecord);
    /** Deletes every record and row (the columns stay). */
    void ResetContent(BOOL bUpdateControl = TRUE);
    /** Makes the rows anew, one per record in record order; nothing is selected afterwards. */
    void Populate();

    CXTPReportColumns* GetColumns() const;
    CXTPReportRecords* GetRecords() const;
    CXTPReportRows* GetRows() const;
    CXTPReportSelectedRows* GetSelectedRows() const;
    /** Makes pRow the focused row, selected alone, and scrolls it into view. */
    void SetFocusedRow(CXTPReportRow* pRow);
    CXTPReportRow* GetFocusedRow() const;

    /** The Qt side, for tests and the host's scripted runs; NULL without a window. */
    lx3d::xtp::ReportView* GetReportView() const;

private:
    /** Builds the control's widgets inside the attached window (once per window). */
    void Bind() const;
    void NotifyParent(XTP_NM_REPORTRECORDITEM& notice);

    std::unique_ptr<lx3d::xtp::ReportCore> m_pCore;
    struct Binding;
    std::unique_ptr<Binding> m_pBinding;  // the widgets in the window, which owns them
};
