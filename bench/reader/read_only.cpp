// Reads a G-code file with the reader alone and prints what the benchmark reports beside the
// whole-process timings: lines, items, the bytes the items need, and the reading time, once
// into fresh memory and once more into the memory the first reading left (no page faults).
//   read_only FILE
#include <chrono>
#include <cstdio>

#include "reader/LineScanner.h"
#include "base/InputLines.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_only FILE\n");
    return 1;
  }
  using namespace tornaline;
  TInputLines Lines;
  LoadLines(argv[1], Lines);
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  tornaline::TSilentWindow Window;
  auto Start = std::chrono::steady_clock::now();
  ReadProgram(Lines, Program, Problems, State, Window);
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();

  TParsedProgram Again;
  Again.reserve(Program.capacity());
  Again.resize(Program.size()); // touches the pages
  Again.clear();
  TProblemList MoreProblems;
  TReaderState FreshState;
  Start = std::chrono::steady_clock::now();
  ReadProgram(Lines, Again, MoreProblems, FreshState, Window);
  const double WarmSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();

  // Comment texts longer than the string's own buffer live on the heap.
  std::size_t TextBytes = 0;
  for (const auto &Item : Program)
    if (Item.Text.capacity() > 15) TextBytes += Item.Text.capacity() + 1;
  std::printf("lines %zu\nitems %zu\nitem_size %zu\nitem_bytes %zu\ntext_bytes %zu\nread_seconds %.6f\nwarm_read_seconds %.6f\n",
              Lines.Count(), Program.size(), sizeof(TGCodeDefinition), Program.size() * sizeof(TGCodeDefinition),
              TextBytes, Seconds, WarmSeconds);
  return 0;
}
