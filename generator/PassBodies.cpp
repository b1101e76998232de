#include "generator/PassBodies.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <system_error>

#include "generator/ForwardPass.h"
#include "generator/OutputLayout.h"
#include "generator/ReversePass.h"

namespace tornaline {

namespace {

// Items formatted at a stretch while the reader waits to move them: a few dozen microseconds.
constexpr std::size_t Stretch = 256;
// While the reading goes on, the thread keeps this many items behind the reader: items share
// cache lines with their neighbours, and a thread reading them right behind the reader would
// take every line from under it (the reading took two to five times as long).
constexpr std::size_t Distance = 64;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  for (int Pause = 0; Pause < 256; ++Pause) __builtin_ia32_pause(); // about 5 us
#else
  std::this_thread::yield();
#endif
}

// Waits until Ready() holds, looking every few microseconds for Looks looks, then every 50 us.
// The other thread is usually microseconds from ready, and a thread that sleeps or blocks
// gives its processor back: on a virtual machine the host may take milliseconds to give it
// back (sleeps of 50 us measured 150 us to 3 ms).
template <class TReady>
void WaitUntil(TReady Ready, unsigned Looks) {
  for (unsigned Look = 0; !Ready(); ++Look) {
    if (Look < Looks) Pause();
    else std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Looks before sleeping: a few milliseconds for the steps of the two threads (more when a
// window repaints while it reads), longer for Finish's wait for the thread's share of the
// rest.
constexpr unsigned ShortWait = 500, LongWait = 20000;

} // namespace

TPassBodies::TPassBodies(TItemFeed &Feed, TDialect Dialect) : Feed(Feed), Dialect(Dialect) {
  try {
    Worker = std::thread([this] { Follow(); });
  } catch (const std::system_error &) {
    // No thread to be had: Finish formats every item.
  }
}

TPassBodies::~TPassBodies() {
  Stopping.store(true, std::memory_order_relaxed);
  if (Worker.joinable()) Worker.join();
}

template <class TText>
void TPassBodies::Size(TText &Text, bool &Sized) {
  if (Sized) return;
  Sized = true;
  try {
    Text.Reserve(PassTextEstimate(ExpectedItems.load(std::memory_order_relaxed)));
  } catch (const std::bad_alloc &) {
  }
}

bool TPassBodies::FormatSome(std::size_t Most, bool BothPasses) {
  std::lock_guard<std::mutex> Moving(Feed.Moving);
  const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
  const std::size_t Count = Feed.Count.load(std::memory_order_acquire);
  if (Done >= Count) return false;
  // Each text is sized by the thread that writes it.
  Size(ForwardLines, ForwardSized);
  if (BothPasses) Size(ReverseLines, ReverseSized);
  const std::size_t Stop = Count - Done > Most ? Done + Most : Count;
  for (; Done < Stop; ++Done) {
    WriteForwardItem(Items[Done], ForwardLines, EndZ, Dialect, Line);
    if (IsOffsetItem(Items[Done])) OffsetZ = Items[Done].EndY;
    if (BothPasses) {
      ItemLines.Clear();
      WriteReverseItem(Items[Done], ItemLines, Dialect, Line);
      ReverseLines.AddInFront(ItemLines.Text());
    }
  }
  return true;
}

void TPassBodies::Follow() {
  try {
    // While the reading goes on: whatever the reader has published.
    for (;;) {
      if (Stopping.load(std::memory_order_relaxed)) return;
      if (Finishing.load(std::memory_order_acquire)) break;
      // A stretch at a time, once the reader is that far ahead and the distance more.
      WaitUntil(
          [this] {
            return Feed.Count.load(std::memory_order_relaxed) >= Done + Stretch + Distance ||
                   Finishing.load(std::memory_order_relaxed) || Stopping.load(std::memory_order_relaxed);
          },
          ShortWait);
      if (!Finishing.load(std::memory_order_acquire)) FormatSome(Stretch, true);
    }
    // The reading is over: say how far this thread is, then write the rest's forward lines.
    Parked.store(true, std::memory_order_release);
    WaitUntil([this] { return Go.load(std::memory_order_acquire) || Stopping.load(std::memory_order_relaxed); },
              ShortWait);
    while (!Stopping.load(std::memory_order_relaxed) && FormatSome(Stretch, false)) {
    }
  } catch (...) {
    Failure = std::current_exception();
  }
  Finished.store(true, std::memory_order_release);
}

void TPassBodies::FormatReverse(const TGCodeDefinition *Items, std::size_t From, std::size_t To) {
  std::string ReverseLine;
  TOutputLines Lines;
  Size(ReverseLines, ReverseSized);
  for (std::size_t Item = From; Item < To; ++Item) {
    Lines.Clear();
    WriteReverseItem(Items[Item], Lines, Dialect, ReverseLine);
    ReverseLines.AddInFront(Lines.Text());
  }
}

void TPassBodies::Finish() {
  if (Worker.joinable()) {
    // What the thread has not done yet is shared by pass: it goes on with the forward lines,
    // this thread writes the reverse ones. The two take about as long, and neither text moves.
    Finishing.store(true, std::memory_order_release);
    WaitUntil([this] { return Parked.load(std::memory_order_acquire) || Finished.load(std::memory_order_acquire); },
              ShortWait);
    if (Parked.load(std::memory_order_acquire)) {
      // The reading is over: the items stay where they are, and Done is the thread's.
      const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
      const std::size_t From = Done, Count = Feed.Count.load(std::memory_order_acquire);
      Go.store(true, std::memory_order_release);
      try {
        FormatReverse(Items, From, Count);
      } catch (...) {
        Stopping.store(true, std::memory_order_relaxed);
        Worker.join();
        throw;
      }
    }
    WaitUntil([this] { return Finished.load(std::memory_order_acquire); }, LongWait);
    Worker.join();
    if (Failure) std::rethrow_exception(Failure);
    return;
  }
  // Without a thread, every item here.
  while (FormatSome(SIZE_MAX, true)) {
  }
}

} // namespace tornaline
