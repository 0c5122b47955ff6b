/*
 * Implements the rows of a property grid: a tree of items that own their children and buttons,
 * with text or number values that can be bound to a variable of the caller. Rows can be built
 * before they join a grid; AttachTo then gives a whole subtree its core. From then on changes ask
 * the core for a new layout, and OnValueChanged, the path of a user's edit, also notifies the
 * owner.
 */
#include <xtp/property_grid_item.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "grid_core.h"

using lx3d::xtp::GridCore;

// ---- CXTPPropertyGridItems ----

CXTPPropertyGridItems::~CXTPPropertyGridItems()
{
    RemoveAll();
}

int CXTPPropertyGridItems::GetCount() const
{
    return static_cast<int>(m_items.size());
}

CXTPPropertyGridItem* CXTPPropertyGridItems::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(nIndex)];
}

void CXTPPropertyGridItems::RemoveAll()
{
    // Detach first: a row's destructor may ask its grid about the list it is leaving.
    std::vector<CXTPPropertyGridItem*> items;
    items.swap(m_items);
    for (CXTPPropertyGridItem* item : items)
        delete item;
}

void CXTPPropertyGridItems::Append(CXTPPropertyGridItem* pItem)
{
    m_items.push_back(pItem);
}

// ---- CXTPPropertyGridInplaceButton(s) ----

CXTPPropertyGridInplaceButton::CXTPPropertyGridInplaceButton(UINT nID) : m_nID(nID) {}

CXTPPropertyGridInplaceButton::~CXTPPropertyGridInplaceButton() = default;

void CXTPPropertyGridInplaceButton::SetCaption(LPCTSTR lpszCaption)
{
    m_strCaption = lpszCaption ? lpszCaption : "";
}

CXTPPropertyGridInplaceButtons::~CXTPPropertyGridInplaceButtons()
{
    RemoveAll();
}

// Takes ownership: RemoveAll deletes every button in the list, so one button must not be added
// twice. The link to the row lets the view find the button's rectangle.
CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::AddButton(
    CXTPPropertyGridInplaceButton* pButton)
{
    if (!pButton)
        return nullptr;
    pButton->m_pItem = m_pItem;
    m_buttons.push_back(pButton);
    return pButton;
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_buttons[static_cast<size_t>(nIndex)];
}

void CXTPPropertyGridInplaceButtons::RemoveAll()
{
    std::vector<CXTPPropertyGridInplaceButton*> buttons;
    buttons.swap(m_buttons);
    for (CXTPPropertyGridInplaceButton* button : buttons)
        delete button;
}

// ---- CXTPPropertyGridItem ----

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR lpszCaption, LPCTSTR strValue,
                                           CString* pBindString)
    : m_strCaption(lpszCaption ? lpszCaption : ""),
      m_strValue(strValue ? strValue : ""),
      m_pBindString(pBindString),
      m_buttons(this)
{
    // A NULL value means the bound variable supplies the starting text: if it holds abc, the row
    // shows abc. A given value, even an empty one, wins and is not written to the variable here.
    if (m_pBindString && !strValue)
        m_strValue = *m_pBindString;
}

CXTPPropertyGridItem::~CXTPPropertyGridItem()
{
    // Children go first, while this row can still report to the core; each child reports its own
    // end in the same way.
    m_childs.RemoveAll();
    if (m_pCore)
        m_pCore->rowDestroyed(this);
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* pItem)
{
    if (!pItem)
        return nullptr;
    pItem->m_pParent = this;
    m_childs.Append(pItem);
    if (m_pCore) {
        pItem->AttachTo(m_pCore);
        if (m_bExpanded)
            m_pCore->rowsChanged();
    }
    return pItem;
}

// Recursive, so children added before their parent joined a grid are attached with it.
void CXTPPropertyGridItem::AttachTo(GridCore* core)
{
    m_pCore = core;
    for (CXTPPropertyGridItem* child : m_childs.m_items)
        child->AttachTo(core);
}

void CXTPPropertyGridItem::SetCaption(LPCTSTR lpszCaption)
{
    m_strCaption = lpszCaption ? lpszCaption : "";
    if (m_pCore)
        m_pCore->rowsChanged();
}

void CXTPPropertyGridItem::SetValue(CString strValue)
{
    m_strValue = strValue;
    // Written at once, so the bound variable must live as long as the row can be changed.
    if (m_pBindString)
        *m_pBindString = strValue;
    if (m_pCore)
        m_pCore->rowsChanged();
}

void CXTPPropertyGridItem::Expand()
{
    if (m_bExpanded)
        return;
    m_bExpanded = true;
    if (m_pCore)
        m_pCore->rowsChanged();
}

void CXTPPropertyGridItem::Collapse()
{
    if (!m_bExpanded)
        return;
    m_bExpanded = false;
    if (m_pCore)
        m_pCore->rowsChanged();
}

void CXTPPropertyGridItem::Select()
{
    if (m_pCore)
        m_pCore->select(this);
}

BOOL CXTPPropertyGridItem::IsSelected() const
{
    return m_pCore && m_pCore->selected() == this;
}

int CXTPPropertyGridItem::GetIndent() const
{
    int depth = 0;
    for (const CXTPPropertyGridItem* p = m_pParent; p; p = p->m_pParent)
        ++depth;
    return depth;
}

void CXTPPropertyGridItem::OnValueChanged(CString strValue)
{
    // The value is stored first so that the owner reads the new one. The owner may delete this row
    // while it is notified, so nothing may touch the row afterwards.
    SetValue(strValue);
    if (m_pCore)
        m_pCore->notify(XTP_PGN_ITEMVALUE_CHANGED, reinterpret_cast<LPARAM>(this));
}

// ---- CXTPPropertyGridItemNumber ----

namespace {

CString FormatLong(long value)
{
    char buffer[24];
    // The last byte is kept back for the terminator, which to_chars does not write; a 64-bit long
    // needs at most 20 characters.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *end = '\0';
    return CString(buffer);
}

// Reads a leading decimal number and ignores what follows: two spaces and +42px give 42. Text
// without a number, or one too large for long, leaves the initial 0. The plus is skipped here
// because from_chars accepts only a minus.
long ParseLong(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos < text.size() && text[pos] == '+')
        ++pos;
    long value = 0;
    std::from_chars(text.data() + pos, text.data() + text.size(), value);
    return value;
}

}  // namespace

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(LPCTSTR strCaption, long nValue,
                                                       long* pBindNumber)
    : CXTPPropertyGridItem(strCaption), m_nValue(nValue), m_pBindNumber(pBindNumber)
{
}

void CXTPPropertyGridItemNumber::SetNumber(long nValue)
{
    m_nValue = nValue;
    if (m_pBindNumber)
        *m_pBindNumber = nValue;
    // The base version must be named: a plain SetValue would be the override below, which calls
    // SetNumber again without end.
    CXTPPropertyGridItem::SetValue(FormatLong(nValue));
}

CString CXTPPropertyGridItemNumber::GetValue() const
{
    return FormatLong(m_nValue);
}

void CXTPPropertyGridItemNumber::SetValue(CString strValue)
{
    SetNumber(ParseLong(static_cast<LPCTSTR>(strValue)));
}

// ---- CXTPPropertyGridItemCategory ----

CXTPPropertyGridItemCategory::CXTPPropertyGridItemCategory(LPCTSTR strCaption)
    : CXTPPropertyGridItem(strCaption)
{
    SetCategory();
}
