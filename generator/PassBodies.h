#pragma once
// The item lines of the forward and of the reverse pass, formatted on a thread of their own
// while the reader is still appending items (reader/ItemFeed.h), so that little of the work is
// left when the reading ends. The lines are the same, byte for byte, as WriteForwardPass and
// WriteReversePass give.
//
// The items are handed out in stretches. While the reading goes on the thread takes them from
// the bottom, keeping a distance behind the reader. Once it is over, Finish takes what is left
// from the top down while the thread goes on from the bottom, until the two meet: however
// fast or slow either is (the processors of a virtual machine differ, and a new thread can
// take milliseconds to get going), neither waits for the other for more than a stretch.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "generator/BackwardText.h"
#include "reader/ItemFeed.h"
#include "run/ConversionOptions.h"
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
  // The lines of a run of items, and what its forward lines leave behind.
  struct TPart {
    double EndZ = 0.0, OffsetZ = 0.0;
    bool Moves = false, Offsets = false; // a line moved ForwardEndZ; an item set an offset
  };

  void Follow();
  // The thread's next stretch, from the bottom; false when there is none yet (or none left).
  bool ClaimFromBottom(std::size_t &Begin, std::size_t &End);
  // Finish's next stretch, from the top; false when the two have met.
  bool ClaimFromTop(std::size_t &Begin, std::size_t &End);
  // Items[Begin, End) into the thread's texts, after the lines there.
  void FormatBottom(std::size_t Begin, std::size_t End);
  // While waiting for the reader: the pages of the items it writes next laid out ahead of it,
  // one huge page at a look.
  void PrepareItemPages();
  // Room in Text for the lines of most programs of ExpectedItems items: pages never written to
  // cost nothing. Only a hint: where that much address space is not to be had, the text grows.
  template <class TText>
  void Size(TText &Text);

  TItemFeed &Feed;
  TDialect Dialect;
  std::atomic<std::size_t> ExpectedItems{0};

  // The thread's texts: every item below Low once it is done with them.
  TOutputLines ForwardLines;
  TBackwardText ReverseLines;       // each item's reverse lines go in front of the ones before
  TOutputLines ItemLines;           // the reverse lines of the item being formatted
  std::string Line;                 // the line being put together
  bool Sized = false;
  const TGCodeDefinition *PreparedItems = nullptr; // the items' room, prepared up to PreparedEnd
  const char *PreparedEnd = nullptr;
  double EndZ = 0.0;
  double OffsetZ = 0.0;

  // What is handed out, changed with Claiming held: items below Low are the thread's, items
  // from High on Finish's (no item is Finish's until it starts). Busy while the thread
  // formats a stretch it took.
  std::atomic<bool> Claiming{false};
  std::size_t Low = 0, High = SIZE_MAX;
  bool Busy = false;
  std::exception_ptr Failure;
  std::atomic<bool> Finishing{false};
  std::atomic<bool> Stopping{false};
  std::thread Worker;
};

} // namespace tornaline
