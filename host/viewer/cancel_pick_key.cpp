#include "host/viewer/cancel_pick_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qvz3d::viewer {

CancelPickKey::CancelPickKey(QWidget& window, std::function<void()> send)
    : window_(window), send_(std::move(send)) {
  qApp->installEventFilter(this);
}

CancelPickKey::~CancelPickKey() {
  if (qApp) qApp->removeEventFilter(this);
}

bool CancelPickKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress ||
      static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
    return false;
  // An unhandled key climbs from the focus widget to its parents, passing this filter at each
  // step: answer only its first delivery, which goes to the focus widget (or, with none, the
  // active window itself).
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  if (watched != first || !window_.isActiveWindow() || first->window() != &window_) return false;
  send_();
  return false;
}

}  // namespace qvz3d::viewer
