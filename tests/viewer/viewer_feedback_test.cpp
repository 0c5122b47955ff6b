// What the user sees of the scene: the point under the mouse in the status bar, and a new
// frame whenever the scene changes, whoever changed it.
#include "viewer_fixture.h"

#include "host/viewer/point_readout.h"

#include <QRegularExpression>

namespace qvz3d::viewer::testing {
namespace {

TEST(PointReadout, WorldAndModelCoordinatesLabelledWithTheDecimalsThePickVouchesFor) {
  const osg::Vec3d origin(500000, 3000000, 0);
  struct Case {
    osg::Vec3d world;
    bool refined;
    const char* expected;
  } cases[] = {
      {{500012.3456, 3000034.5, 7.25}, true,
       "世界坐标  X 500012.346  Y 3000034.500  Z 7.250    模型坐标  X 12.346  Y 34.500  Z 7.250"},
      {{500012.3456, 3000034.5, 7.25}, false,
       "世界坐标  X 500012.3  Y 3000034.5  Z 7.3    模型坐标  X 12.3  Y 34.5  Z 7.3"},
      {{499990, 2999990.25, -3}, true,
       "世界坐标  X 499990.000  Y 2999990.250  Z -3.000    模型坐标  X -10.000  Y -9.750  Z -3.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(pointReadoutText(c.world, origin, c.refined).toStdString(), c.expected);
  }
}

using FeedbackTest = ViewerTest;

// The model coordinates are what the tool's model-side edits take: a user who types them must
// land on the point, not 500 km off.
TEST_F(FeedbackTest, StatusBarShowsThePointUnderTheMouseInBothFrames) {
  const osg::Vec3d origin(500000, 3000000, 0);
  host_->scene().setOrigin(origin);
  std::string error;
  ASSERT_NE(host_->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error),
            nullptr)
      << error;
  const osg::Vec3d model = lx3d::sample::describeSampleScene().checkPoints[0].model;
  lookAt(model + origin);
  const std::optional<QPointF> at = host_->view().project(model + origin);
  ASSERT_TRUE(at);
  host_->view().moveMouse(*at);
  const QString shown = host_->window().coordinateText();
  const QRegularExpression pattern(
      QStringLiteral("^世界坐标  X (\\S+)  Y (\\S+)  Z (\\S+)    模型坐标  X (\\S+)  Y (\\S+)  Z (\\S+)$"));
  const QRegularExpressionMatch match = pattern.match(shown);
  ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
  const osg::Vec3d world = model + origin;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(match.captured(1 + k).toDouble(), world[k], 2e-3) << shown.toStdString();
    EXPECT_NEAR(match.captured(4 + k).toDouble(), model[k], 2e-3) << shown.toStdString();
  }
  host_->view().moveMouse(QPointF(2, 2));  // the sky
  EXPECT_TRUE(host_->window().coordinateText().isEmpty());
}

// The positioning tool removes its layer before it loads the data set again: the view must show
// the removal at once, not at the next mouse move.
TEST_F(FeedbackTest, EverySceneChangeBringsANewFrame) {
  std::string error;
  Layer* layer =
      host_->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error);
  ASSERT_NE(layer, nullptr) << error;
  auto framesAfter = [this](const std::function<void()>& change) {
    for (int k = 0; k < 10; ++k) host_->view().renderFrame();
    QTest::qWait(60);
    const long before = host_->view().frames();
    change();
    QTest::qWait(60);
    return host_->view().frames() - before;
  };
  EXPECT_GT(framesAfter([&] { host_->setLayerVisible(*layer, false); }), 0);
  EXPECT_GT(framesAfter([&] { host_->setLayerVisible(*layer, true); }), 0);
  // Hovering changes only the status bar: at a large set's view a frame behind every move
  // would hold the mouse a quarter second each time. A drag moves the camera.
  const osg::Vec3d model = lx3d::sample::describeSampleScene().checkPoints[0].model;
  lookAt(model);
  const std::optional<QPointF> at = host_->view().project(model);
  ASSERT_TRUE(at);
  EXPECT_EQ(framesAfter([&] {
              for (int k = 0; k < 20; ++k) host_->view().moveMouse(*at + QPointF(k, k));
            }),
            0);
  EXPECT_FALSE(host_->window().coordinateText().isEmpty());
  EXPECT_GT(framesAfter([&] {
              QTest::mousePress(&host_->view(), Qt::LeftButton, Qt::NoModifier, at->toPoint());
              QMouseEvent drag(QEvent::MouseMove, *at + QPointF(40, 0), host_->view().mapToGlobal(*at),
                               Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
              QCoreApplication::sendEvent(&host_->view(), &drag);
              QTest::mouseRelease(&host_->view(), Qt::LeftButton, Qt::NoModifier,
                                  (*at + QPointF(40, 0)).toPoint());
            }),
            0);
  bool removed = false;
  EXPECT_GT(framesAfter([&] { removed = host_->removeLayer(layer, error); }), 0);
  EXPECT_TRUE(removed) << error;
  EXPECT_EQ(framesAfter([] {}), 0);  // the view rests while nothing changes
}

// A scripted flight renders its own frames: one rendered answers those asked for before it,
// which must not be drawn again at the next turn of the event loop; one asked for afterwards is.
TEST_F(FeedbackTest, AFrameRenderedAnswersTheFramesAskedForBeforeIt) {
  OsgView& view = host_->view();
  for (int k = 0; k < 5; ++k) view.renderFrame();
  QTest::qWait(60);
  const long before = view.frames();
  view.requestRedraw();
  view.requestRedraw();
  view.renderFrame();
  QTest::qWait(60);
  EXPECT_EQ(view.frames() - before, 1);
  view.requestRedraw();
  QTest::qWait(60);
  EXPECT_EQ(view.frames() - before, 2);
}

}  // namespace
}  // namespace qvz3d::viewer::testing
