#pragma once
// The viewer's main window: the 3D view in the centre, menus, the point under the mouse (world
// and model coordinates) and the paging progress in the status bar.

#include "host/viewer/osg_view.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

namespace qvz3d::viewer {

class HoverRefiner;

class ViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ViewerWindow(ViewerScene& scene, QWidget* parent = nullptr);

  OsgView& view() const { return *view_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* toolsMenu() const { return toolsMenu_; }
  /** Shows how many of a tile set's root tiles are read (total 0: hides the bar). */
  void showLoading(int done, int total);
  /** The text the status bar shows for the point under the mouse. */
  QString coordinateText() const { return coordinates_->text(); }

 signals:
  void openDataSetRequested();
  void openModelRequested();
  void openProjectRequested();

 private:
  void showPointUnder(QPointF position);
  void showRefinedPoint(QPointF position, const osg::Vec3d& world, bool hit);
  void showPaging(bool busy, int requests);

  ViewerScene& scene_;
  OsgView* view_;
  QMenu* fileMenu_;
  QMenu* toolsMenu_;
  QLabel* coordinates_;
  QProgressBar* paging_;
  QProgressBar* loading_;
  HoverRefiner* refiner_;
};

}  // namespace qvz3d::viewer
