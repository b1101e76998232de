#pragma once
// A fragment's text read into items as a run reads it (the scaling of G51 put into the
// coordinates), its problems set aside: for the tests of what is made of the items.
#include <string>

#include "generator/Scaling.h"
#include "base/InputLines.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "support/TestSupport.h"

namespace tornaline::test {

inline TParsedProgram ReadText(const std::string &Text, TReading Reading = rdExact) {
  TInputLines Lines;
  Lines.SetText(Text);
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  TRecordingWindow Window;
  ReadProgram(Lines, Program, Problems, State, Window, Reading);
  ApplyScaling(Program);
  return Program;
}

} // namespace tornaline::test
