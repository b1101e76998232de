// Fuzzes the whole conversion in memory: arbitrary bytes as the input file, read and
// generated with a few passes. Any crash, hang, leak or undefined behaviour is a finding, and
// so is a reading that gives other items or problems when the input check looks on word by
// word (without it, plain moves are read in one walk), or other findings when the check reads
// plain moves in one walk.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "generator/GenerateProfile.h"
#include "reader/LineScanner.h"
#include "base/Findings.h"
#include "base/InputLines.h"
#include "base/OutputLines.h"
#include "base/RunError.h"
#include "base/WindowOperations.h"
#include "support/SameItem.h"

using namespace tornaline;

namespace {

// The findings of one reading, with the kinds and counts, to compare two readings' findings.
std::string FindingsWithKinds(const TFindings &Findings) {
  std::string Text;
  for (const TFinding &Finding : Findings)
    Text += FindingText(Finding) + " " + std::to_string(Finding.Kind) + " " + std::to_string(Finding.Count) + "\n";
  return Text;
}

// The reading with the input check looking on, every line word by word, must give what the
// plain one gave; the check as a run makes it, plain moves in one walk, the same findings.
void ExpectTheSameWithTheCheck(const TInputLines &Lines, const TParsedProgram &Program, const TProblemList &Problems) {
  TParsedProgram Checked;
  TProblemList CheckedProblems;
  TReaderState State;
  TSilentWindow Window;
  TFindings Findings;
  ReadProgram(Lines, Checked, CheckedProblems, State, Window, Findings, rdExact, true);
  if (Checked.size() != Program.size() || CheckedProblems != Problems) std::abort();
  for (std::size_t I = 0; I < Program.size(); ++I)
    if (!test::SameItem(Program[I], Checked[I])) std::abort();
  TParsedProgram Quick;
  TProblemList QuickProblems;
  TReaderState QuickState;
  TFindings QuickFindings;
  ReadProgram(Lines, Quick, QuickProblems, QuickState, Window, QuickFindings);
  if (FindingsWithKinds(QuickFindings) != FindingsWithKinds(Findings)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  TInputLines Lines;
  Lines.SetText(std::string(reinterpret_cast<const char *>(Data), Size));
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  TSilentWindow Window;
  try {
    ReadProgram(Lines, Program, Problems, State, Window);
    ExpectTheSameWithTheCheck(Lines, Program, Problems);
    TOutputLines Output;
    GenerateProfile(Program, Problems, Output, 15.0, 5.0, 10.0, "F100", "M2");
  } catch (const TRunError &) {
    // A code number too large to truncate stops a run by design.
  }
  return 0;
}
