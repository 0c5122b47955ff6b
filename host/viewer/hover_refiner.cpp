#include "host/viewer/hover_refiner.h"

#include "host/viewer/osg_view.h"

#include <algorithm>

namespace qvz3d::viewer {

HoverRefiner::HoverRefiner(OsgView& view, QObject* parent)
    : QObject(parent), view_(view), reader_(view.pickCache()) {
  rest_.setSingleShot(true);
  connect(&rest_, &QTimer::timeout, this, [this] {
    if (view_.viewer()) viewAtRest_ = view_.viewer()->getCamera()->getViewMatrix();
    refine();
  });
  connect(&view_, &OsgView::mouseMoved, this, &HoverRefiner::mouseMoved);
}

HoverRefiner::~HoverRefiner() = default;

void HoverRefiner::mouseMoved(QPointF position) {
  ++generation_;
  tried_.clear();
  position_ = position;
  rest_.start(kRestMs);
}

void HoverRefiner::refine() {
  PickOutcome outcome = view_.pickWithMisses(position_, PickDepth::Loaded);
  // A level that could not be read stays missing: what is left is as fine as a click's pick.
  std::erase_if(outcome.missing, [this](const MissingLevel& level) { return tried_.count(level.path) > 0; });
  if (outcome.missing.empty()) {
    emit refined(position_, outcome.hit.value_or(osg::Vec3d()), outcome.hit.has_value());
    return;
  }
  for (const MissingLevel& level : outcome.missing) tried_.insert(level.path);
  const unsigned long long generation = generation_;
  reader_.read(std::move(outcome.missing), [this, generation] {
    QMetaObject::invokeMethod(this, [this, generation] { levelsRead(generation); }, Qt::QueuedConnection);
  });
}

void HoverRefiner::levelsRead(unsigned long long generation) {
  if (generation != generation_ || !view_.viewer()) return;
  if (view_.viewer()->getCamera()->getViewMatrix() != viewAtRest_) {
    // The camera moved under the resting mouse: what lies there now is another point.
    tried_.clear();
    rest_.start(kRestMs);
    return;
  }
  refine();
}

}  // namespace qvz3d::viewer
