// Images of a control (the property grid's in-place buttons) by image identifier.
#pragma once

#include <memory>

#include <xtp/xtp_defs.h>

namespace lx3d::xtp {
class ImageStore;
}

class CXTPImageManager {
public:
    CXTPImageManager();
    ~CXTPImageManager();
    CXTPImageManager(const CXTPImageManager&) = delete;
    CXTPImageManager& operator=(const CXTPImageManager&) = delete;

    /** Stores icon resource nIDResourceIcon of the current resource module under the image
     *  identifier nIDCommand, at szIcon (0 x 0: the icon's own size); FALSE when the module has
     *  no such icon. Only the normal state is kept: the other states are drawn from it. */
    BOOL SetIcon(UINT nIDResourceIcon, UINT nIDCommand, CSize szIcon = CSize(0, 0),
                 XTPImageState imageState = xtpImageNormal);
    /** True when an image is stored under nIDCommand. */
    BOOL IsIconExists(UINT nIDCommand) const;

    /** The images as the control's widgets draw them. */
    lx3d::xtp::ImageStore* store() const { return m_store.get(); }

private:
    std::unique_ptr<lx3d::xtp::ImageStore> m_store;
};
