#include "reader/LineScanner.h"

#include <string>

namespace tornaline {

void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window) {
  (void)Program;
  (void)Problems;
  (void)State;
  for (std::size_t LineIndex = 0; LineIndex < Lines.Count(); ++LineIndex) {
    if (LineIndex % 1000 == 0) {
      Window.SetStatus("Line " + std::to_string(LineIndex) + " of " + std::to_string(Lines.Count()));
      if (LineIndex % 10000 != 0) Window.RefreshStatus();
      else Window.RefreshWindow();
    }
  }
}

} // namespace tornaline
