// Reads a G-code file with the reader alone, the input check looking on as it does in every
// exact reading of a run, and prints what the benchmark reports beside the whole-process
// timings: lines, items, findings, the bytes the items need, and the reading time, once into
// fresh memory and once more into the memory the first reading left (no page faults), with
// the check and without it.
//   read_only FILE          the figures
//   read_only --once FILE   loads and reads once with the check, as a whole process to time
#include <chrono>
#include <cstdio>
#include <cstring>

#include "reader/LineScanner.h"
#include "base/InputLines.h"

namespace {

using namespace tornaline;

// One reading into Program (cleared first), with the check's findings or without; seconds.
double Read(const TInputLines &Lines, TParsedProgram &Program, TFindings *Findings) {
  Program.clear();
  TProblemList Problems;
  TReaderState State;
  TSilentWindow Window;
  const auto Start = std::chrono::steady_clock::now();
  if (Findings) ReadProgram(Lines, Program, Problems, State, Window, *Findings);
  else ReadProgram(Lines, Program, Problems, State, Window);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

} // namespace

int main(int argc, char **argv) {
  const bool Once = argc == 3 && std::strcmp(argv[1], "--once") == 0;
  if (argc != 2 && !Once) {
    std::fprintf(stderr, "usage: read_only [--once] FILE\n");
    return 1;
  }
  TInputLines Lines;
  LoadLines(argv[argc - 1], Lines);
  TParsedProgram Program;
  TFindings Findings;
  const double Seconds = Read(Lines, Program, &Findings);
  if (Once) {
    std::printf("lines %zu\nitems %zu\nfindings %zu\n", Lines.Count(), Program.size(), Findings.size());
    return 0;
  }
  TFindings Again;
  const double WarmSeconds = Read(Lines, Program, &Again);
  const double PlainSeconds = Read(Lines, Program, nullptr);

  // Comment texts longer than the string's own buffer live on the heap.
  std::size_t TextBytes = 0;
  for (const auto &Item : Program)
    if (Item.Text.capacity() > 15) TextBytes += Item.Text.capacity() + 1;
  std::printf("lines %zu\nitems %zu\nfindings %zu\nitem_size %zu\nitem_bytes %zu\ntext_bytes %zu\n"
              "read_seconds %.6f\nwarm_read_seconds %.6f\nwarm_plain_read_seconds %.6f\n",
              Lines.Count(), Program.size(), Findings.size(), sizeof(TGCodeDefinition),
              Program.size() * sizeof(TGCodeDefinition), TextBytes, Seconds, WarmSeconds, PlainSeconds);
  return 0;
}
