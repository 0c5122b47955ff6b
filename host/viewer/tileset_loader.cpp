#include "host/viewer/tileset_loader.h"

#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qvz3d::viewer {
namespace {

std::vector<fs::path> tileFolders(const fs::path& folder) {
  std::vector<fs::path> tiles;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("Tile_", 0) == 0 && it->is_directory(ec)) tiles.push_back(it->path());
  }
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

}  // namespace

void buildKdTreesOnLoad() {
  osgDB::Registry::instance()->setBuildKdTreesHint(osgDB::Options::BUILD_KDTREES);
}

TileSetLoad loadTileSet(const std::string& url) {
  TileSetLoad load;
  std::error_code ec;
  fs::path folder(url);
  while (folder.has_filename() == false && folder.has_parent_path() && folder != folder.root_path())
    folder = folder.parent_path();  // "D/Data/" names the same folder as "D/Data"
  if (!fs::is_directory(folder, ec)) {
    load.error = "the data set folder does not exist: " + url;
    return load;
  }
  std::vector<fs::path> tiles = tileFolders(folder);
  if (tiles.empty() && fs::is_directory(folder / "Data", ec)) {
    folder /= "Data";
    tiles = tileFolders(folder);
  }
  if (tiles.empty()) {
    load.error = "no Tile_* folders in " + url + " (nor in its Data folder): not an OSGB data set";
    return load;
  }
  load.dataFolder = folder.string();
  osg::ref_ptr<osg::Group> root = new osg::Group;
  for (const fs::path& tile : tiles) {
    const fs::path file = tile / (tile.filename().string() + ".osgb");
    if (!fs::is_regular_file(file, ec)) {
      load.skipped.push_back(tile.filename().string() + ": no root file " + file.filename().string());
      continue;
    }
    osg::ref_ptr<osg::Node> node = osgDB::readRefNodeFile(file.string());
    if (!node) {
      load.skipped.push_back(tile.filename().string() + ": cannot read " + file.filename().string());
      continue;
    }
    root->addChild(node);
  }
  if (root->getNumChildren() == 0) {
    load.error = "none of the " + std::to_string(tiles.size()) + " tile folders of " + url +
                 " holds a readable root .osgb file";
    return load;
  }
  root->setName(folder.string());
  load.root = root;
  return load;
}

osg::ref_ptr<osg::Node> loadModel(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "the model file does not exist: " + path;
    return nullptr;
  }
  osg::ref_ptr<osg::Node> node = osgDB::readRefNodeFile(path);
  if (!node) error = "OpenSceneGraph cannot read the model file " + path;
  return node;
}

}  // namespace qvz3d::viewer
