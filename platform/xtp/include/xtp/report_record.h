// Data of the report control: columns, records with their items, and the rows that show them.
//
// Records belong to the control they were added to; rows are made by Populate, one per record
// in record order, and live until the next Populate or until the records are removed.
#pragma once

#include <vector>

#include <xtp/xtp_defs.h>

class CXTPReportRecord;
class CXTPReportControl;
class CXTPReportColumn;

namespace lx3d::xtp {
class ReportCore;
}

/** One cell of a record: a text, optionally with a check box. */
class CXTPReportRecordItem {
public:
    CXTPReportRecordItem() = default;
    virtual ~CXTPReportRecordItem() = default;
    CXTPReportRecordItem(const CXTPReportRecordItem&) = delete;
    CXTPReportRecordItem& operator=(const CXTPReportRecordItem&) = delete;

    /** Gives the item a check box (the user toggles it; the control notifies its parent). */
    void HasCheckbox(BOOL bHasCheckbox = TRUE) { m_bHasCheckbox = bHasCheckbox != FALSE; }
    BOOL GetHasCheckbox() const { return m_bHasCheckbox; }
    /** Sets the check state without notifying anybody. */
    void SetChecked(BOOL bChecked);
    BOOL IsChecked() const { return m_bChecked; }
    /** Alignment flags (DT_* for the text, xtpColumnIcon* for the icon or check box). */
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
    int GetAlignment() const { return m_nAlignment; }
    /** Text shown in pColumn; empty for a plain item. */
    virtual CString GetCaption(CXTPReportColumn* pColumn) const;
    /** Record holding the item; NULL before it is added. */
    CXTPReportRecord* GetRecord() const { return m_pRecord; }
    /** Position of the item in its record; -1 before it is added. */
    int GetIndex() const { return m_nIndex; }

private:
    friend class CXTPReportRecord;
    CXTPReportRecord* m_pRecord = nullptr;
    int m_nIndex = -1;
    int m_nAlignment = 0;
    bool m_bHasCheckbox = false;
    bool m_bChecked = false;
};

/** An item showing a text. */
class CXTPReportRecordItemText : public CXTPReportRecordItem {
public:
    explicit CXTPReportRecordItemText(LPCTSTR szText = "");
    void SetValue(LPCTSTR szText);
    CString GetValue() const { return m_strText; }
    CString GetCaption(CXTPReportColumn* pColumn) const override { return m_strText; }

private:
    CString m_strText;
};

/** One line of data: items by index; a column shows the item at its item index. */
class CXTPReportRecord {
public:
    CXTPReportRecord() = default;
    virtual ~CXTPReportRecord();
    CXTPReportRecord(const CXTPReportRecord&) = delete;
    CXTPReportRecord& operator=(const CXTPReportRecord&) = delete;

    /** Appends pItem and takes ownership; returns it. */
    CXTPReportRecordItem* AddItem(CXTPReportRecordItem* pItem);
    /** Item at nIndex; NULL when out of range. */
    CXTPReportRecordItem* GetItem(int nIndex) const;
    /** Item shown in pColumn; NULL when the record has none there. */
    CXTPReportRecordItem* GetItem(CXTPReportColumn* pColumn) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    /** Position among the control's records; -1 before it is added. */
    int GetIndex() const { return m_nIndex; }

private:
    friend class CXTPReportRecords;
    std::vector<CXTPReportRecordItem*> m_items;
    int m_nIndex = -1;
};

/** The control's records in the order added; owns them. */
class CXTPReportRecords {
public:
    CXTPReportRecords() = default;
    CXTPReportRecords(const CXTPReportRecords&) = delete;
    CXTPReportRecords& operator=(const CXTPReportRecords&) = delete;
    ~CXTPReportRecords();

    int GetCount() const { return static_cast<int>(m_records.size()); }
    /** Record at nIndex; NULL when out of range. */
    CXTPReportRecord* GetAt(int nIndex) const;
    /** Appends pRecord and takes ownership; returns it. */
    CXTPReportRecord* Add(CXTPReportRecord* pRecord);
    /** Deletes every record; the rows that showed them go as well. */
    void RemoveAll();

private:
    friend class lx3d::xtp::ReportCore;
    lx3d::xtp::ReportCore* m_pCore = nullptr;
    std::vector<CXTPReportRecord*> m_records;
};

