#pragma once
// Tiles grouped by where they lie, so that a ray or a view frustum that misses a group skips
// all of its tiles: a quadtree of groups over the tiles' centres.

#include <osg/Group>
#include <osg/Node>
#include <osg/ref_ptr>

#include <vector>

namespace qvz3d::viewer {

/** At most this many tiles share a group; larger sets split into four around the median. */
inline constexpr std::size_t kTilesPerGroup = 4;

/** One group holding every tile, nested by bounds (x, then y, split at the median centre).
 *  Tiles without a valid bound sit in the top group, where every ray still meets them. */
osg::ref_ptr<osg::Group> groupTilesByBounds(std::vector<osg::ref_ptr<osg::Node>> tiles);
/** The children of tiles, grouped so; the new group keeps the name of tiles. */
osg::ref_ptr<osg::Group> groupTilesByBounds(const osg::Group& tiles);

}  // namespace qvz3d::viewer
