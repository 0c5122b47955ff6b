#pragma once
// The camera of the 3D view: an orbit about a target with Z up (left drag turns, right drag
// zooms), whose wheel zooms toward the point under the cursor (wheel up: closer) and whose
// middle drag pans so that the point grabbed stays under the cursor. It works on OpenSceneGraph
// events only, whichever widget or window feeds them.

#include <osg/Vec3d>
#include <osgGA/OrbitManipulator>

#include <functional>
#include <optional>

namespace qvz3d::viewer {

class SurveyManipulator : public osgGA::OrbitManipulator {
 public:
  /** The nearest scene point on the ray from origin along direction (scene graph coordinates,
   *  direction of unit length); nullopt when the ray hits nothing. */
  using RayHit = std::function<std::optional<osg::Vec3d>(const osg::Vec3d& origin, const osg::Vec3d& direction)>;

  /** Each wheel step scales the distance to the point by this (or its inverse). */
  static constexpr double kWheelStep = 0.8;

  explicit SurveyManipulator(RayHit rayHit);

  /** Moves the camera toward (steps > 0) or away from the point under the normalised window
   *  position (x, y in -1..1, y up): every step scales the distance by kWheelStep. */
  void zoomToward(const osg::Camera& camera, double x, double y, int steps);
  /** Starts a pan at a normalised window position: grabs the scene point there. */
  void grab(const osg::Camera& camera, double x, double y);
  /** Moves the camera without turning it so that the grabbed point lies under (x, y). */
  void dragTo(const osg::Camera& camera, double x, double y);

 protected:
  bool handleMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
  bool handleMousePush(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
  bool handleMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
  bool handleMouseRelease(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;

 private:
  /** Eye and unit ray direction through a normalised window position, for camera's projection
   *  and this manipulator's own view. */
  void rayThrough(const osg::Camera& camera, double x, double y, osg::Vec3d& eye, osg::Vec3d& direction) const;
  /** The scene point under the position, else the point at the depth of the orbit's target. */
  osg::Vec3d pointUnder(const osg::Camera& camera, double x, double y) const;

  RayHit rayHit_;
  std::optional<osg::Vec3d> grabbed_;
  double grabbedDepth_ = 0.0;
};

}  // namespace qvz3d::viewer
