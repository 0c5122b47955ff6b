// The pack's library loaded and unloaded at run time (with a plug-in) while the framework
// stays: template windows of its classes must still be made afterwards.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <lx3d/mfc/qt_bridge.h>

namespace {

TEST(LibraryUnloadTest, WindowClassesOutliveAnUnloadOfThePack)
{
    static int argc = 1;
    static char name[] = "xtp_library_unload_test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    EXPECT_FALSE(lx3d::mfc::IsWindowClassRegistered("XTPReport"));
    void* pack = dlopen(LX3D_XTP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pack, nullptr) << dlerror();
    EXPECT_TRUE(lx3d::mfc::IsWindowClassRegistered("XTPReport"));
    EXPECT_TRUE(lx3d::mfc::IsWindowClassRegistered("XTPPropertyGrid"));
    dlclose(pack);

    CWnd parent;
    auto* window = new QWidget;
    parent.Attach(lx3d::mfc::HandleOf(window));
    for (const char* windowClass : {"XTPReport", "XTPPropertyGrid"}) {
        CWnd control;
        ASSERT_TRUE(control.Create(windowClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                                   &parent, 117))
            << windowClass;
        EXPECT_EQ(lx3d::mfc::ControlIdOf(lx3d::mfc::WidgetOf(&control)), 117);
    }
}

}  // namespace
