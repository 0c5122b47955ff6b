/*
 * Turns a described sample scene into a folder: per tile a fine file and a root file that pages it
 * in, then the city model, metadata.xml and a truth.json holding the transform and its points.
 * writeSampleScene drives the work, building each node in memory, passing it to the file writers
 * and stopping at the first failure with the reason in error. The helpers above it only make texts
 * and nodes and touch no disk.
 */
#include "samples/atomic_file.h"
#include "samples/sample_geometry.h"
#include "samples/sample_scene.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/PagedLOD>

#include <cfloat>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lx3d::sample {
namespace {

// The pixel size on screen above which a tile shows its fine level.
constexpr float kFinePixelSize = 60.0f;

// Gives the shortest fixed-notation text that reads back as the same double, whatever the locale.
// The longest finite values, near 1e308 or 1e-308, take fewer than 330 characters, so the buffer
// holds them and result.ec needs no test.
std::string number(double v) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string vec(const osg::Vec3d& v) {
  return "[" + number(v.x()) + ", " + number(v.y()) + ", " + number(v.z()) + "]";
}

// Names go in unescaped, so they must hold no quotation mark or backslash. An empty list gives
// empty text, which leaves a valid empty array between the caller's brackets.
std::string pointsJson(const std::vector<CheckPoint>& points) {
  std::string text;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const CheckPoint& p = points[k];
    text += "    {\"name\": \"" + p.name + "\", \"photo\": " + vec(p.photo) +
            ", \"model\": " + vec(p.model) +
            ", \"facing\": " + vec(p.facing) + "}" + (k + 1 < points.size() ? ",\n" : "\n");
  }
  return text;
}

std::string truthText(const SampleScene& scene) {
  const Similarity& t = scene.photoToModel;
  const osg::Matrixd m = t.matrix();
  std::string matrix;
  // Swapping the indices transposes OSG's row-vector matrix into the column-vector form: the
  // offset, kept in m(3, 0..2), becomes the last number of each of the first three rows.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix += number(m(c, r)) + (r == 3 && c == 3 ? "" : ", ");
  return std::string("{\n") +
         "  \"comment\": \"model = scale * Rz(heading) * photo + offset; world = model + "
         "sceneOrigin\",\n"
         "  \"dataFolder\": \"" + kDataFolder + "\",\n" +
         "  \"cityModel\": \"" + kCityModelFile + "\",\n" +
         "  \"sceneOrigin\": " + vec(scene.projectedOrigin) + ",\n" +
         "  \"photoToModel\": {\"headingDegrees\": " + number(t.headingRad * 180.0 / 3.14159265358979323846) +
         ", \"headingRadians\": " + number(t.headingRad) + ", \"scale\": " + number(t.scale) +
         ", \"offset\": " + vec(t.offset) + ",\n    \"matrixRowMajor\": [" + matrix + "]},\n" +
         "  \"registrationPairs\": [\n" + pointsJson(scene.registrationPairs) + "  ],\n" +
         "  \"checkPoints\": [\n" + pointsJson(scene.checkPoints) + "  ]\n}\n";
}

// Root of one tile: the coarse level inline, the fine level in a file next to it.
osg::ref_ptr<osg::PagedLOD> tileRoot(const SampleScene& scene, int row, int column,
                                     const std::string& fineFile) {
  // The fine mesh is built here only for its bounds, which the root needs to judge its size on
  // screen before that level is loaded.
  osg::ref_ptr<osg::Node> fine = buildTile(scene, row, column, TileLevel::Fine);
  osg::ComputeBoundsVisitor bounds;
  fine->accept(bounds);
  const osg::BoundingBox& box = bounds.getBoundingBox();

  osg::ref_ptr<osg::PagedLOD> root = new osg::PagedLOD;
  root->setName(tileName(row, column));
  root->setRangeMode(osg::LOD::PIXEL_SIZE_ON_SCREEN);
  root->setCenterMode(osg::LOD::USER_DEFINED_CENTER);
  root->setCenter(box.center());
  root->setRadius(box.radius());
  root->addChild(buildTile(scene, row, column, TileLevel::Coarse), 0.0f, kFinePixelSize);
  // Slot 1 follows the inline coarse child in slot 0. The two ranges meet at kFinePixelSize, so
  // one level or the other is shown at every size.
  root->setFileName(1, fineFile);
  root->setRange(1, kFinePixelSize, FLT_MAX);
  return root;
}

}  // namespace

std::string metadataXml(const osg::Vec3d& o) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ModelMetadata version=\"1\">\n"
         "\t<!--Spatial reference system-->\n"
         "\t<SRS>EPSG:32650</SRS>\n"
         "\t<!--Origin in the spatial reference system-->\n"
         "\t<SRSOrigin>" +
         number(o.x()) + "," + number(o.y()) + "," + number(o.z()) +
         "</SRSOrigin>\n"
         "\t<Texture>\n\t\t<ColorSource>Visible</ColorSource>\n\t</Texture>\n"
         "</ModelMetadata>\n";
}

// truth.json comes last, so in a fresh folder its presence means that everything else was written.
bool writeSampleScene(const SampleScene& scene, const std::string& dirText, std::string& error) {
  const fs::path dir(dirText);
  const fs::path data = dir / kDataFolder;
  std::error_code ec;
  fs::create_directories(data, ec);
  // Skipped after a failure, so that ec still holds the first error for the message below.
  if (!ec) fs::create_directories((dir / kCityModelFile).parent_path(), ec);
  if (ec) {
    error = "cannot create the folders below " + dir.string() + ": " + ec.message();
    return false;
  }
  for (int row = 0; row < scene.tilesPerSide; ++row) {
    for (int column = 0; column < scene.tilesPerSide; ++column) {
      const std::string name = tileName(row, column);
      const fs::path folder = data / name;
      fs::create_directories(folder, ec);
      if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
      }
      const std::string fineFile = name + "_L2_0.osgb";
      // The fine file goes first, so a tile root never appears before the file it names.
      if (!writeNodeFile(*buildTile(scene, row, column, TileLevel::Fine), folder / fineFile, error) ||
          !writeNodeFile(*tileRoot(scene, row, column, fineFile), folder / (name + ".osgb"), error))
        return false;
    }
  }
  return writeNodeFile(*buildCityModel(scene), dir / kCityModelFile, error) &&
         writeTextFile(dir / kMetadataFile, metadataXml(scene.projectedOrigin), error) &&
         writeTextFile(dir / kTruthFile, truthText(scene), error);
}

}  // namespace lx3d::sample
