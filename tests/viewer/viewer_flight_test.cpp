// The timing commands of scripted runs: a flight puts the camera where the animation path
// says, a sweep moves the mouse over the view, a mark writes its file, and all refuse what they
// cannot use.
#include "viewer_fixture.h"

#include "host/viewer/script_runner.h"

#include <QGuiApplication>
#include <QScreen>

#include <osgUtil/IncrementalCompileOperation>

#include <sstream>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;
using FlightTest = ViewerTest;

TEST_F(FlightTest, AFlightHoldsTheCameraOnItsPathAndASweepMovesTheMouseOverTheView) {
  // One control point: eye at (10, -20, 300) in scene coordinates, turned 90° about +X from
  // looking down, so it looks north (+Y) along the ground.
  const fs::path path = sampleDir().parent_path() / (sampleDir().filename().string() + "-one.path");
  std::ofstream(path) << "0 10 -20 300 0.7071067811865476 0 0 0.7071067811865476\n";
  std::ostringstream out;
  ScriptRunner runner(*host_, out);
  std::string error;
  ASSERT_TRUE(runner.runLine("origin 1000 2000 0", error)) << error;
  ASSERT_TRUE(runner.runLine("fly \"" + path.string() + "\" 0.2", error)) << error;
  const ViewPose pose = host_->view().pose();
  EXPECT_NEAR((pose.eye - osg::Vec3d(1010, 1980, 300)).length(), 0.0, 1e-6);
  osg::Vec3d look = pose.target - pose.eye;
  look.normalize();
  EXPECT_NEAR((look - osg::Vec3d(0, 1, 0)).length(), 0.0, 1e-6);
  EXPECT_NE(out.str().find("fly: "), std::string::npos) << out.str();

  const long before = host_->view().frames();
  QPointF last(-1, -1);
  QObject::connect(&host_->view(), &OsgView::mouseMoved, [&last](QPointF at) { last = at; });
  ASSERT_TRUE(runner.runLine("sweep 16", error)) << error;
  EXPECT_GE(host_->view().frames(), before);
  EXPECT_GT(last.x(), 0);
  EXPECT_LT(last.y(), host_->view().height());
  EXPECT_NE(out.str().find("sweep: 16 moves"), std::string::npos) << out.str();

  const fs::path mark = path.string() + ".mark";
  ASSERT_TRUE(runner.runLine("mark \"" + mark.string() + "\"", error)) << error;
  EXPECT_TRUE(fs::is_regular_file(mark));
  fs::remove(mark);

  for (const std::string& bad : std::vector<std::string>{"fly \"" + path.string() + "\" 0", "fly \"" + path.string() + "-missing\" 1",
                                 "fly \"" + path.string() + "\"", "sweep 0", "sweep many", "mark",
                                 "mark \"" + (path.parent_path() / "no-folder" / "m").string() + "\""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(runner.runLine(bad, error));
  }
  fs::remove(path);
}

// What a script times after opening a data set starts with the set drawn: AddLayer alone
// returns while the tiles still wait for the GL (here one object at a time).
TEST_F(FlightTest, AScriptGoesOnOnceTheDataSetItOpenedIsDrawn) {
  const std::string data = (sampleDir() / lx3d::sample::kDataFolder).string();
  std::string error;
  host_->view().viewer()->getIncrementalCompileOperation()->setMaximumNumOfObjectsToCompilePerFrame(1);
  ASSERT_TRUE(host_->addTileSetLayer("added", data, error, false)) << error;
  ASSERT_GT(host_->view().tilesAwaitingUpload(), 0);
  std::ostringstream out;
  ScriptRunner runner(*host_, out);
  ASSERT_TRUE(runner.runLine("dataset \"" + data + "\"", error)) << error;
  EXPECT_EQ(host_->view().tilesAwaitingUpload(), 0);
}

// The view draws into a native window of its own: its screenshots must come out upright, and
// the window's must hold the view's frame where the view is.
TEST_F(FlightTest, ScreenshotsAreUprightAndTheWindowsHoldsTheView) {
  std::string error;
  ASSERT_TRUE(host_->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error)) << error;
  // From the south, looking down on the city: sky at the top, the city and its ground below.
  QCoreApplication::processEvents();
  host_->view().setPose({{0, -300, 200}, {0, 0, 0}});
  host_->view().renderFrame();
  const QImage view = host_->view().grabFramebuffer();
  ASSERT_FALSE(view.isNull());
  const QColor sky = QColor::fromRgbF(0.62f, 0.74f, 0.86f);
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };
  EXPECT_TRUE(near(view.pixelColor(view.width() / 2, 2), sky));
  EXPECT_FALSE(near(view.pixelColor(view.width() / 2, view.height() - 3), sky));

  const QImage window = host_->view().grabWindow();
  const double dpr = window.devicePixelRatio();
  const QPoint corner = host_->view().mapTo(&host_->window(), QPoint(0, 0));
  for (const QPointF at : {QPointF(0.5, 0.1), QPointF(0.5, 0.9), QPointF(0.2, 0.6)}) {
    const QPoint inView(static_cast<int>(at.x() * view.width()), static_cast<int>(at.y() * view.height()));
    const QPoint inWindow(static_cast<int>(corner.x() * dpr) + inView.x(), static_cast<int>(corner.y() * dpr) + inView.y());
    EXPECT_TRUE(near(window.pixelColor(inWindow), view.pixelColor(inView)))
        << at.x() << "," << at.y();
  }
}

