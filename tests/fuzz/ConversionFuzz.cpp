// Fuzzes the conversion in memory: arbitrary bytes as the input file, read in both readings and
// generated with a few passes. Any crash, hang, leak or undefined behaviour is a finding, and
// so is a reading that gives other items or problems when the input check looks on word by
// word (without it, plain moves are read in one walk), or other findings when the check reads
// plain moves in one walk, or a refusal of the fragment by one of those and not the others.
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
// The reading of Lines; a refusal of the reading (the CAM reading's parameters) is its text.
struct TRead {
  TParsedProgram Program;
  TProblemList Problems;
  TFindings Findings;
  std::string Refusal;
};

enum TLook { lkNone, lkPlain, lkWordByWord };

void Read(const TInputLines &Lines, TReading As, TLook Look, TRead &Reading) {
  TReaderState State;
  TSilentWindow Window;
  try {
    if (Look == lkNone) ReadProgram(Lines, Reading.Program, Reading.Problems, State, Window, As);
    else ReadProgram(Lines, Reading.Program, Reading.Problems, State, Window, Reading.Findings, As, Look == lkWordByWord);
  } catch (const TRunRefusal &Refusal) {
    Reading.Refusal = Refusal.what();
  }
}

// The reading with the input check looking on, every line word by word, must give what the
// plain one gave; the check as a run makes it, plain moves in one walk, the same findings.
void ExpectTheSameWithTheCheck(const TInputLines &Lines, TReading As, const TRead &Plain) {
  TRead Checked;
  Read(Lines, As, lkWordByWord, Checked);
  if (Checked.Refusal != Plain.Refusal) std::abort();
  if (!Plain.Refusal.empty()) return;
  if (Checked.Program.size() != Plain.Program.size() || Checked.Problems != Plain.Problems) std::abort();
  for (std::size_t I = 0; I < Plain.Program.size(); ++I)
    if (!test::SameItem(Plain.Program[I], Checked.Program[I])) std::abort();
  TRead Quick;
  Read(Lines, As, lkPlain, Quick);
  if (FindingsWithKinds(Quick.Findings) != FindingsWithKinds(Checked.Findings)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  TInputLines Lines;
  Lines.SetText(std::string(reinterpret_cast<const char *>(Data), Size));
  for (const TReading As : {rdExact, rdCam}) {
    try {
      TRead Plain;
      Read(Lines, As, lkNone, Plain);
      ExpectTheSameWithTheCheck(Lines, As, Plain);
      if (!Plain.Refusal.empty()) continue;
      TOutputLines Output;
      GenerateProfile(Plain.Program, Plain.Problems, Output, 15.0, 5.0, 10.0, "F100", "M2");
    } catch (const TRunError &) {
      // A code number too large to truncate stops a run by design.
    }
  }
  return 0;
}
