/*
 * Generates a synthetic tile set with several threads. writeScaleTileSet checks the size, then its
 * workers draw tile numbers from an atomic counter and give each tile a TileWriter of its own.
 * That walks the tile's quadtree depth first: NodeWriter makes a node's mesh and texture, the file
 * of its children is written, and the node is then wrapped in a PagedLOD naming that file. Heights
 * and roof colours come from the same hash of a lattice cell, so tiles need nothing from each
 * other. The workers merge their counts under a mutex, and metadata.xml follows the last tile.
 */
#include "samples/scale_tile_set.h"

#include "samples/atomic_file.h"
#include "samples/sample_scene.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/PagedLOD>
#include <osg/Texture2D>
#include <osgDB/Registry>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace lx3d::sample {
namespace {

constexpr double kBlockCell = 30.0;  // metres between the block buildings' lattice points

// Scrambles the bits by shifts and odd multiplications, each reversible modulo 2^32, so different
// inputs give different results. Zero stays zero.
std::uint32_t mix(std::uint32_t a) {
  a ^= a >> 16;
  a *= 0x7feb352dU;
  a ^= a >> 15;
  a *= 0x846ca68bU;
  a ^= a >> 16;
  return a;
}

// Takes whole numbers as floor gives them. The step through int64 matters for cells left of or
// below the origin: converting a negative double straight to an unsigned type is undefined, while
// -1 as an integer wraps to 0xFFFFFFFF. Cell (0, 0) hashes to 0.
std::uint32_t cellHash(double cx, double cy) {
  return mix(static_cast<std::uint32_t>(static_cast<std::int64_t>(cx)) * 0x9e3779b1U ^
             mix(static_cast<std::uint32_t>(static_cast<std::int64_t>(cy))));
}

// The block standing on lattice cell (cx, cy) covers this part of the cell.
bool onBlock(double fx, double fy) { return fx > 0.2 && fx < 0.75 && fy > 0.25 && fy < 0.8; }

// quarter() reads q as two bits: bit 0 picks the upper half in x, bit 1 the upper half in y. For
// {0, 0, 100, 100}, quarter(2) is {0, 50, 50, 100}. Siblings share the same computed midlines, so
// no gap opens between them.
struct Rect {
  double x0, y0, x1, y1;
  Rect quarter(int q) const {
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    return Rect{q & 1 ? mx : x0, q & 2 ? my : y0, q & 1 ? x1 : mx, q & 2 ? y1 : my};
  }
};

// Photograph-like texture of rect: ground and roofs in their colours, with grain, so that the
// JPEG is about as large as an aerial image's.
osg::ref_ptr<osg::Image> textureOf(const Rect& r, int pixels, std::uint32_t seed) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(pixels, pixels, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int j = 0; j < pixels; ++j) {
    // Samples at pixel centres. Row 0 lies at y0, matching texture coordinate 0 of the mesh.
    const double y = r.y0 + (j + 0.5) / pixels * (r.y1 - r.y0);
    unsigned char* row = image->data(0, j);
    for (int i = 0; i < pixels; ++i) {
      const double x = r.x0 + (i + 0.5) / pixels * (r.x1 - r.x0);
      const double cx = std::floor(x / kBlockCell), cy = std::floor(y / kBlockCell);
      int red = 96, green = 112, blue = 84;
      // The same test and hash as in scaleSurfaceHeight, so the roof colour falls where the mesh
      // rises. Cell (0, 0), with hash 0, gets (110, 90, 80) before the grain.
      if (onBlock(x / kBlockCell - cx, y / kBlockCell - cy)) {
        const std::uint32_t h = cellHash(cx, cy);
        red = 110 + h % 110;
        green = 90 + (h >> 8) % 90;
        blue = 80 + (h >> 16) % 70;
      }
      // The grain is -8 to 8. The cast to int must precede the subtraction, since an unsigned
      // remainder below 8 would wrap to a huge number.
      const int grain = static_cast<int>(mix(seed ^ static_cast<std::uint32_t>(j * pixels + i)) % 17) - 8;
      row[3 * i + 0] = static_cast<unsigned char>(std::clamp(red + grain, 0, 255));
      row[3 * i + 1] = static_cast<unsigned char>(std::clamp(green + grain, 0, 255));
      row[3 * i + 2] = static_cast<unsigned char>(std::clamp(blue + grain, 0, 255));
    }
  }
  return image;
}

