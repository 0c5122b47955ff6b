#include "host/viewer/survey_manipulator.h"

#include <osg/Camera>
#include <osg/View>

#include <cmath>

namespace qvz3d::viewer {
namespace {

osg::Vec3d forwardOf(const osg::Matrixd& inverseView) {
  // The camera looks along its -Z axis.
  osg::Vec3d forward = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, -1), inverseView);
  forward.normalize();
  return forward;
}

const osg::Camera* cameraOf(osgGA::GUIActionAdapter& us) {
  const osg::View* view = us.asView();
  return view ? view->getCamera() : nullptr;
}

}  // namespace

SurveyManipulator::SurveyManipulator(RayHit rayHit) : rayHit_(std::move(rayHit)) {}

void SurveyManipulator::rayThrough(const osg::Camera& camera, double x, double y, osg::Vec3d& eye,
                                   osg::Vec3d& direction) const {
  const osg::Matrixd inverseProjection = osg::Matrixd::inverse(camera.getProjectionMatrix());
  const osg::Matrixd toScene = inverseProjection * getMatrix();
  eye = osg::Vec3d() * getMatrix();
  // Two points on the ray in front of the eye, whatever the near and far planes of the last frame.
  direction = osg::Vec3d(x, y, 1.0) * toScene - osg::Vec3d(x, y, -1.0) * toScene;
  direction.normalize();
}

osg::Vec3d SurveyManipulator::pointUnder(const osg::Camera& camera, double x, double y) const {
  osg::Vec3d eye, direction;
  rayThrough(camera, x, y, eye, direction);
  if (rayHit_)
    if (const std::optional<osg::Vec3d> hit = rayHit_(eye, direction)) return *hit;
  // Over the sky: the point on the ray as deep as the target, which the view keeps in sight.
  const double along = direction * forwardOf(getMatrix());
  return eye + direction * (getDistance() / std::max(along, 1e-6));
}

void SurveyManipulator::zoomToward(const osg::Camera& camera, double x, double y, int steps) {
  if (steps == 0) return;
  const osg::Vec3d point = pointUnder(camera, x, y);
  const double factor = std::pow(kWheelStep, steps);
  // Scaling eye and target about the point keeps the ray to it, so it stays under the cursor.
  setCenter(point + (getCenter() - point) * factor);
  setDistance(getDistance() * factor);
}

void SurveyManipulator::grab(const osg::Camera& camera, double x, double y) {
  grabbed_ = pointUnder(camera, x, y);
  osg::Vec3d eye, direction;
  rayThrough(camera, x, y, eye, direction);
  grabbedDepth_ = (*grabbed_ - eye) * forwardOf(getMatrix());
}

void SurveyManipulator::dragTo(const osg::Camera& camera, double x, double y) {
  if (!grabbed_ || grabbedDepth_ <= 0.0) return;
  osg::Vec3d eye, direction;
  rayThrough(camera, x, y, eye, direction);
  const double along = direction * forwardOf(getMatrix());
  if (along <= 1e-9) return;
  // Where the cursor's ray crosses the grabbed point's depth; the camera moves by the rest.
  const osg::Vec3d underCursor = eye + direction * (grabbedDepth_ / along);
  setCenter(getCenter() + (*grabbed_ - underCursor));
}

bool SurveyManipulator::handleMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
  const osg::Camera* camera = cameraOf(us);
  const osgGA::GUIEventAdapter::ScrollingMotion motion = ea.getScrollingMotion();
  const int steps = motion == osgGA::GUIEventAdapter::SCROLL_UP ? 1 : motion == osgGA::GUIEventAdapter::SCROLL_DOWN ? -1 : 0;
  if (!camera || steps == 0) return OrbitManipulator::handleMouseWheel(ea, us);
  zoomToward(*camera, ea.getXnormalized(), ea.getYnormalized(), steps);
  us.requestRedraw();
  return true;
}

bool SurveyManipulator::handleMousePush(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
  grabbed_.reset();
  if (const osg::Camera* camera = cameraOf(us); camera && ea.getButtonMask() == osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
    grab(*camera, ea.getXnormalized(), ea.getYnormalized());
  return OrbitManipulator::handleMousePush(ea, us);
}

bool SurveyManipulator::handleMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
  const osg::Camera* camera = cameraOf(us);
  if (!camera || !grabbed_ || ea.getButtonMask() != osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
    return OrbitManipulator::handleMouseDrag(ea, us);
  dragTo(*camera, ea.getXnormalized(), ea.getYnormalized());
  us.requestRedraw();
  return true;
}

bool SurveyManipulator::handleMouseRelease(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
  if (!grabbed_) return OrbitManipulator::handleMouseRelease(ea, us);
  // The orbit would replay the last motion as a pan of its own on top of this one.
  grabbed_.reset();
  flushMouseEventStack();
  return true;
}

}  // namespace qvz3d::viewer
