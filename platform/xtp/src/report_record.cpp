/*
 * Stores the report's data and gives rows their face towards the ReportCore. Records, record lists
 * and column lists take ownership of the pointers added to them and delete them in their
 * destructors. What is added learns its position from the container's count just before it is
 * appended. Row and selection objects hold no selection state here: their calls are passed on to
 * the core with an index.
 */
#include <xtp/report_record.h>

#include "report_core.h"

using lx3d::xtp::ReportCore;

void CXTPReportRecordItem::SetChecked(BOOL bChecked)
{
    // Stores a plain true or false, so that a BOOL such as 2 counts as checked.
    m_bChecked = bChecked != FALSE;
}

CString CXTPReportRecordItem::GetCaption(CXTPReportColumn*) const
{
    return CString();
}

CXTPReportRecordItemText::CXTPReportRecordItemText(LPCTSTR szText) : m_strText(szText ? szText : "")
{
}

void CXTPReportRecordItemText::SetValue(LPCTSTR szText)
{
    m_strText = szText ? szText : "";
}

CXTPReportRecord::~CXTPReportRecord()
{
    for (CXTPReportRecordItem* item : m_items)
        delete item;
}

CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* pItem)
{
    if (!pItem)
        return nullptr;
    pItem->m_pRecord = this;
    // The count is read before the append, so the first item gets 0 and the number equals its
    // place in m_items.
    pItem->m_nIndex = GetItemCount();
    m_items.push_back(pItem);
    return pItem;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(nIndex)];
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* pColumn) const
{
    // The item is picked by the column's item index, not by the column's position: a first column
    // with item index 2 shows the third item.
    return pColumn ? GetItem(pColumn->GetItemIndex()) : nullptr;
}

CXTPReportRecords::~CXTPReportRecords()
{
    RemoveAll();
}

CXTPReportRecord* CXTPReportRecords::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_records[static_cast<size_t>(nIndex)];
}

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* pRecord)
{
    // Null is refused, so RemoveAll and GetAt deal with real records only.
    if (!pRecord)
        return nullptr;
    pRecord->m_nIndex = GetCount();
    m_records.push_back(pRecord);
    return pRecord;
}

void CXTPReportRecords::RemoveAll()
{
    // Rows point at records: they go first, so that no row outlives its record.
    if (m_pCore)
        m_pCore->dropRows();
    // The list is emptied before the first delete, so m_records never holds a pointer to a
    // destroyed record.
    std::vector<CXTPReportRecord*> records;
    records.swap(m_records);
    for (CXTPReportRecord* record : records)
        delete record;
}

CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize,
                                   int nIconID, BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex),
      m_strName(strName ? strName : ""),
      m_nWidth(nWidth),
      m_bAutoSize(bAutoSize),
      m_nIconID(nIconID),
      m_bSortable(bSortable),
      m_bVisible(bVisible)
{
}

CXTPReportColumns::~CXTPReportColumns()
{
    for (CXTPReportColumn* column : m_columns)
        delete column;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_columns[static_cast<size_t>(nIndex)];
}

CXTPReportColumn* CXTPReportColumns::Add(CXTPReportColumn* pColumn)
{
    if (!pColumn)
        return nullptr;
    pColumn->m_nIndex = GetCount();
    m_columns.push_back(pColumn);
    return pColumn;
}

// ---- rows ----

CXTPReportControl* CXTPReportRow::GetControl() const
{
    return m_pCore->control();
}

BOOL CXTPReportRow::IsSelected() const
{
    return m_pCore->isSelected(m_nIndex);
}

void CXTPReportRow::SetSelected(BOOL bSelected)
{
    m_pCore->setSelected(m_nIndex, bSelected != FALSE);
}

int CXTPReportRows::GetCount() const
{
    return m_pCore->rowCount();
}

CXTPReportRow* CXTPReportRows::GetAt(int nIndex) const
{
    return m_pCore->row(nIndex);
}

int CXTPReportSelectedRows::GetCount() const
{
    return m_pCore->selectedCount();
}

CXTPReportRow* CXTPReportSelectedRows::GetAt(int nIndex) const
{
    // Two steps: the position within the selection gives a row index, and that index gives the
    // row.
    return m_pCore->row(m_pCore->selectedAt(nIndex));
}