// The window shows each frame as drawn, straight from the window's own buffers: the same picture
// the screenshot renders off screen (depth tested, upright), also once uncovered (drawn once for
// any number of uncoverings), and a frame drawn while the window was hidden is the one it shows
// when it is back.
TEST_F(FlightTest, TheScreenShowsTheFrameTheScreenshotHas) {
  std::string error;
  ASSERT_TRUE(host_->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error)) << error;
  OsgView& view = host_->view();
  // The part of the view on the screen (at twice the density the window is larger than it).
  auto onScreen = [&] {
    QScreen& screen = *QGuiApplication::primaryScreen();
    const QRect shown = QRect(view.mapToGlobal(QPoint(0, 0)), view.size()) & screen.geometry();
    return screen.grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()).toImage();
  };
  auto shareDiffering = [](const QImage& shown, const QImage& frame) {
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = frame.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), a.size()));
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
        if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 12)
          ++differing;
      }
    return static_cast<double>(differing) / (a.width() * a.height());
  };
  auto settle = [] {
    for (int i = 0; i < 10; ++i) QTest::qWait(20);
  };

  const ViewPose south{{0, -300, 200}, {0, 0, 0}}, north{{0, 300, 200}, {0, 0, 0}};
  view.setPose(south);
  view.renderFrame();
  settle();
  const QImage fromSouth = view.grabFramebuffer();
  ASSERT_FALSE(fromSouth.isNull());
  EXPECT_LT(shareDiffering(onScreen(), fromSouth), 0.01) << "drawn";

  view.setPose(north);
  view.renderFrame();
  settle();
  const QImage shownFromNorth = onScreen();
  EXPECT_GT(shareDiffering(shownFromNorth, fromSouth), 0.05) << "the camera turned";
  auto coverAndUncover = [&] {
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint);
    cover.setGeometry(QRect(view.mapToGlobal(QPoint(0, 0)), view.size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    settle();
    EXPECT_GT(shareDiffering(onScreen(), shownFromNorth), 0.5) << "the cover hides the view";
  };
  coverAndUncover();
  settle();
  EXPECT_LT(shareDiffering(onScreen(), shownFromNorth), 0.01) << "uncovered";
  // Uncovered again with nothing changed (a dialog dragged over the view): the scene is not
  // drawn again.
  const long framesBefore = view.frames();
  coverAndUncover();
  settle();
  EXPECT_LT(shareDiffering(onScreen(), shownFromNorth), 0.01) << "uncovered again";
  EXPECT_EQ(view.frames(), framesBefore);

  host_->window().hide();
  settle();
  view.setPose(south);
  view.renderFrame();
  host_->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_->window()));
  settle();
  EXPECT_LT(shareDiffering(onScreen(), fromSouth), 0.01) << "drawn while hidden, shown again";
}

}  // namespace
}  // namespace qvz3d::viewer::testing
