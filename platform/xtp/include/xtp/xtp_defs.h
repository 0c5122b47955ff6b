// Messages, notification codes and constants of the component pack.
#pragma once

#include <afxwin.h>

/** Window classes of the report control and the property grid in dialog templates. */
#define XTPREPORTCTRL_CLASSNAME "XTPReport"
#define XTPPROPERTYGRID_CLASSNAME "XTPPropertyGrid"

/** Message the property grid sends its owner: wParam = XTP_PGN_* code, lParam = the object. */
#define XTPWM_PROPERTYGRID_NOTIFY 0x2ADF

/** A row's value was changed by the user; lParam is the CXTPPropertyGridItem*. */
#define XTP_PGN_ITEMVALUE_CHANGED 3
/** An in-place button was pressed; lParam is the CXTPPropertyGridInplaceButton*. */
#define XTP_PGN_INPLACEBUTTONDOWN 5

/** WM_NOTIFY code of the report control: the user toggled a row's check box. The NMHDR is the
 *  head of an XTP_NM_REPORTRECORDITEM. */
#define XTP_NM_REPORT_CHECKED (NM_FIRST - 53)

/** Column without an icon. */
#define XTP_REPORT_NOICON ((int)-1)

/** Alignment flags of a report item; xtpColumnIconCenter centres the item's icon or check box. */
enum XTPColumnIconAlignment {
    xtpColumnIconLeft = 0x00080000,
    xtpColumnIconRight = 0x00100000,
    xtpColumnIconCenter = 0x00200000,
};

/** State of an image in the pack's image manager. */
enum XTPImageState {
    xtpImageNormal,
    xtpImageDisabled,
    xtpImageHot,
    xtpImageChecked,
    xtpImagePressed,
};
