// The resources of a module: dialog templates and icons, kept as data and found by number in
// the module that is the framework's current resource module, as the platform's resource
// section is. Texts in templates are UTF-8 (the source form of the module's resource script).
#pragma once

#include <windows.h>

#include <cstddef>

namespace lx3d::mfc {

/** Predefined window classes of template controls; any other name is a registered class. */
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kListBoxClass = "LISTBOX";
inline constexpr const char* kComboBoxClass = "COMBOBOX";

/** One control of a dialog template; rectangle in dialog units relative to the client area. */
struct DialogItemTemplate {
    const char* windowClass;  ///< kButtonClass ... or a registered class name
    int id;                   ///< control id, IDC_STATIC (-1) for none
    const char* text;         ///< UTF-8 caption, "" for none
    DWORD style;              ///< WS_* | class styles (BS_*, ES_*, SS_*, CBS_*, LBS_*)
    DWORD exStyle;            ///< WS_EX_*
    short x, y, cx, cy;       ///< dialog units
};

/** A dialog template: client size in dialog units, font, caption and controls in z/tab order. */
struct DialogTemplate {
    UINT id;
    DWORD style;              ///< WS_* | DS_*
    DWORD exStyle;
    short x, y, cx, cy;       ///< dialog units; cx, cy is the client area
    const char* caption;      ///< UTF-8
    const char* fontFace;     ///< UTF-8 family name, e.g. "宋体"
    WORD pointSize;
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

/** An icon resource drawn at one or more sizes; each image is XPM text (square, its own size). */
struct IconTemplate {
    UINT id;
    const char* const* xpm16;  ///< 16 x 16 image, or nullptr
    const char* const* xpm32;  ///< 32 x 32 image, or nullptr
};

/** Everything one module carries. */
struct ResourceTable {
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const IconTemplate* icons;
    std::size_t iconCount;
};

/** Module handle (load base) of the module holding the address; NULL for an address in no
 *  loaded module. */
HINSTANCE ModuleOfAddress(const void* address);

/** Makes table the resources of module; a second call for the same module replaces the
 *  first. The table must stay valid until UnregisterModuleResources. */
void RegisterModuleResources(HINSTANCE module, const ResourceTable* table);

/** Forgets the resources of module (its icons loaded so far stay valid until then). */
void UnregisterModuleResources(HINSTANCE module);

/** Template id of module, nullptr when that module has no such template (other modules are
 *  not searched). */
const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id);

/** Icon id of module, nullptr when that module has no such icon. */
const IconTemplate* FindIconTemplate(HINSTANCE module, UINT id);

/** Registers a module's resources for as long as the object lives; a static object of this
 *  kind in the module makes them known when the module is loaded and forgotten at unload. */
class ModuleResourceRegistration {
public:
    ModuleResourceRegistration(const void* addressInModule, const ResourceTable* table);
    ~ModuleResourceRegistration();
    ModuleResourceRegistration(const ModuleResourceRegistration&) = delete;
    ModuleResourceRegistration& operator=(const ModuleResourceRegistration&) = delete;
    HINSTANCE module() const { return module_; }

private:
    HINSTANCE module_;
};

}  // namespace lx3d::mfc
