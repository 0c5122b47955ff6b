#pragma once
// Every node file the viewer reads (root tiles, paged levels, pick levels, city models) passes
// this guard, installed as OpenSceneGraph's read-file callback. It refuses what would block or
// never end: a path that is not a regular file (a FIFO blocks the reader for good, and the
// pager thread with it), a level that names one of the levels above it, a chain of levels
// deeper than any tile set holds. It also counts what it read, so that a wait can tell
// progress from the same failures again and again.

#include <cstdint>
#include <string>
#include <vector>

namespace qvz3d::viewer {

/** More nested levels than this in one tile are taken for a loop (real sets have 3 to 10). */
inline constexpr int kMaxTileLevels = 32;

/** Installs the guard for every later read; idempotent. */
void installTileReadGuard();

/** Node files read successfully so far, by any thread. */
std::uint64_t successfulTileReads();
/** Node files read (successfully or not) by the calling thread so far. */
std::uint64_t tileReadsOnThisThread();
/** The most recent refusals and failures, "path: reason", oldest first, at most a few. */
std::vector<std::string> recentTileReadFailures();

}  // namespace qvz3d::viewer
