/*
 * Loads icon resources, converts them to QIcon and keeps one per identifier for views to draw.
 */
#include <xtp/image_manager.h>

#include <lx3d/mfc/qt_bridge.h>

#include "image_store.h"

CXTPImageManager::CXTPImageManager() : m_store(std::make_unique<lx3d::xtp::ImageStore>()) {}

CXTPImageManager::~CXTPImageManager() = default;

BOOL CXTPImageManager::SetIcon(UINT nIDResourceIcon, UINT nIDCommand, CSize szIcon,
                               XTPImageState imageState)
{
    // Only the normal image is stored; for xtpImageHot, say, the call returns FALSE and changes
    // nothing.
    if (imageState != xtpImageNormal)
        return FALSE;
    auto icon = static_cast<HICON>(LoadImageA(AfxGetResourceHandle(),
                                              MAKEINTRESOURCE(nIDResourceIcon), IMAGE_ICON,
                                              szIcon.cx, szIcon.cy, LR_DEFAULTCOLOR));
    if (!icon)
        return FALSE;
    const QIcon image = lx3d::mfc::IconOf(icon);
    if (image.isNull())
        return FALSE;
    // Reached only with a usable image, so a failed load keeps the earlier icon.
    m_store->set(nIDCommand, image);
    return TRUE;
}

BOOL CXTPImageManager::IsIconExists(UINT nIDCommand) const
{
    return m_store->contains(nIDCommand);
}
