// A module as the plug-in is one: an application object and the module's resources, loaded
// by module_load_test with dlopen.
#include <afxwin.h>

namespace {
int started = 0;

class TestModuleApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ++started;
        return CWinApp::InitInstance();
    }
};

TestModuleApp theApp;
}  // namespace

extern "C" __attribute__((visibility("default"))) int lx3d_test_module_started() { return started; }
extern "C" __attribute__((visibility("default"))) HINSTANCE lx3d_test_module_instance() { return theApp.m_hInstance; }
