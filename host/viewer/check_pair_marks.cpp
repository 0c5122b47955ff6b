#include "host/viewer/check_pair_marks.h"

namespace qvz3d::viewer {
namespace {

constexpr double kArm = 0.75;  // metres: visible at street scale, small beside a roof
// A longer offset (a data set not positioned yet may lie kilometres off) gets no line: one
// drawable that long in view would stretch the camera's depth range until nearby roofs are
// clipped. Its two crosses and the table say enough.
constexpr double kLongestOffsetLine = 100.0;
const osg::Vec4 kDataSetColour(1.0f, 0.85f, 0.0f, 1.0f);
const osg::Vec4 kModelColour(0.0f, 0.9f, 1.0f, 1.0f);
const osg::Vec4 kOffsetColour(1.0f, 0.25f, 0.25f, 1.0f);

void cross(ViewerScene& scene, const osg::Vec3d& at, const osg::Vec4& colour) {
  for (const osg::Vec3d& arm : {osg::Vec3d(kArm, 0, 0), osg::Vec3d(0, kArm, 0), osg::Vec3d(0, 0, kArm)})
    scene.addPolyline(kCheckMarkName, {at - arm, at + arm}, colour, 2.0f);
}

}  // namespace

void drawCheckPairMarks(ViewerScene& scene, const CheckPairTable& table, const std::optional<AcGePoint3d>& pending) {
  scene.freePolylines(kCheckMarkName);
  // Drawings are in model coordinates (world - origin).
  const osg::Vec3d origin = scene.origin();
  auto model = [&](const AcGePoint3d& world) { return osg::Vec3d(world.x, world.y, world.z) - origin; };
  for (int row = 0; row < table.rowCount(); ++row) {
    const osg::Vec3d onModel = model(table.pairs()[static_cast<std::size_t>(row)].model);
    cross(scene, onModel, kModelColour);
    if (const std::optional<AcGePoint3d> world = table.dataSetWorld(row)) {
      cross(scene, model(*world), kDataSetColour);
      if ((model(*world) - onModel).length() <= kLongestOffsetLine)
        scene.addPolyline(kCheckMarkName, {model(*world), onModel}, kOffsetColour, 1.5f);
    }
  }
  if (pending) cross(scene, model(*pending), kDataSetColour);
}

}  // namespace qvz3d::viewer
