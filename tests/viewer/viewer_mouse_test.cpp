// The mouse on the 3D view as a surveyor works it: the wheel zooms toward the point under the
// cursor (up: closer) and a middle drag pans with the grabbed point staying under the cursor.
#include "viewer_fixture.h"

#include <QWheelEvent>

namespace qvz3d::viewer::testing {
namespace {

// Half a pixel: OpenSceneGraph carries the cursor in single precision, and "under the cursor"
// means within the pixel the user points at.
class MouseTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    std::string error;
    ASSERT_NE(host_->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error), nullptr)
        << error;
    // An oblique view of the block, the roof off the centre of the view.
    roof_ = lx3d::sample::describeSampleScene().checkPoints[0].model;  // origin 0: world = model
    host_->view().setPose({roof_ + osg::Vec3d(-120, -160, 150), roof_ + osg::Vec3d(60, 40, -20)});
    host_->view().renderFrame();
    const std::optional<QPointF> at = host_->view().project(roof_);
    ASSERT_TRUE(at);
    at_ = *at;
    ASSERT_TRUE(host_->view().rect().adjusted(80, 80, -80, -80).contains(at_.toPoint()));
    ASSERT_GT(std::hypot(at_.x() - host_->view().width() / 2.0, at_.y() - host_->view().height() / 2.0), 100.0);
    const std::optional<osg::Vec3d> hit = host_->view().pick(at_, PickDepth::Finest);
    ASSERT_TRUE(hit && (*hit - roof_).length() < 1e-3);  // the roof is what the cursor shows
  }
  void wheel(int angle) {
    QWheelEvent event(at_, host_->view().mapToGlobal(at_), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&host_->view(), &event);
    host_->view().renderFrame();
  }
  void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, host_->view().mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&host_->view(), &event);
    host_->view().renderFrame();
  }
  double eyeToRoof() const { return (host_->view().pose().eye - roof_).length(); }

  osg::Vec3d roof_;
  QPointF at_;
};

TEST_F(MouseTest, WheelUpZoomsTowardThePointUnderTheCursor) {
  const double before = eyeToRoof();
  struct Step {
    int angle;
    double factor;
  } steps[] = {{120, 0.8}, {120, 0.8}, {-120, 1.25}};
  double expected = before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.angle);
    wheel(step.angle);
    expected *= step.factor;
    EXPECT_NEAR(eyeToRoof(), expected, 1e-3 * before);
    const std::optional<QPointF> now = host_->view().project(roof_);
    ASSERT_TRUE(now);
    EXPECT_NEAR(now->x(), at_.x(), 0.5);
    EXPECT_NEAR(now->y(), at_.y(), 0.5);
  }
}

TEST_F(MouseTest, MiddleDragPansWithTheGrabbedPointUnderTheCursor) {
  const ViewPose before = host_->view().pose();
  const QPointF to = at_ + QPointF(70, -45);
  mouse(QEvent::MouseButtonPress, at_, Qt::MiddleButton, Qt::MiddleButton);
  for (int k = 1; k <= 5; ++k)
    mouse(QEvent::MouseMove, at_ + (to - at_) * (k / 5.0), Qt::NoButton, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
  const std::optional<QPointF> now = host_->view().project(roof_);
  ASSERT_TRUE(now);
  EXPECT_NEAR(now->x(), to.x(), 0.5);
  EXPECT_NEAR(now->y(), to.y(), 0.5);
  const ViewPose after = host_->view().pose();
  // A pan moves the camera, it does not turn it.
  EXPECT_NEAR(((after.target - after.eye) - (before.target - before.eye)).length(), 0.0, 1e-6);
  EXPECT_GT((after.eye - before.eye).length(), 1.0);
}

}  // namespace
}  // namespace qvz3d::viewer::testing
