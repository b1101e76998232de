#pragma once
// Reads G-code text with the real scanner and turns the items, the problems and the reader
// state into short texts, so that a test row reads as: input, items, problems.
//
// An item reads as its head (the letter and number, "G1", "M3", "F0"; "comment (Text)" for a
// comment) and then only its groups that are not all zero, numbers in their shortest exact form:
//   abc=StartA,StartB,StartC>EndA,EndB,EndC   xyz=StartX,StartY,StartZ>EndX,EndY,EndZ
//   feed=PriorFeed>Feed   centre=CentreX,CentreY,CentreZ   G53 (MachineCoords)
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

#include "reader/GCodeDefinition.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/Findings.h"
#include "base/InputLines.h"
#include "base/ProblemReport.h"
#include "base/RunError.h"
#include "support/SameItem.h"
#include "support/TestSupport.h"

namespace tornaline::test {

// The shortest text that reads back as the same double: exact, unlike a rounded format.
inline std::string Exact(double Value) {
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}

inline std::string Triple(double A, double B, double C) { return Exact(A) + "," + Exact(B) + "," + Exact(C); }

inline std::string ItemText(const TGCodeDefinition &I) {
  std::string Text = I.IsComment ? "comment " + I.Text : I.Text + Exact(I.Number);
  if (I.IsComment && I.Number != 0.0) Text += " number=" + Exact(I.Number);
  if (I.StartA != 0 || I.StartB != 0 || I.StartC != 0 || I.EndA != 0 || I.EndB != 0 || I.EndC != 0)
    Text += " abc=" + Triple(I.StartA, I.StartB, I.StartC) + ">" + Triple(I.EndA, I.EndB, I.EndC);
  if (I.StartX != 0 || I.StartY != 0 || I.StartZ != 0 || I.EndX != 0 || I.EndY != 0 || I.EndZ != 0)
    Text += " xyz=" + Triple(I.StartX, I.StartY, I.StartZ) + ">" + Triple(I.EndX, I.EndY, I.EndZ);
  if (I.PriorFeed != 0 || I.Feed != 0) Text += " feed=" + Exact(I.PriorFeed) + ">" + Exact(I.Feed);
  if (I.CentreX != 0 || I.CentreY != 0 || I.CentreZ != 0) Text += " centre=" + Triple(I.CentreX, I.CentreY, I.CentreZ);
  if (I.MachineCoords) Text += " G53";
  return Text;
}

// The fields of the state that differ from a fresh state, as "Name=value" joined by blanks.
inline std::string StateChanges(const TReaderState &S) {
  const TReaderState Fresh;
  std::string Text;
  auto Add = [&Text](const char *Name, double Now, double Initial) {
    if (Now == Initial && std::signbit(Now) == std::signbit(Initial)) return;
    if (!Text.empty()) Text += ' ';
    Text += std::string(Name) + "=" + Exact(Now);
  };
  Add("CurrentX", S.CurrentX, Fresh.CurrentX);
  Add("CurrentY", S.CurrentY, Fresh.CurrentY);
  Add("CurrentZ", S.CurrentZ, Fresh.CurrentZ);
  Add("CurrentA", S.CurrentA, Fresh.CurrentA);
  Add("CurrentB", S.CurrentB, Fresh.CurrentB);
  Add("CurrentC", S.CurrentC, Fresh.CurrentC);
  Add("FirstMove", S.FirstMove, Fresh.FirstMove);
  Add("ModalFeed", S.ModalFeed, Fresh.ModalFeed);
  Add("MaxFeed", S.MaxFeed, Fresh.MaxFeed);
  Add("Inches", S.Inches, Fresh.Inches);
  Add("Incremental", S.Incremental, Fresh.Incremental);
  Add("IncrementalCentres", S.IncrementalCentres, Fresh.IncrementalCentres);
  Add("PathMode", S.PathMode, Fresh.PathMode);
  Add("SpindleState", S.SpindleState, Fresh.SpindleState);
  Add("CoolantState", S.CoolantState, Fresh.CoolantState);
  Add("SpindleSpeed", S.SpindleSpeed, Fresh.SpindleSpeed);
  Add("ModalR", S.ModalR, Fresh.ModalR);
  Add("ToolNumber", S.ToolNumber, Fresh.ToolNumber);
  Add("ScaleA", S.ScaleA, Fresh.ScaleA);
  Add("ScaleB", S.ScaleB, Fresh.ScaleB);
  Add("ScaleC", S.ScaleC, Fresh.ScaleC);
  Add("ScaleX", S.ScaleX, Fresh.ScaleX);
  Add("ScaleY", S.ScaleY, Fresh.ScaleY);
  Add("ScaleZ", S.ScaleZ, Fresh.ScaleZ);
  Add("OffsetA", S.OffsetA, Fresh.OffsetA);
  Add("OffsetB", S.OffsetB, Fresh.OffsetB);
  Add("OffsetC", S.OffsetC, Fresh.OffsetC);
  Add("OffsetX", S.OffsetX, Fresh.OffsetX);
  Add("OffsetY", S.OffsetY, Fresh.OffsetY);
  Add("OffsetZ", S.OffsetZ, Fresh.OffsetZ);
  return Text;
}

// What one reading of a text gave: named apart from the engine's TReading, the choice of reading.
struct TTextReading {
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  TRecordingWindow Window;
  TFindings Findings; // of the second reading, which gathers them

