// The report control and the property grid as window classes of dialog templates. A template
// control of either class is an empty window; the control object bound to it by data exchange
// builds its widgets inside.
#include <dlfcn.h>

#include <cstdio>

#include <QWidget>

#include <lx3d/mfc/qt_bridge.h>
#include <xtp/xtp_defs.h>

namespace {

QWidget* MakeContainer(QWidget* parent, const lx3d::mfc::DialogItemTemplate&)
{
    return new QWidget(parent);
}

/** Keeps this library loaded for the life of the process. The framework's class table holds
 *  our factory and offers no way to withdraw it: were the library unloaded with a plug-in
 *  while the framework stays (a host that links it), the next template naming these classes
 *  would call into unmapped code. */
void StayLoaded()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&MakeContainer), &info) && info.dli_fname)
        if (!dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            std::fprintf(stderr, "lx3dxtp: cannot pin %s: %s\n", info.dli_fname, dlerror());
}

struct WindowClassRegistration {
    WindowClassRegistration()
    {
        bool registered = false;
        for (const char* name : {XTPREPORTCTRL_CLASSNAME, XTPPROPERTYGRID_CLASSNAME}) {
            if (lx3d::mfc::IsWindowClassRegistered(name))
                continue;
            if (lx3d::mfc::RegisterWindowClass(name, MakeContainer))
                registered = true;
            else
                std::fprintf(stderr, "lx3dxtp: window class %s is taken\n", name);
        }
        if (registered)
            StayLoaded();
    }
};

const WindowClassRegistration registration;

}  // namespace
