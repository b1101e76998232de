#pragma once
// The item lines of the forward and of the reverse pass, formatted on a thread of their own
// while the reader is still appending items (reader/ItemFeed.h), so that little of the work is
// left when the reading ends. The lines are the same, byte for byte, as WriteForwardPass and
// WriteReversePass give.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "generator/BackwardText.h"
#include "reader/ItemFeed.h"
#include "run/ConversionOptions.h"
#include "run/LargeMemory.h"
#include "run/OutputLines.h"

namespace tornaline {

class TPassBodies {
public:
  // Starts the thread that follows Feed. Where none can be started, Finish does all the work.
  TPassBodies(TItemFeed &Feed, TDialect Dialect);
  TPassBodies(TItemFeed &Feed, TDialect Dialect, std::size_t ExpectedItems) : TPassBodies(Feed, Dialect) {
    Expect(ExpectedItems);
  }
  // Stops the thread wherever it stands.
  ~TPassBodies();
  TPassBodies(const TPassBodies &) = delete;
  TPassBodies &operator=(const TPassBodies &) = delete;

  // Before the reading starts: the items to expect (the input's line count), which size the
  // texts. Without it they grow as they go.
  void Expect(std::size_t Items) { ExpectedItems.store(Items, std::memory_order_relaxed); }

  // Once the reading is over: formats what is left. Raises what went wrong on the thread.
  void Finish();

  std::string_view Forward() const { return ForwardLines.Text(); } // every item, first to last
  std::string_view Reverse() const { return ReverseLines.Text(); } // every item, last to first
  // The ForwardEndZ the forward pass leaves behind (WriteForwardPass), from 0.
  double ForwardEndZ() const { return EndZ; }
  // The program's ForwardEndOffsetZ (generator/OutputLayout.h), noted on the way.
  double EndOffsetZ() const { return OffsetZ; }

private:
  void Follow();
  // Formats the items from Done up to Count of Feed's, at most Most of them: the lines of both
  // passes, or of the forward pass alone. False when there were none.
  bool FormatSome(std::size_t Most, bool BothPasses);
  // The reverse lines of Items[From, To), in front of the ones there: Finish's share.
  void FormatReverse(const TGCodeDefinition *Items, std::size_t From, std::size_t To);
  // Room in Text for the lines of most programs of ExpectedItems items, once: pages never
  // written to cost nothing. Only a hint: where that much address space is not to be had, the
  // text grows as it goes.
  template <class TText>
  void Size(TText &Text, bool &Sized);

  TItemFeed &Feed;
  TDialect Dialect;
  TOutputLines ForwardLines;
  TBackwardText ReverseLines;       // each item's reverse lines go in front of the ones before
  TOutputLines ItemLines;           // the reverse lines of the item being formatted
  std::string Line;                 // the line being put together
  double EndZ = 0.0;
  double OffsetZ = 0.0;
  std::atomic<std::size_t> ExpectedItems{0};
  bool ForwardSized = false, ReverseSized = false; // the texts have their room for ExpectedItems
  std::size_t Done = 0;             // items formatted (the thread's from Go on)
  // Finish and the thread meet without a lock: Finish says Finishing, the thread stops at the
  // end of its stretch and says Parked, Finish says Go, and the thread formats the forward
  // lines of the rest while Finish formats their reverse lines; it says Finished when done.
  std::atomic<bool> Finishing{false}, Parked{false}, Go{false}, Finished{false};
  std::atomic<bool> Stopping{false};
  std::exception_ptr Failure;
  std::thread Worker;
};

} // namespace tornaline
