// The controllers' rotary axis: stock grbl 1.1 with the rotary on the Y port (only the words and
// codes it takes, Y only turning at the clearance plane), the rotary as A or B, reversed, and
// unwound at the end; millimetres before any rotary word; the summary's size of such files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator/JobSummary.h"
#include "generator/RotaryAxis.h"
#include "run/ConversionRun.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

struct TWord {
  char Letter;
  std::string Value;
};

// The words of an output line, comments left out; false when something else stands there.
bool LineWords(std::string_view Line, std::vector<TWord> &Words) {
  Words.clear();
  std::size_t Pos = 0;
  while (Pos < Line.size()) {
    const char C = Line[Pos];
    if (C == ' ') {
      ++Pos;
    } else if (C == '(') {
      const std::size_t Close = Line.find(')', Pos);
      if (Close == std::string_view::npos) return false;
      Pos = Close + 1;
    } else if (std::isupper(static_cast<unsigned char>(C))) {
      std::size_t End = Pos + 1;
      while (End < Line.size() && (std::isdigit(static_cast<unsigned char>(Line[End])) || Line[End] == '.' ||
                                   Line[End] == '-' || Line[End] == '+'))
        ++End;
      if (End == Pos + 1) return false;
      Words.push_back({C, std::string(Line.substr(Pos + 1, End - Pos - 1))});
      Pos = End;
    } else {
      return false;
    }
  }
  return true;
}

// A code's number as grbl reads it: "03" and "3.0" are 3.
std::string CodeNumber(const std::string &Value) {
  double Number = 0.0;
  if (!TryReadNumber(Value, Number)) return Value;
  return GeneralText(Number);
}

// What stock grbl 1.1 refuses of one output line (the user's header and footer included), or
// nothing.
std::string Grbl11Refusal(std::string_view Line) {
  static const std::set<std::string> GCodes = {
      "0",  "1",  "2",  "3",  "4",  "17", "18", "19", "20", "21", "28",   "30", "38.2", "38.3", "38.4", "38.5", "40",
      "43.1", "49", "53", "54", "55", "56", "57", "58", "59", "61", "80", "90", "91", "91.1", "92", "92.1", "93", "94"};
  static const std::set<std::string> MCodes = {"0", "1", "2", "3", "4", "5", "7", "8", "9", "30"};
  static const std::string_view Letters = "GMFIJKLNPRSTXYZ";
  std::vector<TWord> Words;
  if (!LineWords(Line, Words)) return "not words of a letter and a number";
  std::set<std::string> Codes;
  for (const TWord &Word : Words) {
    if (Letters.find(Word.Letter) == std::string_view::npos) return std::string(1, Word.Letter) + " word";
    if (Word.Letter == 'G' && !GCodes.count(CodeNumber(Word.Value))) return "G" + Word.Value;
    if (Word.Letter == 'M' && !MCodes.count(Word.Value)) return "M" + Word.Value;
    if (Word.Letter == 'G') Codes.insert(CodeNumber(Word.Value));
  }
  const auto Has = [&](char Letter) {
    return std::any_of(Words.begin(), Words.end(), [&](const TWord &Word) { return Word.Letter == Letter; });
  };
  if (Has('P') && !Codes.count("4")) return "P word without G4";
  if (Has('R') && !Codes.count("2") && !Codes.count("3")) return "R word without an arc";
  if (Codes.count("53") && !Codes.count("0") && !Codes.count("1")) return "G53 without G0 or G1";
  return {};
}

// Every line grbl 1.1 takes, and the rotary (Y) turned only by a "G0 Y..." line of its own with
// the tool at the clearance plane: the Z of the last Z word, no offset being in force for grbl.
// Along the helix of spiral finishing (between G93 and G94) Y turns on the helix's own feed
// moves instead, one way only.
void ExpectGrbl11Program(const std::string &Output, const std::string &Clearance) {
  std::string LastZ;
  std::size_t Turns = 0;
  bool Helix = false;
  double HelixY = 0.0;
  std::vector<TWord> Words;
  for (const std::string &Line : CrLfLines(Output)) {
    const std::string Refusal = Grbl11Refusal(Line);
    EXPECT_TRUE(Refusal.empty()) << Line << ": " << Refusal;
    if (!LineWords(Line, Words)) continue;
    if (Line == "G93") Helix = true;
    if (Line == "G94") Helix = false;
    for (const TWord &Word : Words) {
      if (Word.Letter == 'Y') {
        ++Turns;
        if (Helix) {
          EXPECT_TRUE(Words[0].Letter == 'G' && Words[0].Value == "1" && Words.back().Letter == 'F') << Line;
          EXPECT_GE(std::stod(Word.Value), HelixY) << Line;
          HelixY = std::stod(Word.Value);
          continue;
        }
        EXPECT_TRUE(Words.size() == 2 && Words[0].Letter == 'G' && Words[0].Value == "0") << Line;
        EXPECT_EQ(LastZ, Clearance) << Line;
        HelixY = std::stod(Word.Value);
      }
    }
    for (const TWord &Word : Words)
      if (Word.Letter == 'Z') LastZ = Word.Value;
  }
  EXPECT_GT(Turns, 0u);
}