// One node of a tile: a grid over rect following the surface, textured with its own image.
class NodeWriter {
 public:
  // Two triangles per grid cell: 2048 triangles give a 32 by 32 grid, while 1000 give 22 by 22,
  // that is 968. The size is kept by reference and must outlive the writer.
  NodeWriter(const TileSetSize& size, const fs::path& folder) : size_(size), folder_(folder) {
    grid_ = std::max(1, static_cast<int>(std::lround(std::sqrt(size.trianglesPerNode / 2.0))));
  }
  // Covers the failure paths, where a texture was staged but no write followed. Copying is ruled
  // out because two writers would delete the same files.
  ~NodeWriter() { removeTextures(); }
  NodeWriter(const NodeWriter&) = delete;
  NodeWriter& operator=(const NodeWriter&) = delete;

  /** The mesh of rect, its JPEG staged as a file that the .osgb writer embeds. */
  bool mesh(const Rect& r, osg::ref_ptr<osg::Geode>& out, std::string& error) {
    const int n = grid_;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> uv = new osg::Vec2Array;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const double x = r.x0 + (r.x1 - r.x0) * i / n, y = r.y0 + (r.y1 - r.y0) * j / n;
        vertices->push_back(osg::Vec3(static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(scaleSurfaceHeight(x, y))));
        uv->push_back(osg::Vec2(static_cast<float>(i) / n, static_cast<float>(j) / n));
      }
    // 16-bit indices where they reach, as exporters write them.
    osg::ref_ptr<osg::DrawElements> triangles;
    // 65536 vertices still fit, as their highest index is 65535. That is a grid of 255 cells a
    // side; 256 cells need 257² = 66049 vertices and 32-bit indices.
    if (vertices->size() <= 65536)
      triangles = new osg::DrawElementsUShort(GL_TRIANGLES);
    else
      triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // a is the cell's lower left corner, b its neighbour along x, c the one along y and d the
        // opposite corner; with n = 32 the first cell is 0, 1, 33, 34. Both triangles run
        // counterclockwise seen from above, so they face up.
        const unsigned a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
        for (unsigned k : {a, b, d, a, d, c}) triangles->addElement(k);
      }
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->setTexCoordArray(0, uv, osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(triangles.get());

    // count_ starts over with each tile, so the grain depends on the node's place in its tile and
    // not on which thread wrote it. The new count also names the file that stage() writes.
    osg::ref_ptr<osg::Image> image = textureOf(r, size_.textureSize, static_cast<std::uint32_t>(++count_) * 2654435761U);
    if (!stage(*image, error)) return false;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image);
    // Repeating would blend in texels from the opposite edge and draw seams between neighbouring
    // nodes.
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    osg::StateSet* state = geometry->getOrCreateStateSet();
    state->setTextureAttributeAndModes(0, texture);
    // The mesh has no normals, so lighting could not shade it properly; the texture is shown as it
    // is.
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    out = new osg::Geode;
    out->addDrawable(geometry);
    return true;
  }

  /** Writes node to file name in the tile folder, the staged JPEGs inside it. */
  bool write(const osg::Node& node, const std::string& name, std::string& error,
             TileSetWritten& written) {
    // One options object serves all worker threads; the language guarantees that only one of them
    // initialises it.
    static const osg::ref_ptr<osgDB::Options> embed = new osgDB::Options("WriteImageHint=IncludeFile");
    const fs::path target = folder_ / name;
    const bool ok = writeNodeFile(node, target, error, embed.get());
    removeTextures();
    if (!ok) return false;
    std::error_code ec;
    written.bytes += static_cast<long long>(fs::file_size(target, ec));
    ++written.files;
    return true;
  }

 private:
  // The .osgb writer embeds an image only by copying its file, so the JPEG goes to disk first.
  bool stage(osg::Image& image, std::string& error) {
    // The plug-in is looked up at run time and may be absent, so a null pointer is reported with
    // its own hint.
    osgDB::ReaderWriter* jpeg = osgDB::Registry::instance()->getReaderWriterForExtension("jpg");
    const fs::path file = folder_ / (".texture-" + std::to_string(count_) + ".jpg");
    if (!jpeg || !jpeg->writeImage(image, file.string()).success()) {
      error = "cannot write the texture " + file.string() +
              (jpeg ? "" : " (OpenSceneGraph's JPEG plug-in is missing)");
      return false;
    }
    image.setFileName(file.string());
    staged_.push_back(file);
    return true;
  }

  void removeTextures() {
    std::error_code ec;
    for (const fs::path& file : staged_) fs::remove(file, ec);
    staged_.clear();
  }

  const TileSetSize& size_;
  fs::path folder_;
  int grid_ = 1;
  int count_ = 0;
  std::vector<fs::path> staged_;
};

