#pragma once
// Reading OSGB tile sets and city models from disk.

#include <osg/Group>
#include <osg/ref_ptr>

#include <functional>
#include <string>
#include <vector>

namespace qvz3d::viewer {

/** What a tile set load found. */
struct TileSetLoad {
  osg::ref_ptr<osg::Group> root;   ///< one PagedLOD hierarchy per tile; null on failure
  std::string dataFolder;          ///< native folder that holds the Tile_* folders
  std::vector<std::string> skipped;///< tile folders without a readable root file, with the reason
  std::string error;               ///< why nothing was loaded (UTF-8), empty on success
};

/** Called on the loading thread while the root tiles are read, about every 20 ms and once at
 *  the end: tiles read so far and in all. It may run the event loop (nothing it does may add
 *  or remove a layer). */
using LoadProgress = std::function<void(int done, int total)>;

/** Loads the root .osgb of every Tile_* folder of url (native path): url is the data folder
 *  itself or the folder above a "Data" folder. Tiles in name order. The root files are read
 *  by a pool of threads, one per processor this process may run on (at most `threads` when
 *  given); the call returns when all are read. */
TileSetLoad loadTileSet(const std::string& url, const LoadProgress& progress = {}, int threads = 0);

/** Processors this process may run on (its affinity), at least 1. */
int usableProcessors();

/** Reads a city model in any format OpenSceneGraph reads; null with a reason in error. */
osg::ref_ptr<osg::Node> loadModel(const std::string& path, std::string& error);

}  // namespace qvz3d::viewer
