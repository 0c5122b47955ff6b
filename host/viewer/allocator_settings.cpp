#include "host/viewer/allocator_settings.h"

#include <malloc.h>

namespace qvz3d::viewer {

bool configureAllocator() {
  // Set explicitly, the thresholds no longer follow the largest block released so far: left
  // to themselves they rise to that block's size, and from then on every decoded image is
  // placed in the heap of the thread that read it, which keeps its pages once it is released.
  const bool mapped = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSystemBlockBytes)) == 1;
  const bool kept = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapTopBytes)) == 1;
  return mapped && kept;
}

}  // namespace qvz3d::viewer
