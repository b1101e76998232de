// Times the drop cutter on a fragment read as the part's outline: the tip heights worked out
// and the tip's path written, for each tool, the median of many rounds (and the processor time
// of the thread, which a busy machine does not inflate). See run.sh beside it.
//   tornaline-cutter-bench FRAGMENT TARGET_MS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "run/InputPreview.h"
#include "shape/DropCutter.h"
#include "bench/support/BenchTiming.h"

namespace {

using Clock = std::chrono::steady_clock;


} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  if (argc != 3) {
    std::fputs("usage: tornaline-cutter-bench FRAGMENT TARGET_MS\n", stderr);
    return 2;
  }
  const double Target = std::atof(argv[2]);
  TRunFields Fields;
  Fields.InputPath = argv[1];
  Fields.ClearanceText = "100";
  const TOutline Outline = OutlineOfProgram(PreviewInput(Fields).Program);
  std::printf("fragment:  %s: %zu feed moves\n", argv[1], Outline.size());
  struct TRow {
    const char *Name;
    TTool Tool;
    bool Counts; // the target is the ball's
  };
  const TRow Rows[] = {{"6 mm ball", {tsBall, 6, 90}, true},
                       {"6 mm flat", {tsFlat, 6, 90}, false},
                       {"6 mm V-bit, 90 degrees", {tsVee, 6, 90}, false}};
  bool Met = true;
  for (const TRow &Row : Rows) {
    std::vector<double> Times, Busy;
    std::size_t Elements = 0, Arcs = 0;
    // Enough rounds for a steady median, whatever the fragment's size.
    for (int Round = 0; Round < 200 && (Round < 11 || Median(Times) * Round < 2000.0); ++Round) {
      const auto From = Clock::now();
      const double BusyFrom = ThreadMilliseconds();
      const std::vector<TPathElement> Path = TipPath(DropCutter(Outline, Row.Tool), peToolReach);
      Busy.push_back(ThreadMilliseconds() - BusyFrom);
      Times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - From).count());
      Elements = Path.size();
      Arcs = static_cast<std::size_t>(std::count_if(Path.begin(), Path.end(), [](const TPathElement &E) { return E.Arc; }));
    }
    std::printf("%-24s median %.3f ms, processor %.3f ms over %zu rounds; tip path %zu elements, %zu arcs%s\n",
                Row.Name, Median(Times), Median(Busy), Times.size(), Elements, Arcs,
                Row.Counts ? "" : " (not timed against the target)");
    if (Row.Counts && !(Median(Busy) < Target)) Met = false;
  }
  std::printf("target:    the 6 mm ball under %.3f ms\n", Target);
  if (!Met) std::puts("MISSED");
  return Met ? 0 : 3;
}