// The pixel size on screen above which a node gives way to its four children: when its texture
// would be magnified.
float refineAt(const TileSetSize& size) { return static_cast<float>(size.textureSize); }

// The index is that of the parent, one level up: the file "_L2_3" holds nodes 12 to 15 of level 2.
std::string childrenFile(const std::string& tile, int level, long long index) {
  return tile + "_L" + std::to_string(level) + "_" + std::to_string(index) + ".osgb";
}

// Serves one tile on one thread. The tile's folder must exist before write() is called, and the
// counts in written keep growing until the object is dropped.
class TileWriter {
 public:
  TileWriter(const TileSetSize& size, const fs::path& folder, std::string name)
      : size_(size), nodes_(size, folder), name_(std::move(name)) {}

  bool write(const Rect& r, std::string& error) {
    osg::ref_ptr<osg::Node> root;
    if (!node(r, 0, 0, root, error)) return false;
    root->setName(name_);
    return nodes_.write(*root, name_ + ".osgb", error, written);
  }

  TileSetWritten written;

 private:
  // Node `index` of `level`: its mesh, and unless it is on the finest level, a PagedLOD that
  // pages in the file of its four children, which is written here too.
  bool node(const Rect& r, int level, long long index, osg::ref_ptr<osg::Node>& out,
            std::string& error) {
    osg::ref_ptr<osg::Geode> mesh;
    if (!nodes_.mesh(r, mesh, error)) return false;
    ++written.nodes;
    // With three levels, levels 0 and 1 become PagedLODs and level 2 plain meshes: 1 + 4 + 16 = 21
    // nodes in 6 files per tile. With one level the root itself is a plain mesh.
    if (level + 1 == size_.levels) {
      out = mesh;
      return true;
    }
    const std::string file = childrenFile(name_, level + 1, index);
    // The children's file is finished before the PagedLOD that refers to it is made.
    if (!children(r, level + 1, index, file, error)) return false;
    mesh->computeBound();
    osg::ref_ptr<osg::PagedLOD> lod = new osg::PagedLOD;
    lod->setRangeMode(osg::LOD::PIXEL_SIZE_ON_SCREEN);
    lod->setCenterMode(osg::LOD::USER_DEFINED_CENTER);
    // The centre and radius come from this node's own mesh, so the size on screen can be judged
    // without loading the children.
    lod->setCenter(mesh->getBound().center());
    lod->setRadius(mesh->getBound().radius());
    lod->addChild(mesh, 0.0f, refineAt(size_));
    lod->setFileName(1, file);
    lod->setRange(1, refineAt(size_), FLT_MAX);
    out = lod;
    return true;
  }

  bool children(const Rect& r, int level, long long parent, const std::string& file,
                std::string& error) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    // Numbering by parent * 4 + q keeps every index unique within its level, and with it the file
    // names derived from it.
    for (int q = 0; q < 4; ++q) {
      osg::ref_ptr<osg::Node> child;
      if (!node(r.quarter(q), level, parent * 4 + q, child, error)) return false;
      group->addChild(child);
    }
    return nodes_.write(*group, file, error, written);
  }

  const TileSetSize& size_;
  NodeWriter nodes_;
  std::string name_;
};

}  // namespace

std::string checkTileSetSize(const TileSetSize& s) {
  if (s.tilesPerSide < 1 || s.tilesPerSide > 999) return "tiles per side must be 1 to 999";
  if (s.levels < 1 || s.levels > 8) return "levels must be 1 to 8";
  if (s.trianglesPerNode < 2 || s.trianglesPerNode > 2'000'000)
    return "triangles per node must be 2 to 2000000";
  if (s.textureSize < 8 || s.textureSize > 4096) return "the texture size must be 8 to 4096 pixels";
  // Written as a negation so that NaN is refused too.
  if (!(s.tileMetres > 0)) return "the tile size must be positive";
  return {};
}

