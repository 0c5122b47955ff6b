// lx3d-sample [size options] DIR: writes the sample scene below DIR, or with a size option a
// tile set the size of a real export (for benchmarks).
#include "samples/sample_scene.h"
#include "samples/scale_tile_set.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: lx3d-sample DIR\n"
    "       lx3d-sample [--tiles N] [--levels L] [--triangles T] [--texture S] [--threads J] DIR\n"
    "The first form writes the small sample scene (city model, tile set, truth).\n"
    "Any size option writes only a tile set below DIR/oblique: N x N Tile_* folders (default 10),\n"
    "each a quadtree of L PagedLOD levels (default 3) whose every node holds a mesh of T\n"
    "triangles (default 2048) and an embedded S x S JPEG (default 256), written by J threads\n"
    "(default: the cores, at most 8).\n";

// Accepts only text that is a number from start to end: "12" passes, while "12x" stops before the
// end and fails, as do an empty string, a leading plus and a value too large for int. Negative
// numbers pass, so ranges are checked later.
bool readInt(const char* text, int& value) {
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
  lx3d::sample::TileSetSize size;
  // hardware_concurrency may return 0 when the count is unknown; the inner max turns that into 1,
  // and the outer min caps the default at 8.
  int threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  bool scaled = false;
  const char* dir = nullptr;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // Maps an option to the variable it sets; null means the argument is no numeric option. A
    // repeated option simply overwrites the earlier value.
    int* target = arg == "--tiles"       ? &size.tilesPerSide
                  : arg == "--levels"    ? &size.levels
                  : arg == "--triangles" ? &size.trianglesPerNode
                  : arg == "--texture"   ? &size.textureSize
                  : arg == "--threads"   ? &threads
                                         : nullptr;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (target) {
      if (k + 1 >= argc || !readInt(argv[k + 1], *target)) {
        std::fprintf(stderr, "lx3d-sample: %s needs a whole number\n%s", argv[k], kUsage);
        return 2;
      }
      // --threads alone does not select the tile set, since it says nothing about size; the small
      // sample scene is then written and the thread count goes unused.
      scaled = scaled || target != &threads;
      // Steps over the value just read, which would otherwise be taken for the folder.
      ++k;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "lx3d-sample: unknown option %s\n%s", argv[k], kUsage);
      return 2;
    } else if (dir) {
      std::fprintf(stderr, "lx3d-sample: one folder only\n%s", kUsage);
      return 2;
    } else {
      dir = argv[k];
    }
  }
  if (!dir) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (!scaled) {
    if (!lx3d::sample::writeSampleScene(lx3d::sample::describeSampleScene(), dir, error)) {
      std::fprintf(stderr, "lx3d-sample: %s\n", error.c_str());
      return 1;
    }
    std::printf("sample scene written to %s\n", dir);
    return 0;
  }
  // Ranges are checked only here, once all options are known and before anything is written. A bad
  // range counts as wrong usage and returns 2, while a failed write returns 1.
  if (const std::string why = lx3d::sample::checkTileSetSize(size); !why.empty() || threads < 1) {
    std::fprintf(stderr, "lx3d-sample: %s\n", why.empty() ? "--threads must be 1 or more" : why.c_str());
    return 2;
  }
  lx3d::sample::TileSetWritten written;
  // Of the sample scene, only the projected origin is used here.
  if (!lx3d::sample::writeScaleTileSet(size, lx3d::sample::describeSampleScene().projectedOrigin,
                                       dir, threads, error, &written)) {
    std::fprintf(stderr, "lx3d-sample: %s\n", error.c_str());
    return 1;
  }
  std::printf("tile set of %d x %d tiles written to %s: %lld files, %lld nodes, %.1f MB\n",
              size.tilesPerSide, size.tilesPerSide, dir, written.files, written.nodes,
              written.bytes / 1e6);
  return 0;
}
