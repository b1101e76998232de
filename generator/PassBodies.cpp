#include "generator/PassBodies.h"

#include <chrono>
#include <mutex>
#include <system_error>

#include "generator/ForwardPass.h"
#include "generator/ReversePass.h"

namespace tornaline {

namespace {

// Items formatted at a stretch while the reader waits to move them: a few dozen microseconds.
constexpr std::size_t Stretch = 256;

} // namespace

TPassBodies::TPassBodies(TItemFeed &Feed, TDialect Dialect, std::size_t ExpectedItems)
    : Feed(Feed), Dialect(Dialect) {
  // Room for the lines of most items; pages never written to cost nothing.
  ForwardLines.Reserve(64 * ExpectedItems + 256);
  ItemReverseLines.Reserve(64 * ExpectedItems + 256);
  Ends.reserve(ExpectedItems + ExpectedItems / 20 + 64);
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
  const std::size_t Count = Feed.Count.load(std::memory_order_acquire);
  if (Done >= Count) return false;
  const std::size_t Stop = Count - Done > Most ? Done + Most : Count;
  for (; Done < Stop; ++Done) {
    WriteForwardItem(Items[Done], ForwardLines, EndZ, Dialect, Line);
    WriteReverseItem(Items[Done], ItemReverseLines, Dialect, Line);
    Ends.push_back(ItemReverseLines.Text().size());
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

void TPassBodies::Finish() {
  if (Worker.joinable()) Worker.join();
  if (Failure) std::rethrow_exception(Failure);
  while (FormatSome(Feed.Count.load(std::memory_order_acquire))) {
  }
  // The reverse pass walks the items backwards: their lines, item by item, from the last.
  const std::string_view ItemLines = ItemReverseLines.Text();
  ReverseLines.Reserve(ItemLines.size());
  for (std::size_t Item = Ends.size(); Item-- > 0;) {
    const std::size_t Begin = Item == 0 ? 0 : Ends[Item - 1];
    ReverseLines.AddText(ItemLines.substr(Begin, Ends[Item] - Begin));
  }
  ItemReverseLines = TOutputLines();
  Ends = {};
}

} // namespace tornaline