std::vector<std::string> FixturePaths() {
  std::vector<std::string> Paths;
  for (const auto &Entry : std::filesystem::recursive_directory_iterator(TORNALINE_FIXTURES))
    if (Entry.is_regular_file() && Entry.path().extension() == ".nc") Paths.push_back(Entry.path().string());
  std::sort(Paths.begin(), Paths.end());
  return Paths;
}

// Every fixture, in both readings, unwound: each line is one grbl 1.1 takes, and Y, the rotary,
// turns at the clearance plane only. The checker itself is tried on lines it must refuse.
TEST(Grbl11OnY, EveryFixtureKeepsToTheWordsGrbl11Takes) {
  for (const char *Refused : {"G0 A5.0000", "G64", "G52 X1.0000", "M48", "P2", "G2 X1.0000 Z1.0000 I1.0000 K0 G53",
                              "G1 B2.0000", "M3.5"})
    EXPECT_FALSE(Grbl11Refusal(Refused).empty()) << Refused;
  std::size_t Written = 0;
  for (const std::string &Path : FixturePaths()) {
    for (const TReading Reading : {rdExact, rdCam}) {
      SCOPED_TRACE(Path + (Reading == rdCam ? " (CAM reading)" : ""));
      TScratchFolder Folder;
      TRunFields Fields{Path, Folder.Path("out.nc"), "30", "10", "500", "F300", "M2"};
      Fields.Dialect = dlGrblY;
      Fields.Reading = Reading;
      Fields.Rotary.Unwind = true;
      TRecordingWindow Window;
      const TRunResult Result = ProfileRun(Fields, Window);
      if (Result.Outcome == roRefused) continue; // a refused fragment writes nothing
      const std::string Output = ReadFile(Fields.OutputPath);
      if (Output.find("(Forwards Pass") == std::string::npos) continue; // no motion: the rotary never turns
      ++Written;
      ExpectGrbl11Program(Output, "500.0000");
    }
  }
  EXPECT_GT(Written, 20u);
}

// Every fixture inside a stock, finished by a spiral and unwound: the lines grbl 1.1 takes, and
// Y turning at the clearance plane or along the helix, one way, only.
TEST(Grbl11OnY, SpiralTurnsTheRotaryOnlyAlongTheHelix) {
  std::size_t Written = 0;
  for (const std::string &Path : FixturePaths()) {
    SCOPED_TRACE(Path);
    TScratchFolder Folder;
    TRunFields Fields{Path, Folder.Path("out.nc"), "30", "10", "500", "F300", "M2"};
    Fields.Dialect = dlGrblY;
    Fields.Rotary.Unwind = true;
    Fields.StockDiameterText = "900";
    Fields.Finish = fnSpiral;
    Fields.PitchText = "5";
    TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Fields, Window);
    if (Result.Outcome == roRefused) continue; // below the axis, an offset: nothing written
    const std::string Output = ReadFile(Fields.OutputPath);
    if (Output.find("G93") == std::string::npos) continue; // no feed move: no helix
    ++Written;
    ExpectGrbl11Program(Output, "500.0000");
  }
  EXPECT_GT(Written, 5u);
}

// Some grbl forks scale rotary words by 25.4 under G20: whatever the fragment and the header say,
// G21 is in force at every rotary word and the passes are in millimetres.
TEST(RotaryAxis, EveryRotaryWordIsWrittenInMillimetres) {
  const std::string Inch = "G20 G90\nG0 X0 Y0.5\nG1 X1 Y0.25 F10\nG1 X2 Y0.25\n";
  for (const TDialect Dialect : {dlLinuxCnc, dlGrbl, dlGrblY}) {
    SCOPED_TRACE(static_cast<int>(Dialect));
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), Inch);
    TRunFields Fields{Folder.Path("in.nc"), Folder.Path("out.nc"), "20", "10", "30", "G20 F100", "M2"};
    Fields.Dialect = Dialect;
    Fields.Rotary.Unwind = true;
    TRecordingWindow Window;
    ProfileRun(Fields, Window);
    const std::string Rotary(1, RotaryLetter(Dialect, Fields.Rotary));
    std::string Units;
    std::size_t RotaryWords = 0;
    std::vector<TWord> Words;
    for (const std::string &Line : CrLfLines(ReadFile(Fields.OutputPath))) {
      if (!LineWords(Line, Words)) continue;
      for (const TWord &Word : Words) {
        if (Word.Letter == 'G' && (Word.Value == "20" || Word.Value == "21" || Word.Value == "70" ||
                                   Word.Value == "71"))
          Units = Word.Value;
        if (Line.rfind("G0 " + Rotary, 0) == 0 && Word.Letter == Rotary[0]) {
          ++RotaryWords;
          EXPECT_EQ(Units, "21") << Line;
        }
      }
    }
    EXPECT_EQ(RotaryWords, 3u); // two passes and the unwind
    // The fragment's inches come out in millimetres: Y 0.25 in is Z 6.35 mm.
    EXPECT_NE(ReadFile(Fields.OutputPath).find("G1 F254.0000 X25.4000 Z6.3500"), std::string::npos);
  }
}

