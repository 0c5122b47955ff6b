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
/** Refusals and failures so far, picks' reads left out; a mark for failedTileReadsSince. */
std::uint64_t tileReadFailures();
/** The refusals and failures after mark (picks' reads left out), "path: reason", one per path,
 *  oldest first, at most a few. */
std::vector<std::string> failedTileReadsSince(std::uint64_t mark);

/** While one lives, reads of the calling thread are a pick's: a failed pick read is not the
 *  pager's failure. */
class PickReadScope {
 public:
  PickReadScope();
  ~PickReadScope();
  PickReadScope(const PickReadScope&) = delete;
  PickReadScope& operator=(const PickReadScope&) = delete;

 private:
  bool outer_;
};

}  // namespace qvz3d::viewer
