// Push button of the component pack that shows an icon.
#pragma once

#include <xtp/xtp_defs.h>

class CXTPButton : public CButton {
public:
    CXTPButton() = default;
    ~CXTPButton() override = default;

    /** Shows icon resource nID of the current resource module at size (nHotID, the image
     *  under the mouse, is not drawn differently); FALSE when the module has no such icon
     *  or the button has no window yet. */
    BOOL SetIcon(CSize size, UINT nID, UINT nHotID = 0, BOOL bRedraw = TRUE);
    /** Shows hIcon at size; FALSE for a NULL icon or a button without window. */
    BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = NULL, BOOL bRedraw = TRUE);
};
