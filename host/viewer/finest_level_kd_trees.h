#pragma once
// K-d trees for the levels that exact picks end on. A click, a scripted pick and the resting
// mouse's refinement pick a tile's finest level; a coarser level is picked only while the
// mouse moves, over tiles whose finer levels are not in memory, and a ray test of its mesh
// without a tree is a matter of microseconds. A tree takes several times the memory of the
// vertices it indexes, and the coarse levels of every tile of a set stay in memory for as long
// as the layer does.

namespace osg {
class Node;
}

namespace qvz3d::viewer {

/** From now on, every node read (root tiles, paged levels, pick levels, city models), on any
 *  thread, gets a k-d tree on each geometry that no finer level pages in over, holding no
 *  spare capacity; the others get none. Idempotent. */
void buildKdTreesOnLoad();

/** Whether, on every path above node within its graph, a paged level names a finer level's
 *  file to replace the child that node lies in. */
bool replacedByFinerLevel(const osg::Node& node);

}  // namespace qvz3d::viewer
