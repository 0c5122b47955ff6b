// A generated tile set at scale must be what the viewer meets in real exports: Tile_* folders
// of PagedLOD quadtrees whose nodes carry their JPEG inside the file.
#include "samples/sample_scene.h"
#include "samples/scale_tile_set.h"

#include <gtest/gtest.h>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PagedLOD>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgUtil/LineSegmentIntersector>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace lx3d::sample;

namespace {

// Writes a small tile set, moves it, and walks each tile from its root file down, counting levels,
// meshes, textures and files against the numbers the requested size implies. A second test checks
// that impossible sizes and folders are refused with a telling message. Both get their paths from
// scratch, which deletes whatever is there and returns the path without creating it. The tests
// depend on that absence: one renames a folder onto such a path, another puts a plain file there.
fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("lx3d-scale-test-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  return dir;
}

// Totals for one tile, added up over the whole recursion; start each tile with a fresh one. Files
// is a set, so a name used by two nodes would show as a count that is too low.
struct Walk {
  int deepest = 0;
  int finestMeshes = 0;
  int textures = 0;
  std::set<std::string> files;
};

// Reads every level of a tile by following the PagedLODs' file names, as the pager would.
void walk(osg::Node& node, const fs::path& folder, int level, Walk& seen) {
  seen.deepest = std::max(seen.deepest, level);
  if (auto* geode = node.asGeode()) {
    for (unsigned k = 0; k < geode->getNumDrawables(); ++k) {
      const osg::StateSet* state = geode->getDrawable(k)->getStateSet();
      auto* texture = state ? dynamic_cast<const osg::Texture2D*>(
                                  state->getTextureAttribute(0, osg::StateAttribute::TEXTURE))
                            : nullptr;
      const osg::Image* image = texture ? texture->getImage() : nullptr;
      // Counts only images whose pixels were really loaded, at the 16 x 16 size the test asks for;
      // changing textureSize there means changing this too.
      if (image && image->data() && image->s() == 16 && image->t() == 16) ++seen.textures;
    }
  }
  if (auto* lod = dynamic_cast<osg::PagedLOD*>(&node)) {
    // A failed ASSERT leaves only this call of walk; the callers carry on, so the totals checked
    // afterwards may fail as well.
    ASSERT_EQ(lod->getNumFileNames(), 2u);
    ASSERT_TRUE(fs::path(lod->getFileName(1)).is_relative());
    seen.files.insert(lod->getFileName(1));
    // The inline child is this node's own mesh, so it keeps the level; only the four nodes read
    // from the file go one deeper.
    walk(*lod->getChild(0), folder, level, seen);
    osg::ref_ptr<osg::Node> children = osgDB::readRefNodeFile((folder / lod->getFileName(1)).string());
    ASSERT_TRUE(children) << lod->getFileName(1);
    ASSERT_EQ(children->asGroup()->getNumChildren(), 4u);
    for (unsigned k = 0; k < 4; ++k) walk(*children->asGroup()->getChild(k), folder, level + 1, seen);
  } else if (node.asGeode() && !dynamic_cast<osg::PagedLOD*>(node.getParent(0))) {
    ++seen.finestMeshes;
  }
}

// Shoots straight down from z 1000 to -1000 and returns the topmost hit, or NaN, which fails any
// EXPECT_NEAR.
double heightHit(osg::Node& node, double x, double y) {
  osg::ref_ptr<osgUtil::LineSegmentIntersector> ray =
      new osgUtil::LineSegmentIntersector(osg::Vec3d(x, y, 1000), osg::Vec3d(x, y, -1000));
  osgUtil::IntersectionVisitor visitor(ray);
  node.accept(visitor);
  return ray->containsIntersections() ? ray->getFirstIntersection().getWorldIntersectPoint().z()
                                      : std::nan("");
}

TEST(ScaleTileSet, EveryTileIsAQuadtreeOfTexturedLevelsThatSurvivesAMove) {
  TileSetSize size;
  size.tilesPerSide = 2;
  size.levels = 3;
  size.trianglesPerNode = 32;
  size.textureSize = 16;
  const fs::path written = scratch("tree");
  std::string error;
  TileSetWritten counts;
  std::atomic<int> reported{0};
  ASSERT_TRUE(writeScaleTileSet(size, {500000, 3000000, 0}, written.string(), 3, error, &counts,
                                [&](int done) { reported = std::max(reported.load(), done); }))
      << error;
  // Progress counts tiles: 2 x 2 gives 4.
  EXPECT_EQ(reported, 4);
  EXPECT_EQ(counts.nodes, 4 * (1 + 4 + 16));
  // Four siblings share a file. Each tile has its root file, one file for the 4 nodes of the
  // second level and 4 files for the 16 nodes of the third, 6 in all and 24 for the set.
  EXPECT_EQ(counts.files, 4 * (1 + 1 + 4));
  // Moved, so that a texture read from anywhere but the .osgb itself would be missing.
  const fs::path dir = scratch("tree-moved");
  fs::rename(written, dir);
  std::ifstream metadata(dir / kMetadataFile);
  const std::string text((std::istreambuf_iterator<char>(metadata)), {});
  EXPECT_NE(text.find("<SRSOrigin>500000,3000000,0</SRSOrigin>"), std::string::npos) << text;

  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      const fs::path folder = dir / kDataFolder / tileName(r, c);
      SCOPED_TRACE(folder.string());
      osg::ref_ptr<osg::Node> root = osgDB::readRefNodeFile((folder / (tileName(r, c) + ".osgb")).string());
      auto* lod = dynamic_cast<osg::PagedLOD*>(root.get());
      ASSERT_NE(lod, nullptr);
      EXPECT_EQ(lod->getName(), tileName(r, c));
      // With a user-defined centre, the stored centre and radius are used instead of a bound
      // computed from the children loaded so far.
      EXPECT_EQ(lod->getCenterMode(), osg::LOD::USER_DEFINED_CENTER);
      // The root's bound covers the tile, before any child is paged in.
      const osg::Vec3d corner = scaleTileCorner(size, r, c);
      const osg::Vec3d middle = corner + osg::Vec3d(50, 50, 0);
      EXPECT_LT(osg::Vec2d(lod->getCenter().x() - middle.x(), lod->getCenter().y() - middle.y()).length(), 1.0);
      // Half the diagonal of a 100 m tile is about 70.7, so a smaller radius would leave the
      // corners outside.
      EXPECT_GT(lod->getRadius(), 70.0f);
      Walk seen;
      walk(*root, folder, 0, seen);
      EXPECT_EQ(seen.deepest, 2);
      EXPECT_EQ(seen.finestMeshes, 16);
      EXPECT_EQ(seen.textures, 21);
      // One name from the root and one from each of its 4 children; with the root file itself that
      // makes the 6 directory entries expected below.
      EXPECT_EQ(seen.files.size(), 5u);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6)
          << "no staged texture may stay behind";
      // At a grid point of the root (4 x 4 quads of 25 m), the mesh shows the surface.
      EXPECT_NEAR(heightHit(*lod->getChild(0), corner.x() + 25.0001, corner.y() + 75.0001),
                  scaleSurfaceHeight(corner.x() + 25.0, corner.y() + 75.0), 1e-2);
    }
  fs::remove_all(dir);
}

