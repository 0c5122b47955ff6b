// The exported opener of the project wizard.
#include "frame/host_interfaces.h"
#include "frame/listener.h"
#include "frame/module_unload.h"
#include "frame/plugin_app.h"
#include "project/create_project_dialog.h"

namespace {
// Makes the plug-in the framework's current resource module for the scope: the wizard's
// templates and icons are this module's, while the opener runs on behalf of the host.
class PluginResourceScope {
public:
    PluginResourceScope() : previous(AfxGetResourceHandle()) {
        AfxSetResourceHandle(PluginModuleHandle());
    }
    ~PluginResourceScope() { AfxSetResourceHandle(previous); }
    PluginResourceScope(const PluginResourceScope&) = delete;
    PluginResourceScope& operator=(const PluginResourceScope&) = delete;

private:
    HINSTANCE previous;
};

/** Puts the wizard's top-left corner on the top-left corner of the view's client area; with
 *  no view, in the middle of the screen. */
void PlaceWizard(CLX3DCreatePrjDlg& wizard, CWnd* view) {
    CRect frame;
    wizard.GetWindowRect(&frame);
    if (view == nullptr) {
        wizard.CenterWindow();
        return;
    }
    CPoint corner(0, 0);
    view->ClientToScreen(&corner);
    wizard.MoveWindow(corner.x, corner.y, frame.Width(), frame.Height(), TRUE);
}
}  // namespace

namespace LX3DCreateProject {

__attribute__((visibility("default"))) void CreateLX3DCreatePrjDlg() {
    PluginResourceScope resources;
    AtModuleUnload(&ReleaseWizardAtUnload);

    HWND handle = NULL;
    if (hostInterfaces.viewWindow != nullptr) hostInterfaces.viewWindow->GetViewWindow(&handle);
    CWnd* view = ViewParentFor(handle);

    if (wizardInstance == nullptr) wizardInstance = new CLX3DCreatePrjDlg();
    CLX3DCreatePrjDlg& wizard = *wizardInstance;
    if (!wizard.windowCreated && !wizard.Create(CLX3DCreatePrjDlg::IDD, nullptr)) return;

    // Shown again in the middle of a pick of its page, the wizard is where the user went instead.
    if (wizard.obliquePage) wizard.obliquePage->Pick().Abandon();
    PlaceWizard(wizard, view);
    wizard.ShowWindow(SW_SHOW);
}

}  // namespace LX3DCreateProject
