// The module's dialog templates, in dialog units, controls in tab and z order.
#include <afxwin.h>

#include "module_resources.h"
#include "resource.h"

namespace lx3d::resources {
namespace {

using lx3d::mfc::DialogItemTemplate;
using lx3d::mfc::DialogTemplate;

// Short names for the window classes used in the item tables; the report and the property grid
// take their class names from macros instead.
constexpr const char* kButton = lx3d::mfc::kButtonClass;
constexpr const char* kEdit = lx3d::mfc::kEditClass;
constexpr const char* kStatic = lx3d::mfc::kStaticClass;
constexpr const char* kCombo = lx3d::mfc::kComboBoxClass;
constexpr const char* kList = lx3d::mfc::kListBoxClass;

// The base of every control style below: WS_CHILD places the control inside its dialog, and
// without WS_VISIBLE it would be created hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Has no WS_TABSTOP, since a static text takes no input. The wizard also uses this style for the
// empty control that marks the page area.
constexpr DWORD kLabel = kChild | SS_LEFT;
// A group box is a window of the button class, which is why its items name kButton. In the tables
// it stands before the controls it encloses.
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
// WS_TABSTOP lets the Tab key reach the button; the order of the items in a table decides when.
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Used for the "..." buttons of the positioning dialog; the one on the terrain page keeps the
// plain kPush look.
constexpr DWORD kFlatPush = kPush | BS_FLAT;
// The Enter key presses the default button, so a dialog can have just one. The wizard and the
// positioning dialog give it to IDOK; the child pages have none.
constexpr DWORD kDefPush = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// ES_AUTOHSCROLL lets text run past the width of the box; without it typing would stop at the
// right edge, which matters for paths and long coordinates. The data path field adds ES_READONLY
// to this style.
constexpr DWORD kEditBox = kChild | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
// CBS_DROPDOWN provides an edit field that can show text not in the list, which is how
// PathComboBox displays its prompt. The positioning method combo uses CBS_DROPDOWNLIST instead,
// where only list entries can appear.
constexpr DWORD kPathCombo = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
// DS_SETFONT announces that the template carries a font. WS_VISIBLE is left out, so a wizard
// created modeless stays hidden until ShowWindow and can be moved into place first.
constexpr DWORD kPopupDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// DS_CONTROL makes the page behave as part of its parent dialog, so that Tab moves between the
// page's controls and the parent's. Like the popup style it lacks WS_VISIBLE, so a page appears
// only when it is shown.
constexpr DWORD kChildDialog = WS_CHILD | DS_SETFONT | DS_CONTROL;

// Shared by all the templates. Dialog units are measured from the dialog's font, so another font
// would change the pixel size of every dialog and control here.
constexpr const char* kFont = "宋体";

// Project wizard.
constexpr DialogItemTemplate kWizardItems[] = {
    {kStatic, IDC_STATIC_PRJNAME, "工程名称:", kLabel, 0, 7, 17, 37, 8},
    {kEdit, IDC_EDIT_PRJNAME, "", kEditBox, 0, 50, 15, 190, 12},
    {kStatic, IDC_STATIC_PRJPATH, "文件位置:", kLabel, 0, 7, 35, 37, 8},
    {kCombo, IDC_COMBO_PRJPATH, "", kPathCombo, 0, 50, 35, 190, 30},
    {kButton, IDC_BTN_BROWSE_PRJ, "浏览...", kPush, 0, 243, 35, 50, 14},
    {kStatic, IDC_STATIC_SEPARATOR, "", kChild | SS_ETCHEDFRAME, 0, 7, 56, 286, 1},
    {kList, IDC_LIST_PAGES, "",
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 7, 64, 72, 148},
    {kStatic, IDC_STATIC_PAGEFRAME, "", kLabel, 0, 85, 62, 208, 150},
    {kButton, IDOK, "确定", kDefPush, 0, 183, 220, 50, 14},
    {kButton, IDCANCEL, "取消", kPush, 0, 243, 220, 50, 14},
};

// Terrain page.
constexpr DialogItemTemplate kTerrainItems[] = {
    {kStatic, IDC_STATIC_TERRAIN, "位置：", kLabel, 0, 13, 37, 27, 8},
    {kCombo, IDC_COMBO_TERRAIN, "", kPathCombo, 0, 13, 51, 157, 30},
    {kButton, IDC_BTN_BROWSE_TERRAIN, "...", kPush, 0, 178, 51, 17, 14},
};

// City-model index page: four icon buttons over the index list.
constexpr DialogItemTemplate kCityModelItems[] = {
    {kButton, IDC_BTN_URBIS_ADD, "", kPush, 0, 0, 0, 14, 14},
    {kButton, IDC_BTN_URBIS_DELETE, "", kPush, 0, 17, 0, 14, 14},
    {kButton, IDC_BTN_URBIS_UP, "", kPush, 0, 34, 0, 14, 14},
    {kButton, IDC_BTN_URBIS_DOWN, "", kPush, 0, 50, 0, 14, 14},
    {LX3D_REPORT_CLASS, IDC_REPORT_URBIS, "", kChild | WS_TABSTOP, 0, 0, 16, 208, 134},
};

// Oblique-photography page: four icon buttons over the data-set grid.
constexpr DialogItemTemplate kObliqueItems[] = {
    {kButton, IDC_BTN_OSG_ADD, "", kPush, 0, 0, 0, 14, 14},
    {kButton, IDC_BTN_OSG_DELETE, "", kPush, 0, 17, 0, 14, 14},
    {kButton, IDC_BTN_OSG_UP, "", kPush, 0, 34, 0, 14, 14},
    {kButton, IDC_BTN_OSG_DOWN, "", kPush, 0, 50, 0, 14, 14},
    {LX3D_PROPERTY_GRID_CLASS, IDC_GRID_OSG, "", kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0, 0, 16, 208, 134},
};

// Positioning dialog.
constexpr DialogItemTemplate kLocationItems[] = {
    {kButton, IDC_STATIC, "数据", kGroup, 0, 7, 7, 183, 40},
    {kEdit, IDC_EDIT_DATAPATH, "", kEditBox | ES_READONLY, 0, 12, 22, 151, 14},
    {kButton, IDC_BTN_BROWSE_DATA, "...", kFlatPush, 0, 168, 22, 17, 14},
    {kButton, IDC_STATIC, "定位", kGroup, 0, 7, 50, 183, 302},
    {kStatic, IDC_STATIC, "定位方式：", kLabel, 0, 14, 68, 41, 8},
    {kCombo, IDC_COMBO_METHOD, "", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 57, 65, 107, 69},
    // photography side
    {kButton, IDC_STATIC, "倾斜摄影", kGroup, 0, 12, 91, 175, 126},
    {kButton, IDC_BTN_ZOOM_PHOTO, "缩放到视区", kPush, 0, 136, 97, 50, 14},
    {kButton, IDC_STATIC, "定位点", kGroup, 0, 14, 110, 171, 102},
    {kStatic, IDC_STATIC, "第一点", kLabel, 0, 31, 126, 25, 8},
    {kButton, IDC_BTN_PICK_PHOTO1, "...", kFlatPush, 0, 62, 124, 15, 14},
    {kStatic, IDC_STATIC, "第二点", kLabel, 0, 104, 126, 25, 8},
    {kButton, IDC_BTN_PICK_PHOTO2, "...", kFlatPush, 0, 135, 124, 15, 14},
    {kStatic, IDC_STATIC, "X:", kLabel, 0, 20, 145, 8, 8},
    {kEdit, IDC_EDIT_PHOTO1_X, "", kEditBox, 0, 30, 142, 64, 14},
    {kStatic, IDC_STATIC, "Y:", kLabel, 0, 20, 170, 8, 8},
    {kEdit, IDC_EDIT_PHOTO1_Y, "", kEditBox, 0, 30, 167, 64, 14},
    {kStatic, IDC_STATIC, "Z:", kLabel, 0, 20, 196, 8, 8},
    {kEdit, IDC_EDIT_PHOTO1_Z, "", kEditBox, 0, 31, 193, 64, 14},
    {kStatic, IDC_STATIC, "X:", kLabel, 0, 105, 145, 8, 8},
    {kEdit, IDC_EDIT_PHOTO2_X, "", kEditBox, 0, 115, 142, 64, 14},
    {kStatic, IDC_STATIC, "Y:", kLabel, 0, 105, 170, 8, 8},
    {kEdit, IDC_EDIT_PHOTO2_Y, "", kEditBox, 0, 115, 167, 64, 14},
    {kStatic, IDC_STATIC, "Z:", kLabel, 0, 105, 196, 8, 8},
    {kEdit, IDC_EDIT_PHOTO2_Z, "", kEditBox, 0, 116, 193, 64, 14},
    // model side
    {kButton, IDC_STATIC, "三维模型", kGroup, 0, 12, 222, 175, 127},
    {kButton, IDC_BTN_ZOOM_MODEL, "缩放到视区", kPush, 0, 136, 228, 50, 14},
    {kButton, IDC_STATIC, "定位点", kGroup, 0, 14, 241, 171, 104},
    {kStatic, IDC_STATIC, "第一点", kLabel, 0, 32, 257, 25, 8},
    {kButton, IDC_BTN_PICK_MODEL1, "...", kFlatPush, 0, 62, 257, 15, 14},
    {kStatic, IDC_STATIC, "第二点", kLabel, 0, 104, 257, 25, 8},
    {kButton, IDC_BTN_PICK_MODEL2, "...", kFlatPush, 0, 136, 255, 15, 14},
    {kStatic, IDC_STATIC, "X:", kLabel, 0, 20, 276, 8, 8},
    {kEdit, IDC_EDIT_MODEL1_X, "", kEditBox, 0, 30, 273, 64, 14},
    {kStatic, IDC_STATIC, "Y:", kLabel, 0, 20, 301, 8, 8},
    {kEdit, IDC_EDIT_MODEL1_Y, "", kEditBox, 0, 30, 298, 64, 14},
    {kStatic, IDC_STATIC, "Z:", kLabel, 0, 22, 327, 8, 8},
    {kEdit, IDC_EDIT_MODEL1_Z, "", kEditBox, 0, 32, 324, 64, 14},
    {kStatic, IDC_STATIC, "X:", kLabel, 0, 106, 276, 8, 8},
    {kEdit, IDC_EDIT_MODEL2_X, "", kEditBox, 0, 116, 273, 64, 14},
    {kStatic, IDC_STATIC, "Y:", kLabel, 0, 106, 301, 8, 8},
    {kEdit, IDC_EDIT_MODEL2_Y, "", kEditBox, 0, 116, 298, 64, 14},
    {kStatic, IDC_STATIC, "Z:", kLabel, 0, 106, 327, 8, 8},
    {kEdit, IDC_EDIT_MODEL2_Z, "", kEditBox, 0, 116, 324, 64, 14},
    // commands
    {kButton, IDOK, "确定", kDefPush, 0, 39, 353, 50, 14},
    {kButton, IDC_BTN_APPLY, "应用", kPush, 0, 91, 353, 50, 14},
    {kButton, IDCANCEL, "关闭", kPush, 0, 143, 353, 50, 14},
};

// N is deduced from the array, so the item count follows the table by itself: kTerrainItems gives
// 3, and adding a row needs no other change.
template <size_t N>
constexpr DialogTemplate Dialog(UINT id, DWORD style, short cx, short cy, const char* caption,
                                const DialogItemTemplate (&items)[N])
{
    return DialogTemplate{id, style, 0, 0, 0, cx, cy, caption, kFont, 9, items, N};
}

// The three child pages measure 208 by 150 units, the same as IDC_STATIC_PAGEFRAME in the wizard's
// table, so a change to one size calls for the same change to the other. The list and grid fill
// their pages below the buttons: they start at 16 and are 134 high, which ends at 150. The pages
// have empty captions because their style has no title bar.
constexpr DialogTemplate kDialogs[] = {
    Dialog(IDD_LX3DCREATEPRJ_DIALOG, kPopupDialog, 300, 241, "创建三维漫游工程", kWizardItems),
    Dialog(IDD_LOC_DIALOG, kChildDialog, 208, 150, "", kTerrainItems),
    Dialog(IDD_URBIS_DIALOG, kChildDialog, 208, 150, "", kCityModelItems),
    Dialog(IDD_DOZODAVIZAD_DIALOG, kChildDialog, 208, 150, "", kObliqueItems),
    Dialog(IDD_OSGLOCATION_DIALOG, kPopupDialog, 200, 374, "倾斜摄影定位", kLocationItems),
};

}  // namespace

// count must point to a variable, as it is written without a null test.
const lx3d::mfc::DialogTemplate* DialogTemplates(size_t* count)
{
    *count = sizeof kDialogs / sizeof kDialogs[0];
    // The table has static storage, so the caller must not free it, and the pointer stays valid as
    // long as the module is loaded.
    return kDialogs;
}

}  // namespace lx3d::resources