  std::vector<std::string> Items() const {
    std::vector<std::string> Texts;
    for (const auto &Item : Program) Texts.push_back(ItemText(Item));
    return Texts;
  }
};

// A finding as one text with its kind and count, so that two lists compare in one EXPECT.
inline std::vector<std::string> FindingRows(const TFindings &Findings) {
  std::vector<std::string> Rows;
  for (const TFinding &Finding : Findings)
    Rows.push_back(FindingText(Finding) + " [kind " + std::to_string(Finding.Kind) + ", count " +
                   std::to_string(Finding.Count) + "]");
  return Rows;
}

// Reads Text as a whole input file (its line breaks split it) with a fresh state, and reads it
// again gathering the input check's findings into Reading.Findings, every line word by word:
// that reading must give the same items, problems, state and window calls, and stop with the
// same error. A third reading gathers the findings as a run does, plain moves in one walk:
// they must be the same findings.
inline void Read(const std::string &Text, TTextReading &Reading, TReading Mode = rdExact) {
  TInputLines Lines;
  Lines.SetText(Text);
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  TRecordingWindow Window;
  std::string CheckedError, PlainError;
  try {
    ReadProgram(Lines, Program, Problems, State, Window, Reading.Findings, Mode, true);
  } catch (const std::exception &Error) {
    CheckedError = Error.what();
  }
  {
    TParsedProgram QuickProgram;
    TProblemList QuickProblems;
    TReaderState QuickState;
    TRecordingWindow QuickWindow;
    TFindings QuickFindings;
    std::string QuickError;
    try {
      ReadProgram(Lines, QuickProgram, QuickProblems, QuickState, QuickWindow, QuickFindings, Mode);
    } catch (const std::exception &Error) {
      QuickError = Error.what();
    }
    EXPECT_EQ(QuickError, CheckedError) << "the check with plain moves in one walk stopped otherwise";
    EXPECT_EQ(FindingRows(QuickFindings), FindingRows(Reading.Findings))
        << "the check with plain moves in one walk found otherwise";
  }
  try {
    ReadProgram(Lines, Reading.Program, Reading.Problems, Reading.State, Reading.Window, Mode);
  } catch (const std::exception &Error) {
    PlainError = Error.what();
  }
  EXPECT_EQ(CheckedError, PlainError) << "reading with findings stopped otherwise";
  EXPECT_EQ(Program.size(), Reading.Program.size()) << "reading with findings gave other items";
  for (std::size_t I = 0; I < Program.size() && I < Reading.Program.size(); ++I)
    EXPECT_TRUE(SameItem(Program[I], Reading.Program[I])) << "item " << I << " differs when findings are gathered";
  EXPECT_EQ(Problems, Reading.Problems);
  EXPECT_EQ(StateChanges(State), StateChanges(Reading.State));
  EXPECT_EQ(Window.Calls, Reading.Window.Calls);
  if (!PlainError.empty()) throw TRunError(PlainError);
}

// One row of a reading table: the input, the items it must give and the problems it must record.
struct TReadingRow {
  std::string Input;
  std::vector<std::string> Items;
  TProblemList Problems = {};
};

inline void ExpectRows(const std::vector<TReadingRow> &Rows, TReading Mode = rdExact) {
  for (const auto &Row : Rows) {
    SCOPED_TRACE("input: " + Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading, Mode);
    EXPECT_EQ(Reading.Items(), Row.Items);
    EXPECT_EQ(Reading.Problems, Row.Problems);
  }
}

// One row of a state table: the input and the fields of the state it must leave changed.
struct TStateRow {
  std::string Input;
  std::string Changes;
};

inline void ExpectStates(const std::vector<TStateRow> &Rows, TReading Mode = rdExact) {
  for (const auto &Row : Rows) {
    SCOPED_TRACE("input: " + Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading, Mode);
    EXPECT_EQ(StateChanges(Reading.State), Row.Changes);
  }
}

} // namespace tornaline::test
