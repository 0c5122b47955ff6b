/*
 * Builds the main window around one OsgView and turns its signals into status bar text. A mouse
 * move gives a quick pick over the levels in memory, and the refiner later reports a refined
 * point; both write the same label, so the latest one to arrive is what the user sees. Paging
 * state comes from the view by signal, while root tile loading is pushed in through showLoading.
 * The menu entries for opening data only emit signals and leave the opening to the connected
 * slots.
 */
#include "host/viewer/viewer_window.h"

#include "host/viewer/hover_refiner.h"
#include "host/viewer/point_readout.h"

#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace qvz3d::viewer {

// Each child widget gets this window as its parent, so Qt deletes them with it. refiner_ is built
// from *view_ and must therefore stay declared after view_ in the class.
ViewerWindow::ViewerWindow(ViewerScene& scene, QWidget* parent)
    : QMainWindow(parent),
      scene_(scene),
      view_(new OsgView(scene, this)),
      coordinates_(new QLabel(this)),
      paging_(new QProgressBar(this)),
      loading_(new QProgressBar(this)),
      refiner_(new HoverRefiner(*view_, this)) {
  setWindowTitle(QStringLiteral("qvz3d-viewer"));
  setCentralWidget(view_);
  fileMenu_ = menuBar()->addMenu(QStringLiteral("文件"));
  toolsMenu_ = menuBar()->addMenu(QStringLiteral("工具"));
  connect(fileMenu_->addAction(QStringLiteral("打开倾斜摄影数据...")), &QAction::triggered, this,
          &ViewerWindow::openDataSetRequested);
  connect(fileMenu_->addAction(QStringLiteral("打开城市模型...")), &QAction::triggered, this,
          &ViewerWindow::openModelRequested);
  connect(fileMenu_->addAction(QStringLiteral("打开工程...")), &QAction::triggered, this,
          &ViewerWindow::openProjectRequested);
  fileMenu_->addSeparator();
  connect(fileMenu_->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);

  coordinates_->setMinimumWidth(560);
  paging_->setMaximumWidth(160);
  // Equal minimum and maximum put a QProgressBar into its busy animation, which suits a queue with
  // no known total.
  paging_->setRange(0, 0);
  paging_->setFormat(QStringLiteral("%v"));
  paging_->setVisible(false);
  statusBar()->addWidget(coordinates_, 1);
  statusBar()->addPermanentWidget(paging_);
  loading_->setMaximumWidth(200);
  loading_->setFormat(QStringLiteral("%v / %m"));
  loading_->setVisible(false);
  statusBar()->addPermanentWidget(loading_);
  connect(view_, &OsgView::mouseMoved, this, &ViewerWindow::showPointUnder);
  connect(refiner_, &HoverRefiner::refined, this, &ViewerWindow::showRefinedPoint);
  connect(view_, &OsgView::pagingChanged, this, &ViewerWindow::showPaging);
  resize(1024, 768);
}

void ViewerWindow::showPointUnder(QPointF position) {
  // Moves never read a file: the point comes from the levels in memory, not yet refined.
  const std::optional<osg::Vec3d> hit = view_->pick(position, PickDepth::Loaded);
  coordinates_->setText(hit ? pointReadoutText(*hit, scene_.origin(), false) : noPointReadoutText());
}

void ViewerWindow::showRefinedPoint(QPointF, const osg::Vec3d& world, bool hit) {
  coordinates_->setText(hit ? pointReadoutText(world, scene_.origin(), true) : noPointReadoutText());
}

void ViewerWindow::showLoading(int done, int total) {
  loading_->setVisible(total > 0);
  // The maximum is kept at 1 or more because a range of 0 to 0 would switch the bar to the busy
  // animation.
  loading_->setRange(0, std::max(total, 1));
  loading_->setValue(done);
}

void ViewerWindow::showPaging(bool busy, int requests) {
  paging_->setVisible(busy);
  paging_->setToolTip(QStringLiteral("%1 tiles waiting").arg(requests));
}

}  // namespace qvz3d::viewer
