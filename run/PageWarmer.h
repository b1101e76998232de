#pragma once
// Faults in the pages of a large block on the second core while the run fills the block.
//
// A fresh page costs the system a page fault and zeroing it; on virtual machines that is
// most of the time a run spends on a million items. A block the run is about to fill from
// front to back (the parsed items) is warmed up by a thread of its own, a few megabytes ahead
// of where the run writes, so the run finds its pages ready. The warming never writes to the
// block (MADV_POPULATE_WRITE), so the run may write to any page at any time; where the system
// lacks that call, or no thread can be started, nothing is warmed and nothing else changes.
#include <atomic>
#include <cstddef>
#include <thread>

namespace tornaline {

class TPageWarmer {
public:
  // Warms [Block, Block + Bytes), never more than AheadBytes beyond the filled mark.
  TPageWarmer(void *Block, std::size_t Bytes, std::size_t AheadBytes = std::size_t(32) << 20);
  // Stops the warming where it stands and waits for the thread.
  ~TPageWarmer();
  TPageWarmer(const TPageWarmer &) = delete;
  TPageWarmer &operator=(const TPageWarmer &) = delete;

  // Tells how many bytes from the block's start the run has filled so far.
  void Filled(std::size_t Bytes) noexcept { FilledBytes.store(Bytes, std::memory_order_relaxed); }

private:
  void Warm(char *Begin, std::size_t Bytes, std::size_t AheadBytes);

  std::atomic<std::size_t> FilledBytes{0};
  std::atomic<bool> Stopping{false};
  std::thread Worker;
};

} // namespace tornaline
