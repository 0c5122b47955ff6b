#pragma once
// The point under a resting mouse, refined to the finest level without blocking a frame: once
// the mouse has rested kRestMs, the pick runs on what is in memory, the levels it lacked are
// read on a worker thread, and the pick runs again until it lacks nothing.

#include "host/viewer/level_reader.h"

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <osg/Matrixd>
#include <osg/Vec3d>

#include <set>
#include <string>

namespace qvz3d::viewer {

class OsgView;

class HoverRefiner : public QObject {
  Q_OBJECT
 public:
  /** How long the mouse rests before the point under it is refined. */
  static constexpr int kRestMs = 150;

  HoverRefiner(OsgView& view, QObject* parent = nullptr);
  ~HoverRefiner() override;

 signals:
  /** The point under the mouse resting at position, from the finest levels there are (world
   *  coordinates); hit false when nothing lies there. */
  void refined(QPointF position, osg::Vec3d world, bool hit);

 private:
  void mouseMoved(QPointF position);
  void refine();
  void levelsRead(unsigned long long generation);

  OsgView& view_;
  QTimer rest_;
  QPointF position_;
  osg::Matrixd viewAtRest_;
  unsigned long long generation_ = 0;
  std::set<std::string> tried_;  // levels asked for during this rest
  LevelReader reader_;
};

}  // namespace qvz3d::viewer