TEST(ScaleTileSet, RefusesSizesItCannotWriteAndFoldersItCannotMake) {
  struct Case {
    TileSetSize size;
    const char* message;
  };
  // Changes one field of a default size, so each refusal can be traced to that field.
  const auto with = [](auto change) {
    TileSetSize s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {with([](TileSetSize& s) { s.tilesPerSide = 0; }), "tiles per side"},
      {with([](TileSetSize& s) { s.levels = 0; }), "levels"},
      {with([](TileSetSize& s) { s.levels = 9; }), "levels"},
      {with([](TileSetSize& s) { s.trianglesPerNode = 1; }), "triangles"},
      {with([](TileSetSize& s) { s.textureSize = 4; }), "texture"},
  };
  const fs::path dir = scratch("refused");
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(writeScaleTileSet(c.size, {}, dir.string(), 2, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Sizes must be checked before anything is created: a refusal leaves no folder behind.
    EXPECT_FALSE(fs::exists(dir));
  }
  const fs::path blocker = scratch("blocker");
  std::ofstream(blocker) << "a file, not a folder";
  std::string error;
  EXPECT_FALSE(writeScaleTileSet(TileSetSize{}, {}, (blocker / "set").string(), 2, error));
  // The message has to name the path, which also shows that the folder and not the size was
  // refused.
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
  fs::remove(blocker);
}

}  // namespace
