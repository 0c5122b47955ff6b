#pragma once
// Tile sets that attack their reader: the sample's data set with every tile's fine level made
// hostile in one way. Generated, so that no binary fixture has to be kept in step with the
// sample.

#include <filesystem>
#include <string>

namespace qvz3d::viewer::testing {

enum class Hostility {
  SelfReference,   ///< the fine level is a paged level that names its own file
  TwoLevelLoop,    ///< the fine level names a level that names the fine level again
  EndlessChain,    ///< every level names a deeper one, far beyond any real tile set
  FifoLevel,       ///< the fine level is a FIFO: opening it blocks for good
  TruncatedLevel,  ///< the fine level's file is cut in half
};

/** Copies the Data folder of sampleDir (a written sample) to dir and makes every tile's fine
 *  level hostile; returns the copy's Data folder. */
std::filesystem::path writeHostileTileSet(const std::filesystem::path& sampleDir,
                                          const std::filesystem::path& dir, Hostility kind);

}  // namespace qvz3d::viewer::testing
