#pragma once
// The reader's entry: walks the input lines, cuts each into comments and word groups, and
// hands every group to the handler of its letter.
#include "reader/GCodeDefinition.h"
#include "reader/ReaderState.h"
#include "base/ConversionOptions.h"
#include "base/Findings.h"
#include "base/InputLines.h"
#include "base/ProblemReport.h"
#include "base/WindowOperations.h"

namespace tornaline {

// Reads every line of Lines into Program, keeping the modal state in State (initialised by
// the caller) and recording problems. Shows "Line n of m" every thousand lines. The CAM
// reading starts with arc centres relative to the arc's start (reader/CamLine.h).
void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window, TReading Reading = rdExact);

// The same reading, item for item, that also gathers the input check's findings, in line
// order (reader/ReadingCheck.h). WordByWord reads every line word by word, the plain moves
// too, for tests that compare the two ways: the same items and the same findings.
void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window, TFindings &Findings,
                 TReading Reading = rdExact, bool WordByWord = false);

} // namespace tornaline
