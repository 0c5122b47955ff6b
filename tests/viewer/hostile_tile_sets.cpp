#include "hostile_tile_sets.h"

#include "samples/sample_scene.h"

#include <osg/PagedLOD>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <sys/stat.h>

#include <cfloat>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qvz3d::viewer::testing {
namespace {

// Levels of the endless chain: deeper than the readers follow, so the chain's end is never met.
constexpr int kChainLength = 48;

// The mesh of a level as the file holds it (no k-d tree: it would not be written back).
osg::ref_ptr<osg::Node> readMesh(const fs::path& file) {
  osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
  options->setBuildKdTreesHint(osgDB::Options::DO_NOT_BUILD_KDTREES);
  osg::ref_ptr<osg::Node> mesh = osgDB::readRefNodeFile(file.string(), options.get());
  if (!mesh) throw std::runtime_error("cannot read " + file.string());
  return mesh;
}

// A paged level that shows mesh itself and pages in next (a file name relative to its folder).
void writePagedLevel(const osg::ref_ptr<osg::Node>& mesh, const std::string& next, const fs::path& file) {
  osg::ref_ptr<osg::PagedLOD> level = new osg::PagedLOD;
  level->setRangeMode(osg::LOD::PIXEL_SIZE_ON_SCREEN);
  level->setCenterMode(osg::LOD::USER_DEFINED_CENTER);
  level->setCenter(mesh->getBound().center());
  level->setRadius(mesh->getBound().radius());
  level->addChild(mesh, 0.0f, 1.0f);
  level->setFileName(1, next);
  level->setRange(1, 1.0f, FLT_MAX);
  if (!osgDB::writeNodeFile(*level, file.string())) throw std::runtime_error("cannot write " + file.string());
}

// The file of the finest level the tile's root pages in.
fs::path finestLevelOf(const fs::path& rootFile) {
  osg::ref_ptr<osg::Node> root = osgDB::readRefNodeFile(rootFile.string());
  auto* plod = dynamic_cast<osg::PagedLOD*>(root.get());
  if (!plod || plod->getNumFileNames() == 0) throw std::runtime_error(rootFile.string() + " pages in nothing");
  return rootFile.parent_path() / plod->getFileName(plod->getNumFileNames() - 1);
}

void makeHostile(const fs::path& fine, Hostility kind) {
  const std::string name = fine.filename().string();
  switch (kind) {
    case Hostility::SelfReference:
      writePagedLevel(readMesh(fine), name, fine);
      break;
    case Hostility::TwoLevelLoop: {
      osg::ref_ptr<osg::Node> mesh = readMesh(fine);
      writePagedLevel(mesh, "loop.osgb", fine);
      writePagedLevel(mesh, name, fine.parent_path() / "loop.osgb");
      break;
    }
    case Hostility::EndlessChain: {
      osg::ref_ptr<osg::Node> mesh = readMesh(fine);
      writePagedLevel(mesh, "chain_1.osgb", fine);
      for (int k = 1; k < kChainLength; ++k)
        writePagedLevel(mesh, "chain_" + std::to_string(k + 1) + ".osgb",
                        fine.parent_path() / ("chain_" + std::to_string(k) + ".osgb"));
      break;
    }
    case Hostility::FifoLevel:
      fs::remove(fine);
      if (::mkfifo(fine.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO at " + fine.string());
      break;
    case Hostility::TruncatedLevel:
      fs::resize_file(fine, fs::file_size(fine) / 2);
      break;
  }
}

}  // namespace

fs::path writeHostileTileSet(const fs::path& sampleDir, const fs::path& dir, Hostility kind) {
  const fs::path data = dir / "Data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(sampleDir / lx3d::sample::kDataFolder, data, fs::copy_options::recursive);
  const int side = lx3d::sample::describeSampleScene().tilesPerSide;
  for (int row = 0; row < side; ++row)
    for (int column = 0; column < side; ++column) {
      const std::string tile = lx3d::sample::tileName(row, column);
      makeHostile(finestLevelOf(data / tile / (tile + ".osgb")), kind);
    }
  return data;
}

}  // namespace qvz3d::viewer::testing
