#pragma once
// Lets a second thread follow the parsed program while it is being read. The reader publishes
// where the items lie and how many are complete (items are complete at the end of their line),
// and holds Moving while the items move to larger storage; a follower reads items below Count
// only while it holds Moving, and takes Items afresh each time it does.
#include <atomic>
#include <cstddef>
#include <mutex>

#include "reader/GCodeDefinition.h"

namespace tornaline {

struct TItemFeed {
  // Stored at every line: on a cache line of its own, so that the follower's locking and
  // looking elsewhere does not take it from the reader.
  alignas(64) std::atomic<std::size_t> Count{0};
  alignas(64) std::atomic<const TGCodeDefinition *> Items{nullptr};
  std::atomic<std::size_t> Capacity{0}; // room for this many items at Items (changed with Moving held)
  std::atomic<bool> Complete{false}; // the reading is over: Count is final
  std::mutex Moving;
};

} // namespace tornaline
