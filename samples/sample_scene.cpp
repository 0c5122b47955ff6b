/*
 * Defines the sample scene by formula and the similarity that links its photography and model
 * coordinates. describeSampleScene lays out the blocks, sets the transformation and then derives
 * the named points, whose photography positions come from toPhoto and so agree with the model by
 * construction. No random numbers are used, so repeated calls describe the same scene.
 */
#include "samples/sample_scene.h"

#include <cmath>
#include <cstdio>

namespace lx3d::sample {

osg::Matrixd Similarity::matrix() const {
  // OSG multiplies row vectors from the left, so the factors apply from left to right: scale,
  // turn, shift. This order must match toModel.
  return osg::Matrixd::scale(scale, scale, scale) *
         osg::Matrixd::rotate(headingRad, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(offset);
}

osg::Vec3d Similarity::toModel(const osg::Vec3d& p) const {
  const double c = std::cos(headingRad), s = std::sin(headingRad);
  return osg::Vec3d(scale * (c * p.x() - s * p.y()), scale * (s * p.x() + c * p.y()),
                    scale * p.z()) +
         offset;
}

// Undoes toModel in reverse order: shift back, divide by the scale, then turn by the negative
// angle, hence the swapped signs of s. The scale must not be zero.
osg::Vec3d Similarity::toPhoto(const osg::Vec3d& m) const {
  const osg::Vec3d d = (m - offset) / scale;
  const double c = std::cos(headingRad), s = std::sin(headingRad);
  return osg::Vec3d(c * d.x() + s * d.y(), -s * d.x() + c * d.y(), d.z());
}

std::string tileName(int row, int column) {
  // tileName(0, 1) gives Tile_+000_+001. Even two int values of greatest length need 30
  // characters, so the buffer suffices.
  char name[32];
  std::snprintf(name, sizeof name, "Tile_+%03d_+%03d", row, column);
  return name;
}

namespace {

constexpr int kGrid = 6;          // blocks per side
constexpr double kCell = 40.0;    // metres between block centres
constexpr double kPi = 3.14159265358979323846;

CheckPoint pointOf(const SampleScene& scene, std::string name, const osg::Vec3d& model,
                   const osg::Vec3d& facing = osg::Vec3d(0, 0, 1)) {
  return CheckPoint{std::move(name), model, scene.photoToModel.toPhoto(model), facing};
}

// A point on the roof of block (i, j), inset from its corners so that a pick ray never runs
// along an edge of the roof.
osg::Vec3d roofPoint(const Block& b, double fx, double fy) {
  return osg::Vec3d(b.x0 + fx * (b.x1 - b.x0), b.y0 + fy * (b.y1 - b.y0), b.height);
}

}  // namespace

SampleScene describeSampleScene() {
  SampleScene scene;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      // Centres the grid on the origin: i = 0 gives (0 - 2.5) * 40 = -100 and i = 5 gives 100.
      const double cx = (i - (kGrid - 1) / 2.0) * kCell;
      const double cy = (j - (kGrid - 1) / 2.0) * kCell;
      // The remainders vary the blocks within fixed limits: widths 16 to 24, depths 15 to 24,
      // heights 9 to 57 in steps of 4. With centres 40 apart, at least 16 m of street remain
      // between neighbours.
      const double w = 16.0 + (i * 5 + j * 3) % 9;
      const double d = 15.0 + (i * 2 + j * 7) % 10;
      const double h = 9.0 + ((i * 11 + j * 17) % 13) * 4.0;
      scene.blocks.push_back(Block{cx - w / 2, cy - d / 2, cx + w / 2, cy + d / 2, h});
    }
  }
  // 3 * 40 + 10 = 130, while the outermost walls reach at most 100 + 12 = 112, so all blocks stand
  // on the ground.
  scene.groundHalfSize = kGrid / 2.0 * kCell + 10.0;
  // The transformation must be set before the first pointOf call below, which uses it.
  scene.photoToModel.headingRad = 20.0 * kPi / 180.0;
  scene.photoToModel.scale = 1.25;
  scene.photoToModel.offset = osg::Vec3d(32.5, -18.0, 3.0);
  scene.projectedOrigin = osg::Vec3d(500000.0, 3000000.0, 0.0);
  scene.tilesPerSide = 2;

  // Matches the order of the loops above, where j runs fastest: block(5, 4) is entry 34.
  auto block = [&](int i, int j) -> const Block& { return scene.blocks[i * kGrid + j]; };
  // Two tall buildings far apart: a well-conditioned pair for the two-point method.
  scene.registrationPairs = {pointOf(scene, "P1", roofPoint(block(0, 0), 0.2, 0.2)),
                             pointOf(scene, "P2", roofPoint(block(5, 4), 0.8, 0.8))};
  // The street points lie midway between block centres in both directions, hence on crossings. The
  // wall points sit at the middle of a facade, at half its height, with the outward normal as
  // facing; the others keep the default, straight up.
  scene.checkPoints = {
      pointOf(scene, "C1-roof", roofPoint(block(0, 5), 0.25, 0.75)),
      pointOf(scene, "C2-roof", roofPoint(block(5, 0), 0.75, 0.25)),
      pointOf(scene, "C3-roof", roofPoint(block(2, 3), 0.5, 0.5)),
      pointOf(scene, "C4-roof", roofPoint(block(3, 1), 0.3, 0.6)),
      pointOf(scene, "C5-roof", roofPoint(block(1, 4), 0.7, 0.3)),
      pointOf(scene, "C6-roof", roofPoint(block(4, 2), 0.6, 0.7)),
      pointOf(scene, "G1-street", osg::Vec3d(-80.0, -40.0, 0.0)),
      pointOf(scene, "G2-street", osg::Vec3d(40.0, 80.0, 0.0)),
      // On flat roofs and streets a sideways misplacement does not show; on facades it does.
      pointOf(scene, "W1-south-wall",
              osg::Vec3d((block(2, 2).x0 + block(2, 2).x1) / 2, block(2, 2).y0, block(2, 2).height / 2),
              osg::Vec3d(0, -1, 0)),
      pointOf(scene, "W2-west-wall",
              osg::Vec3d(block(3, 4).x0, (block(3, 4).y0 + block(3, 4).y1) / 2, block(3, 4).height / 2),
              osg::Vec3d(-1, 0, 0)),
  };
  return scene;
}

}  // namespace lx3d::sample
