#pragma once

#include <memory>

#include "qvz3d/platform_types.h"

class QApplication;
class QWidget;

namespace lx3d::testhost {

/**
 * The Qt side of the test host: it owns the process's QApplication (a plug-in never creates
 * one) and a plain widget that plays the 3D view. Create it before loading the plug-in and
 * destroy it after unloading it.
 */
class HostApplication {
public:
    HostApplication();
    ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    /** The 3D view's window handle: the widget behind the platform's handle type. */
    HWND ViewWindow() const;
    QWidget* View() const { return view_.get(); }
    /** Runs the pending events (posted calls, deferred deletes, paints). */
    static void ProcessEvents();

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QWidget> view_;
};

}  // namespace lx3d::testhost
