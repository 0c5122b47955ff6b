// Rows of the property grid: text rows, number rows, categories and their in-place buttons.
//
// A row belongs to the row or grid it was added to, which deletes it (with its children and
// buttons) when the grid is cleared. Rows live outside any widget: the grid's view reads them.
#pragma once

#include <vector>

#include <xtp/xtp_defs.h>

class CXTPPropertyGridItem;
class CXTPPropertyGridInplaceButtons;

namespace lx3d::xtp {
class GridCore;
}

/** Ordered list of rows (a row's children or the grid's categories); owns its rows. */
class CXTPPropertyGridItems {
public:
    CXTPPropertyGridItems() = default;
    CXTPPropertyGridItems(const CXTPPropertyGridItems&) = delete;
    CXTPPropertyGridItems& operator=(const CXTPPropertyGridItems&) = delete;
    ~CXTPPropertyGridItems();

    /** Number of rows. */
    int GetCount() const;
    /** Row at nIndex counting from 0; NULL when out of range. */
    CXTPPropertyGridItem* GetAt(int nIndex) const;
    /** Deletes every row. */
    void RemoveAll();

private:
    friend class CXTPPropertyGridItem;
    friend class lx3d::xtp::GridCore;
    void Append(CXTPPropertyGridItem* pItem);
    std::vector<CXTPPropertyGridItem*> m_items;
};

/** Button drawn inside a row's value cell; pressing it sends XTP_PGN_INPLACEBUTTONDOWN. */
class CXTPPropertyGridInplaceButton {
public:
    /** Button with the identifier nID (the page tells buttons apart by it). */
    explicit CXTPPropertyGridInplaceButton(UINT nID = 0);
    virtual ~CXTPPropertyGridInplaceButton();
    CXTPPropertyGridInplaceButton(const CXTPPropertyGridInplaceButton&) = delete;
    CXTPPropertyGridInplaceButton& operator=(const CXTPPropertyGridInplaceButton&) = delete;

    /** Identifier given at construction. */
    UINT GetID() const { return m_nID; }
    /** Row the button was added to; NULL before it is added. */
    CXTPPropertyGridItem* GetItem() const { return m_pItem; }
    /** Text shown on the button. */
    void SetCaption(LPCTSTR lpszCaption);
    CString GetCaption() const { return m_strCaption; }
    /** Width in pixels; 0 (the default) sizes the button to its caption or image. */
    void SetWidth(int nWidth) { m_nWidth = nWidth; }
    int GetWidth() const { return m_nWidth; }
    /** Image identifier in the grid's image manager; -1 (the default) shows no image. */
    void SetIconIndex(int nIconIndex) { m_nIconIndex = nIconIndex; }
    int GetIconIndex() const { return m_nIconIndex; }

private:
    friend class CXTPPropertyGridInplaceButtons;
    UINT m_nID;
    CXTPPropertyGridItem* m_pItem = nullptr;
    CString m_strCaption;
    int m_nWidth = 0;
    int m_nIconIndex = -1;
};

/** The in-place buttons of one row, left to right; owns them. */
class CXTPPropertyGridInplaceButtons {
public:
    explicit CXTPPropertyGridInplaceButtons(CXTPPropertyGridItem* pItem) : m_pItem(pItem) {}
    CXTPPropertyGridInplaceButtons(const CXTPPropertyGridInplaceButtons&) = delete;
    CXTPPropertyGridInplaceButtons& operator=(const CXTPPropertyGridInplaceButtons&) = delete;
    ~CXTPPropertyGridInplaceButtons();

    /** Adds pButton as the last button of the row and takes ownership; returns it. */
    CXTPPropertyGridInplaceButton* AddButton(CXTPPropertyGridInplaceButton* pButton);
    /** Number of buttons. */
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    /** Button at nIndex; NULL when out of range. */
    CXTPPropertyGridInplaceButton* GetAt(int nIndex) const;
    /** Deletes every button. */
    void RemoveAll();

private:
    CXTPPropertyGridItem* m_pItem;
    std::vector<CXTPPropertyGridInplaceButton*> m_buttons;
};

