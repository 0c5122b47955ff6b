#include "frame/plugin_app.h"

#include "frame/module_unload.h"

CLX3DCreatePrjApp::CLX3DCreatePrjApp() = default;

BOOL CLX3DCreatePrjApp::InitInstance() {
    CWinApp::InitInstance();
    return TRUE;
}

CLX3DCreatePrjApp theApp;

// Defined after theApp in this file, so it is destroyed first: everything of the plug-in that
// the host's event loop could still reach goes while the application object and the host's
// QApplication live, before the module's code is unmapped.
static ModuleUnloadGuard moduleUnloadGuard;

HINSTANCE PluginModuleHandle() { return theApp.m_hInstance; }
