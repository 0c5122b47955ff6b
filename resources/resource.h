// Resource ids of the module: dialog templates, their controls, icons, and the identifiers of
// the data-set grid's rows, in-place buttons and image.
#pragma once

// Project wizard
#define IDD_LX3DCREATEPRJ_DIALOG 100
#define IDC_STATIC_PRJNAME 101
#define IDC_STATIC_PRJPATH 102
#define IDC_EDIT_PRJNAME 103
#define IDC_COMBO_PRJPATH 104
#define IDC_BTN_BROWSE_PRJ 105
#define IDC_LIST_PAGES 106
#define IDC_STATIC_PAGEFRAME 107
#define IDC_STATIC_SEPARATOR 123

// Terrain page
#define IDD_LOC_DIALOG 108
#define IDC_STATIC_TERRAIN 109
#define IDC_COMBO_TERRAIN 110
#define IDC_BTN_BROWSE_TERRAIN 111

// City-model index page
#define IDD_URBIS_DIALOG 112
#define IDC_BTN_URBIS_ADD 113
#define IDC_BTN_URBIS_DELETE 114
#define IDC_BTN_URBIS_UP 115
#define IDC_BTN_URBIS_DOWN 116
#define IDC_REPORT_URBIS 117

// Oblique-photography page
#define IDD_DOZODAVIZAD_DIALOG 122
#define IDC_BTN_OSG_ADD 118
#define IDC_BTN_OSG_DELETE 119
#define IDC_BTN_OSG_UP 120
#define IDC_BTN_OSG_DOWN 121
#define IDC_GRID_OSG 124

// Data-set grid: rows and their in-place buttons (the same in every category), pick image
#define ID_GRID_PATH_BUTTON 125
#define ID_GRID_PATH_ROW 126
#define ID_GRID_PHOTO_BUTTON 127
#define ID_GRID_PHOTO_ROW 128
#define ID_GRID_MODEL_BUTTON 129
#define ID_GRID_MODEL_ROW 130
#define ID_IMAGE_PICK 132

// Icons
#define IDI_PICK 131
#define IDI_ADD 133
#define IDI_DELETE 134
#define IDI_MOVE_UP 135
#define IDI_MOVE_DOWN 136

// Positioning dialog
#define IDD_OSGLOCATION_DIALOG 3008
#define IDC_EDIT_DATAPATH 3022
#define IDC_BTN_BROWSE_DATA 3023
#define IDC_EDIT_PHOTO1_X 3024
#define IDC_EDIT_PHOTO2_X 3025
#define IDC_EDIT_PHOTO1_Y 3026
#define IDC_EDIT_PHOTO2_Y 3027
#define IDC_EDIT_PHOTO1_Z 3028
#define IDC_EDIT_PHOTO2_Z 3029
#define IDC_BTN_PICK_PHOTO1 3030
#define IDC_BTN_PICK_PHOTO2 3031
#define IDC_EDIT_MODEL1_X 3032
#define IDC_EDIT_MODEL2_X 3033
#define IDC_EDIT_MODEL1_Y 3034
#define IDC_EDIT_MODEL2_Y 3035
#define IDC_EDIT_MODEL1_Z 3036
#define IDC_EDIT_MODEL2_Z 3037
#define IDC_BTN_PICK_MODEL1 3038
#define IDC_BTN_PICK_MODEL2 3039
#define IDC_COMBO_METHOD 3040
#define IDC_BTN_APPLY 3041
#define IDC_BTN_ZOOM_PHOTO 3080
#define IDC_BTN_ZOOM_MODEL 3081

// Window classes of the component pack's controls in the templates
#define LX3D_REPORT_CLASS "XTPReport"
#define LX3D_PROPERTY_GRID_CLASS "XTPPropertyGrid"
