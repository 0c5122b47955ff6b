/*
 * Joins a grid window to its rows and its Qt widget. The core holds rows, selection and divider
 * with or without a window; Bind builds the widget over that core once a window is attached. User
 * actions travel back from the core through its sink to NotifyOwner, which sends them to the
 * parent window.
 */
#include <xtp/property_grid.h>

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "grid_core.h"
#include "property_grid_view.h"

using lx3d::xtp::GridCore;
using lx3d::xtp::PropertyGridWidget;

struct CXTPPropertyGrid::Binding {
    HWND hwnd = NULL;
    // Becomes null by itself when the host window deletes its child widget.
    QPointer<PropertyGridWidget> widget;
};

CXTPPropertyGrid::CXTPPropertyGrid()
    : m_pImageManager(std::make_unique<CXTPImageManager>()),
      m_pCore(std::make_unique<GridCore>()),
      m_pBinding(std::make_unique<Binding>())
{
    // The sink captures this, so the destructor empties it before the rows go.
    m_pCore->setSink([this](WPARAM code, LPARAM object) { return NotifyOwner(code, object); });
}

CXTPPropertyGrid::~CXTPPropertyGrid()
{
    // The widgets read the rows: they go before the rows do.
    delete m_pBinding->widget.data();
    m_pCore->setSink({});
    m_pCore->clear();
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->GetSafeHwnd())
        return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (!CWnd::Create(XTPPROPERTYGRID_CLASSNAME, "", style, rect, pParentWnd, nID))
        return FALSE;
    Bind();
    return TRUE;
}

// AddCategory, ResetContent and others call this, so a window attached without Create gets its
// widget on first use. A new handle or a deleted widget makes it build again.
void CXTPPropertyGrid::Bind() const
{
    if (!m_hWnd || (m_pBinding->hwnd == m_hWnd && m_pBinding->widget))
        return;
    auto* host = reinterpret_cast<QWidget*>(m_hWnd);
    auto* widget = new PropertyGridWidget(m_pCore.get(), m_pImageManager->store(), host);
    widget->setHelpVisible(m_bHelpVisible);
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(widget);
    widget->show();
    m_pBinding->hwnd = m_hWnd;
    m_pBinding->widget = widget;
}

PropertyGridWidget* CXTPPropertyGrid::GetGridWidget() const
{
    Bind();
    return m_hWnd ? m_pBinding->widget.data() : nullptr;
}

LRESULT CXTPPropertyGrid::NotifyOwner(WPARAM code, LPARAM object)
{
    // SendMessage returns only when the parent has handled the notice, so its result can be passed
    // on.
    CWnd* owner = m_hWnd ? GetParent() : nullptr;
    return owner ? owner->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, code, object) : 0;
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCTSTR strCaption,
                                                    CXTPPropertyGridItem* pCategory)
{
    Bind();
    return m_pCore->addCategory(strCaption, pCategory);
}

void CXTPPropertyGrid::ResetContent()
{
    Bind();
    m_pCore->clear();
}

CXTPPropertyGridItems* CXTPPropertyGrid::GetCategories() const
{
    return m_pCore->categories();
}

CXTPPropertyGridItem* CXTPPropertyGrid::GetSelectedItem() const
{
    return m_pCore->selected();
}

void CXTPPropertyGrid::SetViewDivider(double dDivider)
{
    Bind();
    m_pCore->setDivider(dDivider);
}

void CXTPPropertyGrid::ShowHelp(BOOL bShow)
{
    // Stored before Bind, which hands the flag to a widget it builds; without a window the choice
    // waits here.
    m_bHelpVisible = bShow != FALSE;
    Bind();
    if (m_pBinding->widget)
        m_pBinding->widget->setHelpVisible(m_bHelpVisible);
}

BOOL CXTPPropertyGrid::IsHelpVisible() const
{
    return m_bHelpVisible;
}
