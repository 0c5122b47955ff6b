/*
 * Hands batches of levels from the caller's thread to a background thread through a single slot
 * guarded by a mutex. read() fills the slot and wakes run(), which moves the batch out and works
 * without the lock, asking superseded() before each level. The destructor sets the stop flag,
 * wakes the loop and joins it.
 */
#include "host/viewer/level_reader.h"

namespace qvz3d::viewer {

LevelReader::LevelReader(std::shared_ptr<PickLevelCache> cache)
    : cache_(std::move(cache)), thread_([this] { run(); }) {}

LevelReader::~LevelReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.reset();
  }
  wake_.notify_one();
  thread_.join();
}

void LevelReader::read(std::vector<MissingLevel> levels, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    pending_ = Request{std::move(levels), std::move(done)};
  }
  wake_.notify_one();
}

bool LevelReader::superseded() {
  std::lock_guard lock(mutex_);
  return stopping_ || pending_.has_value();
}

void LevelReader::run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || pending_; });
      if (stopping_) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    bool complete = true;
    for (const MissingLevel& level : request.levels) {
      if (superseded()) {
        complete = false;
        break;
      }
      if (!cache_->find(level.path)) cache_->read(level.path, level.options.get());
    }
    // Asked once more because a newer request may have come during the last level, after the
    // loop's own check.
    if (complete && !superseded() && request.done) request.done();
  }
}

}  // namespace qvz3d::viewer
