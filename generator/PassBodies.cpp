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
#include "run/LargeMemory.h"

namespace tornaline {

namespace {

// Items handed out at a time: a few dozen microseconds of work.
constexpr std::size_t Stretch = 256;
// While the reading goes on, the thread keeps this many items behind the reader: items share
// cache lines with their neighbours, and a thread reading them right behind the reader would
// take every line from under it (the reading took two to five times as long).
constexpr std::size_t Distance = 64;

void PauseOnce() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause(); // about 20 ns
#else
  std::this_thread::yield();
#endif
}

void Pause() {
  for (int Pause = 0; Pause < 256; ++Pause) PauseOnce(); // about 5 us
}

// Waits until Ready() holds, looking every few microseconds for a few milliseconds, then every
// 50 us. The other thread is usually microseconds from ready, and a thread that sleeps or
// blocks gives its processor back: on a virtual machine the host may take milliseconds to
// give it back (sleeps of 50 us measured 150 us to 3 ms). A window that repaints while it
// reads makes for the longer waits.
template <class TReady>
void WaitUntil(TReady Ready) {
  for (unsigned Look = 0; !Ready(); ++Look) {
    if (Look < 500) Pause();
    else std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Held for a few instructions at a time: a lock that never sleeps.
class TClaimLock {
public:
  explicit TClaimLock(std::atomic<bool> &Flag) : Flag(Flag) {
    while (Flag.exchange(true, std::memory_order_acquire))
      while (Flag.load(std::memory_order_relaxed)) PauseOnce();
  }
  ~TClaimLock() { Flag.store(false, std::memory_order_release); }
  TClaimLock(const TClaimLock &) = delete;
  TClaimLock &operator=(const TClaimLock &) = delete;

private:
  std::atomic<bool> &Flag;
};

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
void TPassBodies::Size(TText &Text) {
  try {
    Text.Reserve(PassTextEstimate(ExpectedItems.load(std::memory_order_relaxed)));
  } catch (const std::bad_alloc &) {
  }
}

bool TPassBodies::ClaimFromBottom(std::size_t &Begin, std::size_t &End) {
  TClaimLock Lock(Claiming);
  // Once Finish has begun, the count is final and everything up to Finish's part may go;
  // before, whole stretches only, the distance behind the reader kept.
  std::size_t Limit = Feed.Count.load(std::memory_order_acquire);
  if (High == SIZE_MAX) {
    Limit = Limit > Distance ? Limit - Distance : 0;
    if (Limit < Low + Stretch) return false;
  } else if (High < Limit) {
    Limit = High;
  }
  if (Low >= Limit) return false;
  Begin = Low;
  End = std::min(Low + Stretch, Limit);
  Low = End;
  Busy = true;
  return true;
}

bool TPassBodies::ClaimFromTop(std::size_t &Begin, std::size_t &End) {
  TClaimLock Lock(Claiming);
  if (High <= Low) return false;
  End = High;
  Begin = High - Low > Stretch ? High - Stretch : Low;
  High = Begin;
  return true;
}

void TPassBodies::FormatBottom(std::size_t Begin, std::size_t End) {
  // The items stay where they are while this is held.
  std::lock_guard<std::mutex> Moving(Feed.Moving);
  const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
  if (!Sized) {
    Sized = true;
    Size(ForwardLines);
    Size(ReverseLines);
  }
  for (std::size_t Item = Begin; Item < End; ++Item) {
    WriteForwardItem(Items[Item], ForwardLines, EndZ, Dialect, Line);
    if (IsOffsetItem(Items[Item])) OffsetZ = Items[Item].EndY;
    ItemLines.Clear();
    WriteReverseItem(Items[Item], ItemLines, Dialect, Line);
    ReverseLines.AddInFront(ItemLines.Text());
  }
}

void TPassBodies::PrepareItemPages() {
  // A huge page ahead is a millisecond or more of reading; the room past the last item is only
  // a projection, and pages laid out there would be memory taken for nothing.
  constexpr std::size_t Page = std::size_t(2) << 20, Ahead = Page;
  if (Feed.Complete.load(std::memory_order_relaxed)) return;
  // Not while the items move; then again at the next look.
  std::unique_lock<std::mutex> Moving(Feed.Moving, std::try_to_lock);
  if (!Moving.owns_lock()) return;
  const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
  if (!Items) return;
  const char *const Room = reinterpret_cast<const char *>(Items);
  const char *const RoomEnd = Room + Feed.Capacity.load(std::memory_order_relaxed) * sizeof(TGCodeDefinition);
  if (Items != PreparedItems) {
    PreparedItems = Items;
    PreparedEnd = Room;
  }
  const char *const Written = Room + Feed.Count.load(std::memory_order_relaxed) * sizeof(TGCodeDefinition);
  if (PreparedEnd < Written) PreparedEnd = Written;
  if (PreparedEnd >= RoomEnd || PreparedEnd >= Written + Ahead) return;
  const std::size_t Bytes = std::min<std::size_t>(Page, static_cast<std::size_t>(RoomEnd - PreparedEnd));
  PrepareLargeMemory(const_cast<char *>(PreparedEnd), Bytes);
  PreparedEnd += Bytes;
}

void TPassBodies::Follow() {
  try {
    std::size_t Begin = 0, End = 0;
    while (!Stopping.load(std::memory_order_relaxed)) {
      if (ClaimFromBottom(Begin, End)) {
        FormatBottom(Begin, End);
        TClaimLock Lock(Claiming);
        Busy = false;
        continue;
      }
      if (Finishing.load(std::memory_order_acquire)) return; // met Finish: nothing is left
      // A stretch more to go once the reader is that far ahead and the distance more.
      WaitUntil([this] {
        if (Feed.Count.load(std::memory_order_relaxed) >= Low + Stretch + Distance ||
            Finishing.load(std::memory_order_relaxed) || Stopping.load(std::memory_order_relaxed))
          return true;
        PrepareItemPages();
        return false;
      });
    }
  } catch (...) {
    TClaimLock Lock(Claiming);
    Failure = std::current_exception();
    Busy = false;
    High = Low; // nothing more for the thread, nor for Finish to wait for
  }
}

void TPassBodies::Finish() {
  if (!Worker.joinable()) {
    // Without a thread, every item here, as the thread would have done them.
    const std::size_t Count = Feed.Count.load(std::memory_order_acquire);
    Low = Count;
    FormatBottom(0, Count);
    return;
  }
  // The reading is over: the count is final and the items stay where they are.
  const TGCodeDefinition *const Items = Feed.Items.load(std::memory_order_acquire);
  const std::size_t Count = Feed.Count.load(std::memory_order_acquire);
  std::size_t Left = 0;
  {
    TClaimLock Lock(Claiming);
    if (High == SIZE_MAX) High = Count;
    Left = High > Low ? High - Low : 0;
  }
  Finishing.store(true, std::memory_order_release);

  // Finish's part, stretch by stretch from the top: each stretch's forward lines go in front
  // of the ones after it, and its reverse lines after them, its items taken backwards.
  TBackwardText PartForward;
  TOutputLines PartReverse, Stretched;
  std::string PartLine;
  TPart Part;
  try {
    PartForward.Reserve(PassTextEstimate(Left));
    PartReverse.Reserve(PassTextEstimate(Left));
  } catch (const std::bad_alloc &) {
  }
  try {
    std::size_t Begin = 0, End = 0;
    while (ClaimFromTop(Begin, End)) {
      Stretched.Clear();
      double StretchEndZ = std::numeric_limits<double>::quiet_NaN(); // stays so when no line moves it
      for (std::size_t Item = Begin; Item < End; ++Item)
        WriteForwardItem(Items[Item], Stretched, StretchEndZ, Dialect, PartLine);
      PartForward.AddInFront(Stretched.Text());
      // The first stretch done lies highest: what its lines leave behind stands at the end.
      if (!Part.Moves && !std::isnan(StretchEndZ)) {
        Part.EndZ = StretchEndZ;
        Part.Moves = true;
      }
      for (std::size_t Item = End; Item-- > Begin;) {
        WriteReverseItem(Items[Item], PartReverse, Dialect, PartLine);
        if (!Part.Offsets && IsOffsetItem(Items[Item])) {
          Part.OffsetZ = Items[Item].EndY;
          Part.Offsets = true;
        }
      }
    }
  } catch (...) {
    Stopping.store(true, std::memory_order_relaxed);
    throw;
  }
  // The thread may still be at its last stretch.
  WaitUntil([this] {
    TClaimLock Lock(Claiming);
    return !Busy;
  });
  if (Failure) std::rethrow_exception(Failure);
  // The two halves joined: the thread's lines, then Finish's.
  ForwardLines.AddText(PartForward.Text());
  ReverseLines.AddInFront(PartReverse.Text());
  if (Part.Moves) EndZ = Part.EndZ;
  if (Part.Offsets) OffsetZ = Part.OffsetZ;
}

} // namespace tornaline
