// The Qt side of the framework, for the stand-ins built on it (the component pack), the hosts
// and the tests. Dialog code never includes this header.
#pragma once

#include <afxwin.h>

#include "lx3d/mfc/resources.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace lx3d::mfc {

/** Name of the Qt property (int) that holds a widget's control id. */
inline constexpr const char* kControlIdProperty = "lx3dControlId";

/** The widget of a window handle (they are the same pointer). */
inline QWidget* WidgetOf(HWND hWnd) { return reinterpret_cast<QWidget*>(hWnd); }
inline QWidget* WidgetOf(const CWnd* wnd) { return wnd ? WidgetOf(wnd->m_hWnd) : nullptr; }
inline HWND HandleOf(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

/** Control id of a widget (its property), 0 when it has none. */
int ControlIdOf(const QWidget* widget);
/** Sets the control id property. */
void SetControlId(QWidget* widget, int id);

/** Descendant of root (children of pages included) with control id id, nullptr when none. */
QWidget* FindControl(QWidget* root, int id);

/** The foremost visible dialog built by the framework (the active one, else the most recently
 *  shown), nullptr when none is visible. */
QWidget* ForemostDialog();

/** CP936 text to Qt; bytes that are not CP936 show as U+FFFD. */
QString FromAnsi(std::string_view cp936);
/** Qt text to CP936; characters that CP936 lacks become '?'. */
std::string ToAnsi(const QString& text);

/** Builds the widget of a control of a registered window class. The widget is a child of
 *  parent; the framework sets its geometry, id, text, enabled and visible state afterwards. */
using WindowFactory = std::function<QWidget*(QWidget* parent, const DialogItemTemplate& item)>;

/** Registers a window class by name (case-insensitive) for template controls and
 *  CWnd::Create; false when the name is taken by another factory. Templates naming a class
 *  nobody registered fail to build, as the platform's dialogs do. */
bool RegisterWindowClass(const char* className, WindowFactory factory);
bool IsWindowClassRegistered(const char* className);

/** Sends WM_COMMAND (code, id of control) to the framework object of control's parent. */
void NotifyParent(QWidget* control, UINT code);

/** The image of an icon handle at its size. */
QIcon IconOf(HICON icon);
/** Size in pixels of an icon handle (0 for NULL). */
int IconSizeOf(HICON icon);

/** Dialog base units of a font family and point size: average character width and character
 *  height in pixels, as the platform measures them. */
QSize DialogBaseUnits(const QFont& font);
/** The font of dialog templates: face and size, falling back to an installed CJK face. */
QFont DialogFont(const char* faceUtf8, int pointSize);

/** Deletes now the widgets of windows destroyed so far (their deletion otherwise waits for the
 *  event loop); for module unload and tests. */
void FlushDestroyedWindows();

}  // namespace lx3d::mfc
