#include "host/viewer/pick_level_cache.h"

#include <osg/Geometry>
#include <osg/KdTree>
#include <osg/NodeVisitor>
#include <osg/Texture>
#include <osgDB/ReadFile>

#include "host/viewer/tile_read_guard.h"

namespace qvz3d::viewer {
namespace {

// What one scene-graph object costs beyond its arrays (vtable, name, parent list, bound).
constexpr std::size_t kObjectOverhead = 160;

/** Drops what a ray test never reads: state (textures and their images), normals, colours,
 *  texture coordinates. */
class StripForPicking : public osg::NodeVisitor {
 public:
  StripForPicking() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
  void apply(osg::Node& node) override {
    node.setStateSet(nullptr);
    traverse(node);
  }
  void apply(osg::Geometry& geometry) override {
    geometry.setStateSet(nullptr);
    geometry.setNormalArray(nullptr);
    geometry.setColorArray(nullptr);
    geometry.setSecondaryColorArray(nullptr);
    geometry.setFogCoordArray(nullptr);
    geometry.setTexCoordArrayList({});
    geometry.setVertexAttribArrayList({});
  }
};

class CountBytes : public osg::NodeVisitor {
 public:
  CountBytes() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
  void apply(osg::Node& node) override {
    total += kObjectOverhead + state(node.getStateSet());
    traverse(node);
  }
  void apply(osg::Geometry& geometry) override {
    total += kObjectOverhead + state(geometry.getStateSet());
    for (const osg::Array* array : {geometry.getVertexArray(), geometry.getNormalArray(),
                                    geometry.getColorArray()})
      if (array) total += array->getTotalDataSize();
    for (const auto& array : geometry.getTexCoordArrayList())
      if (array) total += array->getTotalDataSize();
    for (unsigned k = 0; k < geometry.getNumPrimitiveSets(); ++k)
      total += geometry.getPrimitiveSet(k)->getTotalDataSize();
    if (const auto* tree = dynamic_cast<const osg::KdTree*>(geometry.getShape()))
      total += tree->getNodes().size() * sizeof(osg::KdTree::KdNode) +
               (tree->getVertexIndices().size() + tree->getPrimitiveIndices().size()) * sizeof(unsigned);
  }
  std::size_t total = 0;

 private:
  static std::size_t state(const osg::StateSet* state) {
    if (!state) return 0;
    std::size_t bytes = kObjectOverhead;
    for (unsigned unit = 0; unit < state->getNumTextureAttributeLists(); ++unit)
      if (const auto* texture = dynamic_cast<const osg::Texture*>(
              state->getTextureAttribute(unit, osg::StateAttribute::TEXTURE)))
        for (unsigned k = 0; k < texture->getNumImages(); ++k)
          if (const osg::Image* image = texture->getImage(k)) bytes += image->getTotalSizeInBytes();
    return bytes;
  }
};

}  // namespace

std::size_t bytesOf(const osg::Node& node) {
  CountBytes count;
  const_cast<osg::Node&>(node).accept(count);
  return count.total;
}

osg::ref_ptr<osg::Node> PickLevelCache::find(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto it = byPath_.find(path);
  if (it == byPath_.end()) return nullptr;
  recent_.splice(recent_.begin(), recent_, it->second);
  return it->second->node;
}

osg::ref_ptr<osg::Node> PickLevelCache::read(const std::string& path, const osgDB::Options* options) {
  osg::ref_ptr<osg::Node> node;
  {
    PickReadScope pick;
    node = osgDB::readRefNodeFile(path, options);
  }
  if (!node) return nullptr;
  StripForPicking strip;
  node->accept(strip);
  const std::size_t bytes = bytesOf(*node);
  std::lock_guard lock(mutex_);
  if (const auto it = byPath_.find(path); it != byPath_.end()) {
    // Read meanwhile by the other thread: keep the one already handed out.
    recent_.splice(recent_.begin(), recent_, it->second);
    return it->second->node;
  }
  recent_.push_front(Entry{path, node, bytes});
  byPath_[path] = recent_.begin();
  bytes_ += bytes;
  evictBeyondBudget();
  return node;
}

void PickLevelCache::evictBeyondBudget() {
  while (bytes_ > budget_ && !recent_.empty()) {
    bytes_ -= recent_.back().bytes;
    byPath_.erase(recent_.back().path);
    recent_.pop_back();
  }
}

void PickLevelCache::clear() {
  std::lock_guard lock(mutex_);
  recent_.clear();
  byPath_.clear();
  bytes_ = 0;
}

std::size_t PickLevelCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t PickLevelCache::entries() const {
  std::lock_guard lock(mutex_);
  return recent_.size();
}

}  // namespace qvz3d::viewer
