#include "host/viewer/finest_level_kd_trees.h"

#include <osg/Geometry>
#include <osg/KdTree>
#include <osg/PagedLOD>
#include <osgDB/Registry>

namespace qvz3d::viewer {
namespace {

bool namesFinerFile(const osg::PagedLOD& plod, unsigned child) {
  for (unsigned level = child + 1; level < plod.getNumFileNames(); ++level)
    if (!plod.getFileName(level).empty()) return true;
  return false;
}

/** OpenSceneGraph's builder, also the pager's (which runs it from each Geode of a level it
 *  read, so what lies above a geometry is asked of its parents, not of the traversal). */
class FinestLevelKdTreeBuilder : public osg::KdTreeBuilder {
 public:
  FinestLevelKdTreeBuilder() = default;
  FinestLevelKdTreeBuilder(const FinestLevelKdTreeBuilder& other) : osg::Object(other), osg::KdTreeBuilder(other) {}

  osg::KdTreeBuilder* clone() override { return new FinestLevelKdTreeBuilder(*this); }

  void apply(osg::Geometry& geometry) override {
    if (dynamic_cast<osg::KdTree*>(geometry.getShape()) || replacedByFinerLevel(geometry)) return;
    osg::ref_ptr<osg::KdTree> tree = new osg::KdTree;
    if (!tree->build(_buildOptions, &geometry)) return;
    // The build grows its lists by doubling: up to half of each is spare.
    tree->getNodes().shrink_to_fit();
    tree->getVertexIndices().shrink_to_fit();
    tree->getPrimitiveIndices().shrink_to_fit();
    geometry.setShape(tree.get());
  }
};

}  // namespace

bool replacedByFinerLevel(const osg::Node& node) {
  if (node.getNumParents() == 0) return false;
  for (unsigned k = 0; k < node.getNumParents(); ++k) {
    const osg::Group* parent = node.getParent(k);
    const auto* plod = dynamic_cast<const osg::PagedLOD*>(parent);
    if (plod && namesFinerFile(*plod, plod->getChildIndex(&node))) continue;
    if (!replacedByFinerLevel(*parent)) return false;
  }
  return true;
}

void buildKdTreesOnLoad() {
  static const bool installed = [] {
    osgDB::Registry* registry = osgDB::Registry::instance();
    registry->setKdTreeBuilder(new FinestLevelKdTreeBuilder);
    registry->setBuildKdTreesHint(osgDB::Options::BUILD_KDTREES);
    return true;
  }();
  (void)installed;
}

}  // namespace qvz3d::viewer
