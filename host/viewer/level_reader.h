#pragma once
// One worker thread that reads the levels a pick lacked into the pick cache, off the
// user-interface thread. Only the newest request counts: a newer one replaces what waits and
// stops the older one after the level being read.

#include "host/viewer/scene_pick.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qvz3d::viewer {

class LevelReader {
 public:
  explicit LevelReader(std::shared_ptr<PickLevelCache> cache);
  /** Lets the level being read finish (tiles are read from regular files only), drops the rest. */
  ~LevelReader();
  LevelReader(const LevelReader&) = delete;
  LevelReader& operator=(const LevelReader&) = delete;

  /** Reads levels into the cache in order, then calls done on the worker thread; a later call
   *  before they are all read replaces them, and done is not called for them. */
  void read(std::vector<MissingLevel> levels, std::function<void()> done);

 private:
  struct Request {
    std::vector<MissingLevel> levels;
    std::function<void()> done;
  };
  void run();
  bool superseded();

  std::shared_ptr<PickLevelCache> cache_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is in place
};

}  // namespace qvz3d::viewer
