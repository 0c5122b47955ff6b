// The generated sample must load with osgDB and agree with the truth it writes beside itself.
#include "samples/sample_scene.h"

#include "locate/registration.h"

#include <gtest/gtest.h>
#include <osg/Group>
#include <osg/PagedLOD>
#include <osgDB/ReadFile>
#include <osgUtil/LineSegmentIntersector>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lx3d::sample;

namespace {

// Writes the generated sample once into a temporary folder, then reads it back through osgDB and
// compares it with the description it was made from. The fixture's tests share that folder and
// only read it, so their order doesn't matter. Geometry is checked by shooting short rays at named
// points, in the city model and in both levels of the tiles. The remaining tests need no fixture:
// one provokes a write failure, the other feeds the sample's point pairs to the registration code.
class SampleSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("lx3d-sample-test-" + std::to_string(::getpid())));
    // Process ids are reused, so a folder left by an earlier run may carry the same name.
    fs::remove_all(*dir_);
    std::string error;
    ASSERT_TRUE(writeSampleScene(describeSampleScene(), dir_->string(), error)) << error;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static fs::path tileFolder(int row, int column) {
    return *dir_ / kDataFolder / tileName(row, column);
  }
  // Owned from SetUpTestSuite to TearDownTestSuite; the path is valid only between the two.
  static inline fs::path* dir_ = nullptr;
};

// Where a ray coming from outside along -facing first meets the surface near p (within
// reach); NaN when it meets nothing.
osg::Vec3d surfaceHit(osg::Node& node, const osg::Vec3d& p, const osg::Vec3d& facing, double reach = 0.5) {
  // The segment is centred on p and starts on the outer side, so the first intersection is the
  // outermost one. With a unit facing and the default reach of 0.5 it is 1 unit long, and a
  // surface further than 0.5 from p is missed.
  osg::ref_ptr<osgUtil::LineSegmentIntersector> ray =
      new osgUtil::LineSegmentIntersector(p + facing * reach, p - facing * reach);
  osgUtil::IntersectionVisitor visitor(ray);
  node.accept(visitor);
  // NaN fails both EXPECT_NEAR and EXPECT_LT, so a miss can't pass as a match.
  if (!ray->containsIntersections()) return osg::Vec3d(std::nan(""), std::nan(""), std::nan(""));
  return ray->getFirstIntersection().getWorldIntersectPoint();
}

// Gathers one level of all tiles under a single group, so that one ray can be tested against the
// whole set. The coarse mesh is the child stored inside each tile's root file; the fine one is
// read from the file the PagedLOD names for its second range. Returns null as soon as a root can't
// be read or isn't a PagedLOD.
osg::ref_ptr<osg::Group> loadLevel(const fs::path& data, const SampleScene& scene, bool fine) {
  osg::ref_ptr<osg::Group> group = new osg::Group;
  for (int r = 0; r < scene.tilesPerSide; ++r)
    for (int c = 0; c < scene.tilesPerSide; ++c) {
      const fs::path folder = data / tileName(r, c);
      osg::ref_ptr<osg::Node> root = osgDB::readRefNodeFile((folder / (tileName(r, c) + ".osgb")).string());
      auto* lod = dynamic_cast<osg::PagedLOD*>(root.get());
      if (!lod) return nullptr;
      group->addChild(fine ? osgDB::readRefNodeFile((folder / lod->getFileName(1)).string())
                           : osg::ref_ptr<osg::Node>(lod->getChild(0)));
    }
  return group;
}

TEST_F(SampleSceneTest, EveryTileIsAPagedLodWithACoarseChildAndAFineFile) {
  const SampleScene scene = describeSampleScene();
  ASSERT_GE(scene.tilesPerSide, 2);
  for (int r = 0; r < scene.tilesPerSide; ++r)
    for (int c = 0; c < scene.tilesPerSide; ++c) {
      SCOPED_TRACE(tileName(r, c));
      osg::ref_ptr<osg::Node> root =
          osgDB::readRefNodeFile((tileFolder(r, c) / (tileName(r, c) + ".osgb")).string());
      auto* lod = dynamic_cast<osg::PagedLOD*>(root.get());
      ASSERT_NE(lod, nullptr);
      // One child but two file names: the coarse mesh comes with the root file, while the fine one
      // is only named, to be paged in later.
      EXPECT_EQ(lod->getNumChildren(), 1u);
      ASSERT_EQ(lod->getNumFileNames(), 2u);
      // Relative, so that the data set can be moved; the reader resolves it against the tile folder.
      EXPECT_TRUE(fs::exists(fs::path(lod->getDatabasePath()) / lod->getFileName(1)));
      EXPECT_TRUE(fs::path(lod->getFileName(1)).is_relative());
      EXPECT_GT(lod->getBound().radius(), 10.0f);
      EXPECT_TRUE(osgDB::readRefNodeFile((tileFolder(r, c) / lod->getFileName(1)).string()));
    }
  EXPECT_TRUE(osgDB::readRefNodeFile((*dir_ / kCityModelFile).string()));
}

