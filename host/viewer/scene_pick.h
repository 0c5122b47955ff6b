#pragma once
// The ray pick of the scene's layers, down to the finest level of each paged tile it crosses.
// Where the pager has not loaded a tile's finest level, the pick takes it from the pick cache,
// or reads it (PickDepth::Finest), or makes do with the finest level already in memory and
// says which levels it lacked (PickDepth::Loaded), so that they can be read elsewhere.

#include "host/viewer/pick_level_cache.h"

#include <osg/Node>
#include <osg/Vec3d>
#include <osgDB/Options>

#include <optional>
#include <string>
#include <vector>

namespace qvz3d::viewer {

/** How deep a pick may go for a level that is not in memory. */
enum class PickDepth {
  Loaded,  ///< never reads a file: for mouse moves and the status bar
  Finest,  ///< reads what it needs, however long it takes: for clicks and scripted picks
};

/** A finest level the pick lacked, with the options its paged level reads it with. */
struct MissingLevel {
  std::string path;
  osg::ref_ptr<const osgDB::Options> options;
};

struct PickOutcome {
  std::optional<osg::Vec3d> hit;      ///< nearest hit, in root's coordinates
  std::vector<MissingLevel> missing;  ///< PickDepth::Loaded: levels that would have refined it
};

/** Picks along start→end the nodes of subgraphs (all in the same coordinates, those of the
 *  segment) under traversalMask. Paged levels that name a level above them, or lie more than
 *  kMaxTileLevels deep, are not followed. */
PickOutcome pickSegment(const std::vector<osg::Node*>& subgraphs, unsigned traversalMask,
                        const osg::Vec3d& start, const osg::Vec3d& end, PickLevelCache& cache,
                        PickDepth depth);

}  // namespace qvz3d::viewer
