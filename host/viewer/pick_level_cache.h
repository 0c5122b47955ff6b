#pragma once
// The finest levels of tiles read for picks, apart from the pager's copies in the scene. Only
// what a ray needs is kept (vertices, primitives, k-d trees; no textures, normals or colours),
// least recently used first out within a byte budget. Thread-safe: the hover refinement reads
// levels on a worker thread while the user-interface thread picks.

#include <osg/Node>
#include <osg/ref_ptr>
#include <osgDB/Options>

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qvz3d::viewer {

/** The budget of the pick cache: 128 MiB of the geometry kept (an estimate, see bytesOf). */
inline constexpr std::size_t kPickCacheBytes = std::size_t{128} << 20;

/** Bytes a pick copy holds: its arrays, primitive indices and k-d trees, plus a little per object. */
std::size_t bytesOf(const osg::Node& node);

class PickLevelCache {
 public:
  explicit PickLevelCache(std::size_t budgetBytes = kPickCacheBytes) : budget_(budgetBytes) {}

  /** The level read from path (as the paged level names it), or null; marks it recently used. */
  osg::ref_ptr<osg::Node> find(const std::string& path);
  /** Reads path (through the tile read guard, with the level's database options) and keeps what
   *  a pick needs of it; null when it cannot be read. Blocks for as long as the read takes. */
  osg::ref_ptr<osg::Node> read(const std::string& path, const osgDB::Options* options);
  void clear();

  std::size_t bytes() const;
  std::size_t entries() const;
  std::size_t budget() const { return budget_; }

 private:
  struct Entry {
    std::string path;
    osg::ref_ptr<osg::Node> node;
    std::size_t bytes;
  };
  void evictBeyondBudget();

  const std::size_t budget_;
  mutable std::mutex mutex_;
  std::list<Entry> recent_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> byPath_;
  std::size_t bytes_ = 0;
};

}  // namespace qvz3d::viewer
