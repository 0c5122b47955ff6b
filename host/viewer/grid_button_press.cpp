#include "host/viewer/grid_button_press.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <XTToolkitPro.h>
#include <property_grid_view.h>

#include <lx3d/mfc/qt_bridge.h>

#include <map>
#include <vector>

namespace qvz3d::viewer {
namespace {

struct ShownButton {
  lx3d::xtp::PropertyGridView* view;
  int row;  ///< among the view's shown rows
  CXTPPropertyGridInplaceButton* button;
};

/** The in-place buttons of the shown grids of dialog, grid by grid, each top to bottom. */
std::vector<ShownButton> shownButtons(QWidget* dialog) {
  std::vector<ShownButton> found;
  // The grid's view has no meta-object of its own, so findChildren would match any scroll area.
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    auto* view = dynamic_cast<lx3d::xtp::PropertyGridView*>(child);
    if (!view || !view->isVisible()) continue;  // not a grid, or on a page not shown now
    const std::vector<lx3d::xtp::VisibleRow>& rows = view->visibleRows();
    for (size_t row = 0; row < rows.size(); ++row) {
      CXTPPropertyGridInplaceButtons* buttons = rows[row].item->GetInplaceButtons();
      for (int i = 0; i < buttons->GetCount(); ++i)
        found.push_back({view, static_cast<int>(row), buttons->GetAt(i)});
    }
  }
  return found;
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace

bool pressGridButton(QWidget* dialog, int buttonId, int index, std::string& error) {
  int seen = 0;
  for (const ShownButton& shown : shownButtons(dialog)) {
    if (static_cast<int>(shown.button->GetID()) != buttonId || seen++ != index) continue;
    if (!shown.view->isEnabled())
      return (error = "the grid of button " + std::to_string(buttonId) + " is disabled"), false;
    // Scrolled away, the row's button is where another row is drawn.
    QScrollBar* bar = shown.view->verticalScrollBar();
    const int perPage = std::max(1, shown.view->viewport()->height() / shown.view->rowHeight());
    if (shown.row < bar->value() || shown.row >= bar->value() + perPage) bar->setValue(shown.row);
    const QRect rect = shown.view->buttonRect(shown.button);
    if (rect.isEmpty() || !shown.view->viewport()->rect().contains(rect.center()))
      return (error = "button " + std::to_string(buttonId) + " cannot be scrolled into view"), false;
    // The press alone tells the dialog; it may hide the dialog or rebuild the rows.
    QPointer<QWidget> viewport = shown.view->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, rect.center());
    if (viewport) sendMouse(viewport, QEvent::MouseButtonRelease, rect.center());
    return true;
  }
  error = seen == 0 ? "the foremost dialog has no control nor grid button " + std::to_string(buttonId)
                    : "the foremost dialog shows " + std::to_string(seen) + " grid buttons " +
                          std::to_string(buttonId) + ", none with index " + std::to_string(index);
  return false;
}

std::string describeGridButtons(QWidget* dialog) {
  std::string lines;
  std::map<unsigned, int> counts;
  for (const ShownButton& shown : shownButtons(dialog)) {
    const unsigned id = shown.button->GetID();
    const CString caption = shown.button->GetItem()->GetCaption();
    lines += "grid-button " + std::to_string(id) + " " + std::to_string(counts[id]++) + " \"" +
             lx3d::mfc::FromAnsi(caption.GetString()).toStdString() + "\"\n";
  }
  return lines;
}

}  // namespace qvz3d::viewer
