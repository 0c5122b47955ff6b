#pragma once
// Tile sets the size of real oblique-photography exports, for benchmarks and tests of the
// viewer at scale: a square of Tile_* folders, each a quadtree of PagedLOD levels whose every
// node holds a textured mesh with its JPEG embedded in the .osgb, as exports have them.
//
// The surface is one function of the data set's coordinates (rolling ground with block
// buildings), sampled by every node at its own spacing, so neighbouring tiles meet and a finer
// level refines the coarser one.

#include <osg/Vec3d>

#include <functional>
#include <string>

namespace lx3d::sample {

/** The size of a generated tile set. */
struct TileSetSize {
  int tilesPerSide = 10;
  int levels = 3;              ///< PagedLOD levels of each tile, the root's included (1..8)
  int trianglesPerNode = 2048; ///< triangles of each node's mesh, on every level alike
  int textureSize = 256;       ///< pixels per side of each node's JPEG (8..4096)
  double tileMetres = 100.0;   ///< side of one tile in data set units
};

/** Why a size cannot be written; empty when it can. */
std::string checkTileSetSize(const TileSetSize& size);

/** Height of the surface at (x, y), data set coordinates: what the finest level shows at its
 *  grid points (between them the mesh interpolates). */
double scaleSurfaceHeight(double x, double y);

/** Lower-left corner of tile (row, column); rows run along x, columns along y, and the whole
 *  square is centred on the data set's origin. */
osg::Vec3d scaleTileCorner(const TileSetSize& size, int row, int column);

/** What a write made. */
struct TileSetWritten {
  long long files = 0;
  long long bytes = 0;
  long long nodes = 0;  ///< meshes (each with its texture)
};

/** Writes the tile set below dir: dir/oblique/Data/Tile_* and dir/oblique/metadata.xml naming
 *  origin. `threads` workers (at least 1) write tiles at once; progress (may be empty) is
 *  called from them with the number of tiles done. False with a reason in error; every file
 *  is written under a temporary name and renamed, so what exists is whole. */
bool writeScaleTileSet(const TileSetSize& size, const osg::Vec3d& origin, const std::string& dir,
                       int threads, std::string& error, TileSetWritten* written = nullptr,
                       const std::function<void(int)>& progress = {});

}  // namespace lx3d::sample