// The ground stays within 2 of zero and a block adds 8 to 36, the same amount over its whole roof.
// The result depends on x and y alone, so threads may call it at once and shared edges get equal
// heights.
double scaleSurfaceHeight(double x, double y) {
  double z = 1.5 * std::sin(x / 41.0) * std::cos(y / 33.0) + 0.5 * std::sin((x + y) / 13.0);
  const double cx = std::floor(x / kBlockCell), cy = std::floor(y / kBlockCell);
  if (onBlock(x / kBlockCell - cx, y / kBlockCell - cy)) z += 8.0 + cellHash(cx, cy) % 29;
  return z;
}

// Ten tiles of 100 give half = 500: tile (0, 0) starts at (-500, -500) and tile (9, 9) at (400,
// 400), ending at 500.
osg::Vec3d scaleTileCorner(const TileSetSize& size, int row, int column) {
  const double half = size.tilesPerSide * size.tileMetres / 2;
  return osg::Vec3d(row * size.tileMetres - half, column * size.tileMetres - half, 0.0);
}

// On failure written is left untouched and finished tiles stay on disk. progress is called without
// a lock, so it must bear calls from several threads, and its counts may arrive out of order.
bool writeScaleTileSet(const TileSetSize& size, const osg::Vec3d& origin, const std::string& dir,
                       int threads, std::string& error, TileSetWritten* written,
                       const std::function<void(int)>& progress) {
  error = checkTileSetSize(size);
  if (!error.empty()) return false;
  const fs::path data = fs::path(dir) / kDataFolder;
  std::error_code ec;
  fs::create_directories(data, ec);
  if (ec) {
    error = "cannot create the folders below " + dir + ": " + ec.message();
    return false;
  }
  const int tiles = size.tilesPerSide * size.tilesPerSide;
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  TileSetWritten total;
  auto writeTile = [&](int t, TileSetWritten& mine, std::string& why) {
    // With ten tiles per side, t = 23 is row 2, column 3.
    const int row = t / size.tilesPerSide, column = t % size.tilesPerSide;
    const std::string name = tileName(row, column);
    const fs::path folder = data / name;
    // A local error code, because several workers run this at the same time.
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
      why = "cannot create " + folder.string() + ": " + made.message();
      return false;
    }
    const osg::Vec3d c = scaleTileCorner(size, row, column);
    TileWriter tile(size, folder, name);
    const bool ok = tile.write(Rect{c.x(), c.y(), c.x() + size.tileMetres, c.y() + size.tileMetres}, why);
    mine.files += tile.written.files;
    mine.bytes += tile.written.bytes;
    mine.nodes += tile.written.nodes;
    return ok;
  };
  auto work = [&] {
    TileSetWritten mine;
    // Each next++ hands a number to one worker only. After a failure the others finish the tile in
    // hand and take no further one.
    for (int t = next++; t < tiles && !failed; t = next++) {
      std::string why;
      if (!writeTile(t, mine, why)) {
        std::lock_guard<std::mutex> guard(lock);
        // Only the first failure sets the reason. The guard ends with this block, which it must,
        // since the same mutex is locked again after the loop.
        if (!failed.exchange(true)) error = why;
        break;
      }
      const int count = ++done;
      if (progress) progress(count);
    }
    std::lock_guard<std::mutex> guard(lock);
    total.files += mine.files;
    total.bytes += mine.bytes;
    total.nodes += mine.nodes;
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works as well: 8 threads for 4 tiles start 3
  // more. A count below 1 is raised to 1.
  for (int k = 1; k < std::clamp(threads, 1, tiles); ++k) pool.emplace_back(work);
  work();
  // The workers use locals of this function by reference, and failed, error and total are final
  // only once all have been joined.
  for (std::thread& worker : pool) worker.join();
  if (failed) return false;
  if (!writeTextFile(fs::path(dir) / kMetadataFile, metadataXml(origin), error)) return false;
  if (written) *written = total;
  return true;
}

}  // namespace lx3d::sample
