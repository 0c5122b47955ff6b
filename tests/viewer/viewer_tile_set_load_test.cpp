// Reading a tile set's root tiles on a pool of threads: the same layer as one reader would
// make, in name order, with broken tiles skipped; and the view leaves the threads free to use
// every processor the process may run on.
#include "viewer_fixture.h"

#include "host/viewer/tileset_loader.h"
#include "samples/scale_tile_set.h"

#include <osg/PagedLOD>

#include <sched.h>


namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

// A generated 5×5 set with two broken tiles (no root file; a root file that is not OSGB), made
// once per program.
const fs::path& brokenSet() {
  static const fs::path data = [] {
    const fs::path dir = sampleDir().parent_path() / (sampleDir().filename().string() + "-pool");
    lx3d::sample::TileSetSize size;
    size.tilesPerSide = 5;
    size.levels = 2;
    size.trianglesPerNode = 8;
    size.textureSize = 8;
    std::string error;
    if (!lx3d::sample::writeScaleTileSet(size, {}, dir.string(), 4, error)) ADD_FAILURE() << error;
    const fs::path d = dir / lx3d::sample::kDataFolder;
    fs::remove(d / lx3d::sample::tileName(1, 3) / (lx3d::sample::tileName(1, 3) + ".osgb"));
    std::ofstream(d / lx3d::sample::tileName(3, 0) / (lx3d::sample::tileName(3, 0) + ".osgb")) << "not OSGB";
    return d;
  }();
  return data;
}

std::vector<std::string> childNames(const osg::Group& group) {
  std::vector<std::string> names;
  for (unsigned k = 0; k < group.getNumChildren(); ++k) names.push_back(group.getChild(k)->getName());
  return names;
}

TEST(TileSetPool, EveryThreadCountGivesTheTilesInNameOrderWithTheBrokenOnesSkipped) {
  application();
  std::vector<std::string> expected;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (!(r == 1 && c == 3) && !(r == 3 && c == 0)) expected.push_back(lx3d::sample::tileName(r, c));
  for (int threads : {1, 2, 7, 64}) {
    SCOPED_TRACE(threads);
    int lastDone = -1, lastTotal = -1;
    bool monotonic = true;
    const TileSetLoad load = loadTileSet(brokenSet().string(), [&](int done, int total) {
      monotonic = monotonic && done >= lastDone;
      lastDone = done;
      lastTotal = total;
    }, threads);
    ASSERT_TRUE(load.root) << load.error;
    EXPECT_EQ(childNames(*load.root), expected);
    ASSERT_EQ(load.skipped.size(), 2u);
    EXPECT_EQ(load.skipped[0], lx3d::sample::tileName(1, 3) + ": no root file " + lx3d::sample::tileName(1, 3) + ".osgb");
    EXPECT_EQ(load.skipped[1], lx3d::sample::tileName(3, 0) + ": cannot read " + lx3d::sample::tileName(3, 0) + ".osgb");
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(lastDone, 25);
    EXPECT_EQ(lastTotal, 25);
  }
}

// The processors the program started on, before any view could change them.
const cpu_set_t startingProcessors = [] {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  return set;
}();

// OpenSceneGraph would pin the thread that starts a view (the user-interface thread, and with
// it every tile reader started from there) to processor 0, or widen it to every processor when
// taskset narrowed it.
TEST(TileSetPool, AShownViewLeavesTheUserInterfaceThreadOnItsProcessors) {
  application();
  if (CPU_COUNT(&startingProcessors) < 2) GTEST_SKIP() << "one processor: nothing to pin";
  ASSERT_EQ(sched_setaffinity(0, sizeof startingProcessors, &startingProcessors), 0);
  ViewerHost host;
  host.window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window()));
  host.view().renderFrame();
  cpu_set_t now;
  ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
  EXPECT_TRUE(CPU_EQUAL(&now, &startingProcessors))
      << CPU_COUNT(&now) << " processors, started on " << CPU_COUNT(&startingProcessors);
  std::string error;
  ASSERT_TRUE(host.addTileSetLayer("set", brokenSet().string(), error)) << error;
  struct CountTiles : osg::NodeVisitor {
    CountTiles() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Group& group) override {
      if (group.getName().rfind("Tile_", 0) == 0) {
        ++tiles;  // the layer groups its tiles by bounds
      } else {
        traverse(group);
      }
    }
    unsigned tiles = 0;
  } count;
  host.scene().findLayer("set")->node->accept(count);
  EXPECT_EQ(count.tiles, 23u);
  host.shutdown();
}

}  // namespace
}  // namespace qvz3d::viewer::testing
