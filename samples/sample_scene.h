#pragma once
// The sample scene: a small city of block buildings, given twice. Once as a city model in
// model coordinates, once as an oblique-photography tile set in the data set's own
// (photography) coordinates, misplaced by a known similarity so that two point pairs bring
// it back onto the city model.

#include <osg/Matrixd>
#include <osg/Vec3d>

#include <string>
#include <vector>

namespace lx3d::sample {

/** One building: an axis-aligned box in model coordinates (metres), from the ground z = 0 up. */
struct Block {
  double x0, y0, x1, y1, height;
};

/** Photography → model coordinates: model = scale · Rz(heading) · photo + offset. */
struct Similarity {
  double headingRad = 0.0;  ///< counterclockwise about +Z
  double scale = 1.0;       ///< uniform, never 0
  osg::Vec3d offset;        ///< metres, model frame

  /** The transform as a matrix for row vectors (OSG's convention: p' = p · M). */
  osg::Matrixd matrix() const;
  /** Photography point to model point. */
  osg::Vec3d toModel(const osg::Vec3d& photo) const;
  /** Model point to photography point; the exact inverse of toModel. */
  osg::Vec3d toPhoto(const osg::Vec3d& model) const;
};

/** A named point of the scene, in model coordinates and in photography coordinates. */
struct CheckPoint {
  std::string name;
  osg::Vec3d model;
  osg::Vec3d photo;
  osg::Vec3d facing;  ///< outward normal of the surface it lies on, model frame
};

/** Everything the generator writes, described before any file is written. */
struct SampleScene {
  std::vector<Block> blocks;
  Similarity photoToModel;
  osg::Vec3d projectedOrigin;  ///< metadata.xml origin, also the scene origin of the demo
  double groundHalfSize = 0;   ///< the city ground is [-h, h]² in model coordinates
  int tilesPerSide = 2;
  /** Roof points for the two registration pairs, then the points that check the result. */
  std::vector<CheckPoint> registrationPairs;
  std::vector<CheckPoint> checkPoints;
};

/** The fixed sample scene (the same on every run). */
SampleScene describeSampleScene();

/** Paths below a sample folder, relative to it (forward slashes). */
inline constexpr const char* kDataFolder = "oblique/Data";
inline constexpr const char* kMetadataFile = "oblique/metadata.xml";
inline constexpr const char* kCityModelFile = "model/city.osgb";
inline constexpr const char* kTruthFile = "truth.json";

/** Name of tile (row, column), e.g. "Tile_+000_+001". */
std::string tileName(int row, int column);

/** A data set's metadata.xml that names origin (metres, projected) as its SRS origin. */
std::string metadataXml(const osg::Vec3d& origin);

/** Writes the scene below dir (created if missing); false with a reason in error. Every file is
 *  written under a temporary name and renamed, so a failed run never leaves half a file. */
bool writeSampleScene(const SampleScene& scene, const std::string& dir, std::string& error);

}  // namespace lx3d::sample
