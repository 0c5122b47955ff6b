/*
 * Joins the control's window to a Qt view over a shared core. Columns, records and rows live in
 * the core and can exist before any window does; Bind adds the view once there is a window, and
 * many calls run it first. A toggled check box travels back from the core through the sink to the
 * parent window as WM_NOTIFY.
 */
#include <xtp/report_control.h>

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "report_core.h"
#include "report_view.h"

using lx3d::xtp::ReportCore;
using lx3d::xtp::ReportView;

struct CXTPReportControl::Binding {
    HWND hwnd = NULL;
    QPointer<ReportView> view;
};

CXTPReportControl::CXTPReportControl()
    : m_pCore(std::make_unique<ReportCore>(this)), m_pBinding(std::make_unique<Binding>())
{
    // The lambda holds a bare this, so the destructor empties the sink again.
    m_pCore->setSink([this](XTP_NM_REPORTRECORDITEM& notice) { NotifyParent(notice); });
}

CXTPReportControl::~CXTPReportControl()
{
    // The view reads the rows: it goes before they do.
    delete m_pBinding->view.data();
    m_pCore->setSink({});
}

BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->GetSafeHwnd())
        return FALSE;
    if (!CWnd::Create(XTPREPORTCTRL_CLASSNAME, "", dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    Bind();
    return TRUE;
}

void CXTPReportControl::Bind() const
{
    // Repeated calls are cheap: nothing happens while the view lives on the current window. A
    // different handle, or a view that Qt deleted (the QPointer then reads null), leads to a new
    // view.
    if (!m_hWnd || (m_pBinding->hwnd == m_hWnd && m_pBinding->view))
        return;
    // The window handle is the address of the host widget, which becomes the view's parent.
    auto* host = reinterpret_cast<QWidget*>(m_hWnd);
    auto* view = new ReportView(m_pCore.get(), host);
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(view);
    // Columns added before the window existed had no view to announce them to, so the new view is
    // told now.
    view->columnsChanged();
    view->show();
    m_pBinding->hwnd = m_hWnd;
    m_pBinding->view = view;
}

ReportView* CXTPReportControl::GetReportView() const
{
    Bind();
    return m_hWnd ? m_pBinding->view.data() : nullptr;
}

void CXTPReportControl::NotifyParent(XTP_NM_REPORTRECORDITEM& notice)
{
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent)
        return;
    // The core leaves these two header fields empty because it knows no window. SendMessage
    // returns only after the parent has handled the notice, so a pointer to the caller's local is
    // enough. The handler may destroy this control, so nothing may touch members afterwards.
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    parent->SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn)
{
    Bind();
    return pColumn ? m_pCore->addColumn(pColumn) : nullptr;
}

CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord)
{
    return m_pCore->records()->Add(pRecord);
}

void CXTPReportControl::ResetContent(BOOL bUpdateControl)
{
    Bind();
    m_pCore->records()->RemoveAll();
}

void CXTPReportControl::Populate()
{
    Bind();
    m_pCore->populate();
}

CXTPReportColumns* CXTPReportControl::GetColumns() const
{
    return m_pCore->columns();
}

CXTPReportRecords* CXTPReportControl::GetRecords() const
{
    return m_pCore->records();
}

CXTPReportRows* CXTPReportControl::GetRows() const
{
    return m_pCore->rows();
}

CXTPReportSelectedRows* CXTPReportControl::GetSelectedRows() const
{
    Bind();
    return m_pCore->selectedRows();
}

void CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow)
{
    Bind();
    // An index means something only within its own control: a row of another one would select an
    // unrelated row here.
    if (pRow && pRow->GetControl() == this)
        m_pCore->selectOnly(pRow->GetIndex());
}

CXTPReportRow* CXTPReportControl::GetFocusedRow() const
{
    return m_pCore->focused();
}
