// Hostile tile sets, through the viewer: moves, clicks and waits never crash or hang it, a
// wait for paging ends with a message that names the file and what is wrong with it, and the
// program always ends.
#include "viewer_fixture.h"

#include "hostile_tile_sets.h"

#include "host/viewer/tile_read_guard.h"
#include "tests/support/own_program_folder.h"

#include <QProcess>
#include <QRegularExpression>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

struct HostileCase {
  Hostility kind;
  const char* name;
  const char* waitMessage;  ///< part of the message a wait for paging ends with
  bool finestInline;        ///< the fine mesh is still there, inside the hostile level
};

const HostileCase kCases[] = {
    {Hostility::SelfReference, "self", "names itself or a level above it", true},
    {Hostility::TwoLevelLoop, "loop", "names itself or a level above it", true},
    {Hostility::EndlessChain, "chain", "more than 32 nested levels", true},
    {Hostility::FifoLevel, "fifo", "not a regular file", false},
    {Hostility::TruncatedLevel, "truncated", "_L2_0.osgb", false},
};

fs::path hostileSet(const HostileCase& c) {
  return writeHostileTileSet(sampleDir(), sampleDir().parent_path() / (sampleDir().filename().string() +
                                                                        "-hostile-" + c.name),
                             c.kind);
}

// A roof in the data set's own coordinates: without positioning files it stays where they say.
lx3d::sample::CheckPoint roofInPhotoCoordinates() {
  for (lx3d::sample::CheckPoint p : lx3d::sample::describeSampleScene().checkPoints)
    if (p.facing.z() > 0.5) return p;
  return {};
}

class HostileTest : public ViewerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTest, MovesClicksAndWaitsEndWithAClearMessage) {
  const HostileCase& c = GetParam();
  const fs::path data = hostileSet(c);
  std::string error;
  Layer* layer = host_->addTileSetLayer("hostile", data.string(), error, false);
  ASSERT_TRUE(layer) << error;
  ASSERT_TRUE(layer->worldFixed);
  const osg::Vec3d roof = roofInPhotoCoordinates().photo;
  lookAt(roof, osg::Vec3d(0, 0, 1), false);  // no frame yet: the click reads every level itself
  const QPointF at = *host_->view().project(roof);

  const std::uint64_t before = tileReadsOnThisThread();
  for (int k = -10; k <= 10; ++k) host_->view().moveMouse(at + QPointF(k, 0));
  // At rest the status bar refines the point as far as the levels go, reading them elsewhere.
  const QRegularExpression millimetres(QStringLiteral("\\.\\d{3}\\b"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return host_->window().coordinateText().contains(millimetres); }, 5000))
      << host_->window().coordinateText().toStdString();
  EXPECT_EQ(tileReadsOnThisThread(), before);

  host_->view().clickMouse(at);
  const std::optional<osg::Vec3d> hit = host_->view().pickAtLastMouse(PickDepth::Finest);
  if (c.finestInline) {
    ASSERT_TRUE(hit);
    EXPECT_NEAR((*hit - roof).length(), 0.0, 1e-3);
  }

  std::string why;
  EXPECT_FALSE(host_->view().waitForPaging(2000, &why));
  // The pager gives a failed level up, or asks for it again every frame: either way the wait ends.
  EXPECT_TRUE(why.find("cannot be loaded") != std::string::npos || why.find("no progress") != std::string::npos)
      << why;
  EXPECT_NE(why.find(c.waitMessage), std::string::npos) << why;
  EXPECT_NE(why.find(data.string()), std::string::npos) << why;

  // Once the pager has read what it can, moves still read nothing here.
  const std::uint64_t afterWait = tileReadsOnThisThread();
  for (int k = -10; k <= 10; ++k) host_->view().moveMouse(at + QPointF(0, k));
  EXPECT_EQ(tileReadsOnThisThread(), afterWait);
}

INSTANTIATE_TEST_SUITE_P(Sets, HostileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

// The whole program on a FIFO tile: the scripted wait fails with its message and the viewer
// exits, also with the pager asked for the FIFO many times over.
TEST(HostileProgram, AFifoTileNeverKeepsTheViewerFromEnding) {
  const fs::path data = hostileSet(kCases[3]);
  const fs::path script = data.parent_path() / "wait.script";
  std::ofstream(script) << "dataset \"" << data.string() << "\" hostile\n"
                        << "zoom hostile\nmove pixel 300 300\nclick pixel 300 300\npick\nwait-paging\n";
  // From this test program's own host folder: the data set it opens goes into LOD settings of
  // its own, never into the build's, which other tests' viewers read.
  const fs::path program = lx3d::testing::OwnCopyOfProgram(QVZ3D_VIEWER_PROGRAM);
  ASSERT_FALSE(program.empty());
  QProcess viewer;
  viewer.start(QString::fromStdString(program.string()), {"--no-plugin", "--script", QString::fromStdString(script.string())});
  ASSERT_TRUE(viewer.waitForStarted());
  const bool ended = viewer.waitForFinished(60000);
  if (!ended) viewer.kill();
  ASSERT_TRUE(ended) << "the viewer did not end";
  const std::string err = viewer.readAllStandardError().toStdString();
  EXPECT_EQ(viewer.exitCode(), 1) << err;
  EXPECT_NE(err.find("wait.script:6: paging "), std::string::npos) << err;
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(lx3d::testing::OwnHostFolder() / "Data" / "QVZ3DAppLODTerrain.ini"));
}

}  // namespace
}  // namespace qvz3d::viewer::testing