/** A text row: caption and value text; also the base of number rows and categories. */
class CXTPPropertyGridItem {
public:
    /** Row with a caption and a value; pBindString, when given, receives every new value. */
    CXTPPropertyGridItem(LPCTSTR lpszCaption, LPCTSTR strValue = NULL, CString* pBindString = NULL);
    virtual ~CXTPPropertyGridItem();
    CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
    CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

    /** Adds pItem as the last child and takes ownership; returns pItem. */
    CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* pItem);
    /** The child rows in order (never NULL). */
    CXTPPropertyGridItems* GetChilds() const { return &m_childs; }
    /** True when the row has at least one child. */
    BOOL HasChilds() const { return m_childs.GetCount() > 0; }
    /** Row this one was added to; NULL for a category (a top-level row). */
    CXTPPropertyGridItem* GetParentItem() const { return m_pParent; }

    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR lpszCaption);
    /** The value as text. */
    virtual CString GetValue() const { return m_strValue; }
    /** Sets the value without notifying anybody. */
    virtual void SetValue(CString strValue);

    /** A read-only row shows its value but cannot be edited in place. */
    void SetReadOnly(BOOL bReadOnly = TRUE) { m_bReadOnly = bReadOnly; }
    BOOL GetReadOnly() const { return m_bReadOnly; }
    /** Identifier of the row; 0 unless set. */
    void SetID(UINT nID) { m_nID = nID; }
    UINT GetID() const { return m_nID; }

    /** Shows the children (they still need expanded ancestors to be seen). */
    void Expand();
    /** Hides the children. */
    void Collapse();
    BOOL IsExpanded() const { return m_bExpanded; }

    /** Makes this row the grid's selected row and scrolls it into view; needs the row to be
     *  in a grid, otherwise nothing happens. */
    void Select();
    /** True when the row is the grid's selected row. */
    BOOL IsSelected() const;

    /** True for a top-level category row. */
    BOOL IsCategory() const { return m_bCategory; }
    /** Nesting depth: 0 for a category, 1 for its rows, ... */
    int GetIndent() const;
    /** The row's in-place buttons (never NULL). */
    CXTPPropertyGridInplaceButtons* GetInplaceButtons() const { return &m_buttons; }

    /** Called when the user has typed a new value: stores it and tells the grid's owner
     *  (XTP_PGN_ITEMVALUE_CHANGED). */
    virtual void OnValueChanged(CString strValue);

protected:
    /** Used by categories. */
    void SetCategory() { m_bCategory = true; }

private:
    friend class CXTPPropertyGridItems;
    friend class lx3d::xtp::GridCore;
    void AttachTo(lx3d::xtp::GridCore* core);

    CString m_strCaption;
    CString m_strValue;
    CString* m_pBindString;
    CXTPPropertyGridItem* m_pParent = nullptr;
    lx3d::xtp::GridCore* m_pCore = nullptr;
    // Part of the row (not separate allocations): grids hold tens of thousands of rows.
    mutable CXTPPropertyGridItems m_childs;
    mutable CXTPPropertyGridInplaceButtons m_buttons;
    UINT m_nID = 0;
    bool m_bReadOnly = false;
    bool m_bExpanded = false;
    bool m_bCategory = false;
};

/** A row whose value is an integer. */
class CXTPPropertyGridItemNumber : public CXTPPropertyGridItem {
public:
    /** Number row; pBindNumber, when given, receives every new value. */
    CXTPPropertyGridItemNumber(LPCTSTR strCaption, long nValue = 0, long* pBindNumber = NULL);

    long GetNumber() const { return m_nValue; }
    /** Sets the number and its text without notifying anybody. */
    void SetNumber(long nValue);
    /** Value text: the decimal number. */
    CString GetValue() const override;
    /** Parses a decimal integer (leading blanks and sign allowed; 0 for no digits). */
    void SetValue(CString strValue) override;

private:
    long m_nValue;
    long* m_pBindNumber;
};

/** A top-level row that groups rows; made by CXTPPropertyGrid::AddCategory. */
class CXTPPropertyGridItemCategory : public CXTPPropertyGridItem {
public:
    explicit CXTPPropertyGridItemCategory(LPCTSTR strCaption);
};
