#include "generator/PassBodies.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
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

} // namespace

TPassBodies::TPassBodies(TItemFeed &Feed, TDialect Dialect, std::size_t ExpectedItems)
    : Feed(Feed), Dialect(Dialect) {
  // Room for the lines of most items; pages never written to cost nothing. Only a hint: where
  // that much address space is not to be had, the texts grow as they go.
  try {
    ForwardLines.Reserve(PassTextEstimate(ExpectedItems));
    ReverseLines.Reserve(PassTextEstimate(ExpectedItems));
  } catch (const std::bad_alloc &) {
  }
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

bool TPassBodies::FormatSome(std::size_t Most) {
  std::lock_guard<std::mutex> Moving(Feed.Moving);
  const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
  const std::size_t Count = std::min(Feed.Count.load(std::memory_order_acquire), Limit);
  if (Done >= Count) return false;
  const std::size_t Stop = Count - Done > Most ? Done + Most : Count;
  for (; Done < Stop; ++Done) {
    WriteForwardItem(Items[Done], ForwardLines, EndZ, Dialect, Line);
    ItemLines.Clear();
    WriteReverseItem(Items[Done], ItemLines, Dialect, Line);
    ReverseLines.AddInFront(ItemLines.Text());
    if (IsOffsetItem(Items[Done])) OffsetZ = Items[Done].EndY;
  }
  return true;
}

void TPassBodies::Follow() {
  try {
    while (!Stopping.load(std::memory_order_relaxed)) {
      const bool Complete = Feed.Complete.load(std::memory_order_acquire);
      if (FormatSome(Stretch)) continue;
      if (Complete) return; // the count read after the last publication, and all of it done
      // Caught up with the reader: it is a few lines ahead again in a moment.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  } catch (...) {
    Failure = std::current_exception();
  }
}

void TPassBodies::FormatPart(const TGCodeDefinition *Items, std::size_t From, std::size_t To, TPart &Part) {
  std::string PartLine;
  TOutputLines PartItemLines;
  Part.Forward.Reserve(PassTextEstimate(To - From));
  Part.Reverse.Reserve(PassTextEstimate(To - From));
  Part.EndZ = std::numeric_limits<double>::quiet_NaN(); // left so when no line moves it
  for (std::size_t Item = From; Item < To; ++Item) {
    WriteForwardItem(Items[Item], Part.Forward, Part.EndZ, Dialect, PartLine);
    PartItemLines.Clear();
    WriteReverseItem(Items[Item], PartItemLines, Dialect, PartLine);
    Part.Reverse.AddInFront(PartItemLines.Text());
    if (IsOffsetItem(Items[Item])) {
      Part.OffsetZ = Items[Item].EndY;
      Part.Offsets = true;
    }
  }
  Part.Moves = !std::isnan(Part.EndZ);
}

void TPassBodies::Finish() {
  // When the thread is behind, the rest is shared: it goes on up to the middle of what is
  // left, and this thread formats the second half.
  TPart Part;
  std::size_t Middle = 0, Count = 0;
  const TGCodeDefinition *Items = nullptr;
  if (Worker.joinable()) {
    {
      std::lock_guard<std::mutex> Moving(Feed.Moving);
      Items = Feed.Items.load(std::memory_order_acquire);
      Count = Feed.Count.load(std::memory_order_acquire);
      Middle = Count;
      if (Count > Done + 2 * Stretch) Middle = Done + (Count - Done) / 2;
      Limit = Middle;
    }
    try {
      if (Middle < Count) FormatPart(Items, Middle, Count, Part);
    } catch (...) {
      Stopping.store(true, std::memory_order_relaxed);
      Worker.join();
      throw;
    }
    Worker.join();
  }
  if (Failure) std::rethrow_exception(Failure);
  // Whatever the thread left undone (all of it when there was no thread).
  {
    std::lock_guard<std::mutex> Moving(Feed.Moving);
    Limit = Middle < Count ? Middle : SIZE_MAX;
  }
  while (FormatSome(SIZE_MAX)) {
  }
  if (Middle < Count) {
    ForwardLines.AddText(Part.Forward.Text());
    if (Part.Moves) EndZ = Part.EndZ;
    if (Part.Offsets) OffsetZ = Part.OffsetZ;
    // The part's items come after the thread's: backwards, their lines go first.
    ReverseLines.AddInFront(Part.Reverse.Text());
  }
}

} // namespace tornaline
