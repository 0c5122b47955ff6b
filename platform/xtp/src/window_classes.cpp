// The report control and the property grid as window classes of dialog templates. A template
// control of either class is an empty window; the control object bound to it by data exchange
// builds its widgets inside.
#include <cstdio>

#include <QWidget>

#include <lx3d/mfc/qt_bridge.h>
#include <xtp/xtp_defs.h>

namespace {

QWidget* MakeContainer(QWidget* parent, const lx3d::mfc::DialogItemTemplate&)
{
    return new QWidget(parent);
}

struct WindowClassRegistration {
    WindowClassRegistration()
    {
        for (const char* name : {XTPREPORTCTRL_CLASSNAME, XTPPROPERTYGRID_CLASSNAME})
            if (!lx3d::mfc::IsWindowClassRegistered(name) &&
                !lx3d::mfc::RegisterWindowClass(name, MakeContainer))
                std::fprintf(stderr, "lx3dxtp: window class %s is taken\n", name);
    }
};

const WindowClassRegistration registration;

}  // namespace