struct TRotaryWordCase {
  TDialect Dialect;
  TRotaryAxis Rotary;
  double Angle;
  const char *Word;
};

TEST(RotaryAxis, WordOfEachChoice) {
  const TRotaryWordCase Cases[] = {
      {dlLinuxCnc, {}, 5.0, "A5.0000"},
      {dlGrbl, {rlB, false, false}, 355.0, "B355.0000"},
      {dlLinuxCnc, {rlA, true, false}, 5.0, "A-5.0000"},
      {dlLinuxCnc, {rlB, true, false}, 0.0, "B0.0000"},            // never "-0.0000"
      {dlGrblY, {rlB, false, false}, 7.5, "Y7.5000"},              // stock grbl turns it with Y whatever the letter
      {dlGrblY, {rlA, true, false}, 3600.0, "Y-3600.0000"},
  };
  for (const TRotaryWordCase &Case : Cases) EXPECT_EQ(RotaryWord(Case.Dialect, Case.Rotary, Case.Angle), Case.Word);
}

struct TSizeCase {
  const char *Fixture;
  TDialect Dialect;
  TRotaryAxis Rotary;
  TReading Reading = rdExact;
  const char *TotalAngle = "360";
};

// The summary counts the file a run writes to the byte: the reversed angles' signs, the unwind,
// and grbl 1.1's start point without Y.
TEST(RotaryAxis, SummaryCountsTheFileARunWrites) {
  const TSizeCase Cases[] = {
      {"interpreter/arcs-both-ways.nc", dlGrblY, {}},
      {"interpreter/offsets-in-y.nc", dlGrblY, {rlA, true, true}},
      {"interpreter/inch.nc", dlLinuxCnc, {rlB, true, true}},
      {"interpreter/leading-arc.nc", dlGrbl, {rlB, false, true}},
      {"cam/r-arcs-modal.nc", dlGrblY, {rlA, false, true}, rdCam},
      {"interpreter/incremental.nc", dlLinuxCnc, {rlA, false, true}, rdExact, "5"}, // one pass: unwound from A 0
  };
  for (const TSizeCase &Case : Cases) {
    SCOPED_TRACE(Case.Fixture);
    TScratchFolder Folder;
    TRunFields Fields{std::string(TORNALINE_FIXTURES) + "/" + Case.Fixture, Folder.Path("out.nc"), Case.TotalAngle,
                      "7.5", "60", "F100", "M2"};
    Fields.Dialect = Case.Dialect;
    Fields.Rotary = Case.Rotary;
    Fields.Reading = Case.Reading;
    TRecordingWindow Window;
    ASSERT_NE(ProfileRun(Fields, Window).Outcome, roRefused);
    const std::string Written = ReadFile(Fields.OutputPath);

    const TJobSummary Summary =
        SummariseJob(ReadText(ReadFile(Fields.InputPath), Case.Reading), JobOfFields(Fields).Settings);
    EXPECT_EQ(Summary.OutputBytes, Written.size());
    EXPECT_EQ(Summary.OutputLines, static_cast<std::uint64_t>(std::count(Written.begin(), Written.end(), '\n')));
    EXPECT_EQ(Written.find("(Unwind") != std::string::npos, Case.Rotary.Unwind && Summary.ForwardPasses > 0);
  }
}

} // namespace

namespace {

struct THeaderCase {
  const char *Header;
  TDialect Dialect;
  bool Refused;
};

// With the rotary on the Y port a Y word of the header, which runs before the tool rises to
// the clearance plane, would turn the rotary wherever the tool stands: refused, nothing written.
TEST(Grbl11OnY, HeaderThatTurnsTheRotaryIsRefused) {
  const THeaderCase Cases[] = {
      {"G0 Y0", dlGrblY, true},
      {"f100 y5", dlGrblY, true},
      {"F100 (set Y to degrees first)", dlGrblY, false},
      {"F100 ; Y5", dlGrblY, false},
      {"G0 Y0", dlGrbl, false},
      {"G0 Y0", dlLinuxCnc, false},
  };
  for (const THeaderCase &Case : Cases) {
    SCOPED_TRACE(Case.Header);
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), "G0 X0 Y5\nG1 X1 Y4 F100\n");
    TRunFields Fields{Folder.Path("in.nc"), Folder.Path("out.nc"), "10", "5", "30", Case.Header, "M2"};
    Fields.Dialect = Case.Dialect;
    TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Fields, Window);
    EXPECT_EQ(Result.Outcome == roRefused, Case.Refused) << Result.Message;
    EXPECT_EQ(FileExistsForTest(Fields.OutputPath), !Case.Refused);
    if (Case.Refused) {
      EXPECT_EQ(Result.Message, "With the rotary on the Y port, the Y word of the G code header\nwould turn the rotary "
                                "before the tool rises to the clearance plane\n\nConversion Aborted.");
    }
  }
}

} // namespace
