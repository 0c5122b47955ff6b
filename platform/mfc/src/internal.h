// Shared between the framework's own sources; not installed.
#pragma once

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"

#include <string>

class QWidget;
class QString;

namespace lx3d::mfc {

/** Friend of CWnd and CDialog: lets the framework call their protected members. */
struct WindowAccess {
    static LRESULT WindowProc(CWnd* w, UINT m, WPARAM wp, LPARAM lp) { return w->WindowProc(m, wp, lp); }
    static void PostNcDestroy(CWnd* w) { w->PostNcDestroy(); }
    static BOOL OnInitDialog(CDialog* d) { return d->OnInitDialog(); }
    static void DoDataExchange(CWnd* w, CDataExchange* dx) { w->DoDataExchange(dx); }
};

/** Attaches wnd to widget (temporary: the object belongs to the framework and dies with the
 *  widget). */
void BindWindow(CWnd* wnd, QWidget* widget, bool temporary);
/** Detaches wnd from its widget without destroying either. */
void UnbindWindow(CWnd* wnd);

/** Builds the widget of one control (predefined or registered class); nullptr with a
 *  diagnostic when the class is unknown. */
QWidget* CreateControlWidget(QWidget* parent, const DialogItemTemplate& item, QSize baseUnits);

/** Text of a widget as the platform's window text (caption, control text, edit field). */
QString WidgetTextOf(QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);

/** Hides a window at once and deletes its widget once control is back in the event loop. */
void DestroyWidgetSoon(QWidget* widget);

/** Runs the application object's start-up of a module state if it has not run. */
void StartModule(AFX_MODULE_STATE* state);
/** The same for the module with the handle module (nothing for a module without state). */
void StartModuleOf(HINSTANCE module);

/** Prints a diagnostic of the framework on stderr. */
void Diagnostic(const std::string& text);

/** Module file name (with folder) of an address, empty when none. */
std::string ModuleFileOfAddress(const void* address);

/** Closes the plug-in's prompts on module unload (safe without a QApplication). */
void CloseModulePrompts();

/** CP936 form of a UTF-8 text of the framework's own ("?" for what CP936 lacks). */
std::string AnsiFromUtf8(const char* utf8);

/** Round(a * b / c), as the platform's MulDiv. */
inline int MulDiv(int a, int b, int c)
{
    long long p = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace lx3d::mfc