/** A column: caption, width, which item of a record it shows. */
class CXTPReportColumn {
public:
    /** Column showing item nItemIndex of each record. With bAutoSize the column takes its
     *  share (by nWidth) of the width that fixed columns leave; nWidth is in pixels. */
    CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize = TRUE,
                     int nIconID = XTP_REPORT_NOICON, BOOL bSortable = TRUE, BOOL bVisible = TRUE);
    virtual ~CXTPReportColumn() = default;
    CXTPReportColumn(const CXTPReportColumn&) = delete;
    CXTPReportColumn& operator=(const CXTPReportColumn&) = delete;

    int GetItemIndex() const { return m_nItemIndex; }
    CString GetCaption() const { return m_strName; }
    int GetWidth() const { return m_nWidth; }
    BOOL IsAutoSize() const { return m_bAutoSize; }
    int GetIconID() const { return m_nIconID; }
    /** Stored as given; this control never reorders rows by a header click. */
    BOOL IsSortable() const { return m_bSortable; }
    BOOL IsVisible() const { return m_bVisible; }
    /** Position among the control's columns; -1 before it is added. */
    int GetIndex() const { return m_nIndex; }

private:
    friend class CXTPReportColumns;
    int m_nItemIndex;
    CString m_strName;
    int m_nWidth;
    BOOL m_bAutoSize;
    int m_nIconID;
    BOOL m_bSortable;
    BOOL m_bVisible;
    int m_nIndex = -1;
};

/** The control's columns, left to right; owns them. */
class CXTPReportColumns {
public:
    CXTPReportColumns() = default;
    CXTPReportColumns(const CXTPReportColumns&) = delete;
    CXTPReportColumns& operator=(const CXTPReportColumns&) = delete;
    ~CXTPReportColumns();

    int GetCount() const { return static_cast<int>(m_columns.size()); }
    /** Column at nIndex; NULL when out of range. */
    CXTPReportColumn* GetAt(int nIndex) const;
    /** Appends pColumn and takes ownership; returns it. */
    CXTPReportColumn* Add(CXTPReportColumn* pColumn);

private:
    std::vector<CXTPReportColumn*> m_columns;
};

/** A shown line: the record at a position of the control. */
class CXTPReportRow {
public:
    CXTPReportRow(const CXTPReportRow&) = delete;
    CXTPReportRow& operator=(const CXTPReportRow&) = delete;

    /** Position from the top, counting from 0. */
    int GetIndex() const { return m_nIndex; }
    CXTPReportRecord* GetRecord() const { return m_pRecord; }
    CXTPReportControl* GetControl() const;
    BOOL IsSelected() const;
    /** Adds the row to the selection, or takes it out. */
    void SetSelected(BOOL bSelected);

private:
    friend class lx3d::xtp::ReportCore;
    CXTPReportRow(lx3d::xtp::ReportCore* core, CXTPReportRecord* record, int index)
        : m_pCore(core), m_pRecord(record), m_nIndex(index) {}
    lx3d::xtp::ReportCore* m_pCore;
    CXTPReportRecord* m_pRecord;
    int m_nIndex;
};

/** The shown rows from top to bottom. */
class CXTPReportRows {
public:
    int GetCount() const;
    /** Row at nIndex; NULL when out of range. */
    CXTPReportRow* GetAt(int nIndex) const;

private:
    friend class lx3d::xtp::ReportCore;
    explicit CXTPReportRows(lx3d::xtp::ReportCore* core) : m_pCore(core) {}
    lx3d::xtp::ReportCore* m_pCore;
};

/** The selected rows, top to bottom. */
class CXTPReportSelectedRows {
public:
    int GetCount() const;
    /** The nIndex-th selected row counting from the top; NULL when out of range. */
    CXTPReportRow* GetAt(int nIndex) const;

private:
    friend class lx3d::xtp::ReportCore;
    explicit CXTPReportSelectedRows(lx3d::xtp::ReportCore* core) : m_pCore(core) {}
    lx3d::xtp::ReportCore* m_pCore;
};

/** The notification record of XTP_NM_REPORT_CHECKED (and the pack's other item notices). */
struct XTP_NM_REPORTRECORDITEM {
    NMHDR hdr;
    CXTPReportRow* pRow;
    CXTPReportRecordItem* pItem;
    CXTPReportColumn* pColumn;
    POINT pt;
};
