// Fuzzes the whole conversion in memory: arbitrary bytes as the input file, read and
// generated with a few passes. Any crash, hang, leak or undefined behaviour is a finding.
#include <cstdint>
#include <string>

#include "generator/GenerateProfile.h"
#include "reader/LineScanner.h"
#include "run/InputLines.h"
#include "run/OutputLines.h"
#include "run/RunError.h"
#include "run/WindowOperations.h"

using namespace tornaline;

namespace {

class TSilentWindow : public TWindowOperations {
public:
  void ShowMessageBox(const std::string &, const std::string &) override {}
  void SetStatus(const std::string &) override {}
  void RefreshWindow() override {}
  void RefreshStatus() override {}
  void SetInputsEnabled(bool) override {}
};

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
    TOutputLines Output;
    GenerateProfile(Program, Problems, Output, 15.0, 5.0, 10.0, "F100", "M2");
  } catch (const TRunError &) {
    // A code number too large to truncate stops a run by design.
  }
  return 0;
}
