#pragma once
// Scene graphs of the sample: the city model and the two levels of each tile.

#include "samples/sample_scene.h"

#include <osg/Node>
#include <osg/ref_ptr>

namespace lx3d::sample {

/** The city model in model coordinates: ground and blocks, plain colours. */
osg::ref_ptr<osg::Node> buildCityModel(const SampleScene& scene);

/** Detail level of a tile. */
enum class TileLevel {
  Coarse,  ///< roofs 2 m (photography units) too low, one colour: what a far view shows
  Fine     ///< the exact blocks with a colour per building
};

/** The geometry of tile (row, column) in photography coordinates. Tiles split the photography
 *  bounding rectangle of the ground into tilesPerSide² equal parts; a block belongs to the
 *  tile that holds its centre. */
osg::ref_ptr<osg::Node> buildTile(const SampleScene& scene, int row, int column, TileLevel level);

}  // namespace lx3d::sample