TEST_F(SampleSceneTest, MetadataCarriesTheProjectedOrigin) {
  std::ifstream in(*dir_ / kMetadataFile);
  std::stringstream text;
  text << in.rdbuf();
  // The match is on exact text, so number formatting matters: a stream at its default six digits
  // would print 3000000 as 3e+06 and fail here.
  EXPECT_NE(text.str().find("<SRSOrigin>500000,3000000,0</SRSOrigin>"), std::string::npos)
      << text.str();
}

// Each named point lies on the surface it names, in both copies of the city; the coarse level
// differs on the roofs so that a test that silently picks a coarse tile notices.
TEST_F(SampleSceneTest, NamedPointsLieOnTheCityModelAndOnTheFineTiles) {
  const SampleScene scene = describeSampleScene();
  osg::ref_ptr<osg::Node> city = osgDB::readRefNodeFile((*dir_ / kCityModelFile).string());
  osg::ref_ptr<osg::Group> fine = loadLevel(*dir_ / kDataFolder, scene, true);
  osg::ref_ptr<osg::Group> coarse = loadLevel(*dir_ / kDataFolder, scene, false);
  ASSERT_TRUE(city && fine && coarse);
  // Registration pairs and check points have to meet the same conditions, so they go through one
  // loop.
  std::vector<CheckPoint> points = scene.registrationPairs;
  points.insert(points.end(), scene.checkPoints.begin(), scene.checkPoints.end());
  for (const CheckPoint& p : points) {
    SCOPED_TRACE(p.name);
    const Similarity& t = scene.photoToModel;
    // Subtracting two mapped points cancels the translation and leaves the facing rotated and
    // scaled into the photo frame. Its length carries the scale, so the ray's reach scales with
    // it.
    const osg::Vec3d photoFacing = t.toPhoto(p.model + p.facing) - t.toPhoto(p.model);
    EXPECT_NEAR((surfaceHit(*city, p.model, p.facing) - p.model).length(), 0.0, 1e-4);
    EXPECT_NEAR((surfaceHit(*fine, p.photo, photoFacing) - p.photo).length(), 0.0, 1e-4);
    EXPECT_NEAR((t.toModel(p.photo) - p.model).length(), 0.0, 1e-9);
    // The matrix form must agree with toModel; OSG multiplies a row vector from the left.
    EXPECT_NEAR((p.photo * t.matrix() - p.model).length(), 0.0, 1e-9);
    // Selects the roof points: facing up and above the ground. There the coarse surface must be
    // more than 1 unit lower, and the reach of 100 lets the ray get down to it where the default
    // 0.5 would miss.
    if (p.facing.z() > 0 && p.model.z() > 0) {
      EXPECT_LT(surfaceHit(*coarse, p.photo, osg::Vec3d(0, 0, 1), 100.0).z(), p.photo.z() - 1.0);
    }
  }
}

TEST(SampleSceneWrite, FailsWithAReasonWhenTheFolderCannotBeMade) {
  // An ordinary file stands where the parent folder would have to be, so creating "scene" below it
  // can't succeed.
  const fs::path blocker = fs::temp_directory_path() / ("lx3d-sample-blocker-" + std::to_string(::getpid()));
  std::ofstream(blocker) << "a file, not a folder";
  std::string error;
  EXPECT_FALSE(writeSampleScene(describeSampleScene(), (blocker / "scene").string(), error));
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
  fs::remove(blocker);
}

}  // namespace

namespace {

// The positioning tool's own registration, fed with the two pairs, must bring back the
// transform the sample was misplaced by.
TEST(SampleSceneRegistration, TwoPairsBringTheTileSetBackOntoTheCity) {
  const SampleScene scene = describeSampleScene();
  auto ac = [](const osg::Vec3d& v) { return AcGePoint3d(v.x(), v.y(), v.z()); };
  const auto& pairs = scene.registrationPairs;
  ASSERT_EQ(pairs.size(), 2u);
  // Both photo points come first, then their model counterparts in the same order; pairing them
  // differently would give another transform.
  const lx3d::RegistrationTransform registration = lx3d::ComputeTwoPointRegistration(
      ac(pairs[0].photo), ac(pairs[1].photo), ac(pairs[0].model), ac(pairs[1].model));
  EXPECT_NEAR(registration.scale, scene.photoToModel.scale, 1e-12);
  EXPECT_NEAR(registration.tiltAngle, 0.0, 1e-7);
  const osg::Vec3d& o = scene.projectedOrigin;
  const AcGeVector3d origin(o.x(), o.y(), o.z());
  // The check points took no part in the registration, so they test the transform away from the
  // points that defined it.
  for (const CheckPoint& p : scene.checkPoints) {
    SCOPED_TRACE(p.name);
    // The result is in projected coordinates, so the expected value is the model point plus the
    // projected origin. With coordinates in the millions, doubles resolve about 5e-10, well inside
    // the 1e-6 tolerance.
    const AcGePoint3d world = lx3d::PhotoToWorld(registration, true, origin, ac(p.photo));
    EXPECT_NEAR(world.x, p.model.x() + o.x(), 1e-6);
    EXPECT_NEAR(world.y, p.model.y() + o.y(), 1e-6);
    EXPECT_NEAR(world.z, p.model.z() + o.z(), 1e-6);
  }
}

}  // namespace
