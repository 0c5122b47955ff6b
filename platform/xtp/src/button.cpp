/*
 * Loads an icon resource and shows it on an attached button at the requested size.
 */
#include <xtp/button.h>

#include <QAbstractButton>

BOOL CXTPButton::SetIcon(CSize size, UINT nID, UINT nHotID, BOOL bRedraw)
{
    if (!m_hWnd)
        return FALSE;
    auto icon = static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(nID),
                                              IMAGE_ICON, size.cx, size.cy, 0));
    return SetIcon(size, icon, NULL, bRedraw);
}

BOOL CXTPButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw)
{
    if (!m_hWnd || !hIcon)
        return FALSE;
    CButton::SetIcon(hIcon);
    // The HWND is the QWidget itself; a widget that is no QAbstractButton keeps its icon size.
    if (auto* button = qobject_cast<QAbstractButton*>(reinterpret_cast<QWidget*>(m_hWnd)))
        button->setIconSize(QSize(size.cx, size.cy));
    return TRUE;
}
