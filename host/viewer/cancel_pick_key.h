#pragma once
// Esc in the main window as the plug-ins hear it: the host command that ends a pending pick.

#include <QObject>

#include <functional>

class QWidget;

namespace qvz3d::viewer {

/** The command the viewer sends on Esc; a plug-in with no pick pending ignores it. */
inline constexpr const char* kCancelPickCommand = "LX3DCancelPick";

/**
 * Watches the application's key presses and calls send on every Esc while window is the active
 * window, whichever of its widgets has the focus (during a pick the plug-in hands the focus to
 * the view's parent). The key is not taken: the widget that has it still gets it.
 */
class CancelPickKey : public QObject {
 public:
  CancelPickKey(QWidget& window, std::function<void()> send);
  ~CancelPickKey() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> send_;
};

}  // namespace qvz3d::viewer
