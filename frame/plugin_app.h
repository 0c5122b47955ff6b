#pragma once

#include <afxwin.h>

/** The plug-in's application object; its start-up always succeeds. */
class CLX3DCreatePrjApp : public CWinApp {
public:
    CLX3DCreatePrjApp();

    BOOL InitInstance() override;
};

extern CLX3DCreatePrjApp theApp;

/** Handle of the plug-in module: its dialog templates and icons are resources of this module. */
HINSTANCE PluginModuleHandle();
