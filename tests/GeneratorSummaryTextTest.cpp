// The job summary as a person reads it, and the finding for an output whose first feed move
// has no feed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generator/JobSummary.h"
#include "reader/GCodeDefinition.h"

using namespace tornaline;

namespace {

// Checks two texts meant for the person running a job. Job summaries are filled in by hand,
// without generating anything, and SummaryText must turn them into rounded wording, or into the
// reason why there are no passes. OutputFeedFinding is then given a two-move program with various
// header lines, and must report a finding just when a feed move would come before any feed.
struct TTextCase {
  std::size_t Passes; // forward and reverse taken in turn, from a forward pass at 0
  double LastAngle;
  std::uint64_t Lines, Bytes;
  // Rounding can carry into the next unit: 59.6 s reads as 1 min and 3599 s as 1 h.
  double Seconds;
  const char *Expected; // the text before the profile's extent
};

TJobSummary SummaryOf(const TTextCase &Case) {
  TJobSummary Summary;
  // Without this the text would say that no motion changes Y, whatever the pass counts are.
  Summary.HasMotion = true;
  // Rounds up because the first pass is a forward one: 11 passes are 6 forward and 5 reverse.
  Summary.ForwardPasses = (Case.Passes + 1) / 2;
  Summary.ReversePasses = Case.Passes / 2;
  Summary.LastAngle = Case.LastAngle;
  Summary.OutputLines = Case.Lines;
  Summary.OutputBytes = Case.Bytes;
  Summary.MachineSeconds = Case.Seconds;
  return Summary;
}

TEST(SummaryText, PassesAnglesSizeAndTimeInWordsAndRoundFigures) {
  const TTextCase Cases[] = {
      {72, 355, 7200000, 209000000, 13200, "72 passes, A 0 to 355, 7.2 million lines, 209 MB, about 3 h 40 min"},
      {1, 0, 29, 842, 29.878, "1 pass, A 0, 29 lines, 842 bytes, about 30 s"},
      {11, 0.9999999999999999, 12437, 1500, 720, "11 passes, A 0 to 1, 12,437 lines, 1.5 KB, about 12 min"},
      {3, 0.2, 999999, 9960, 59.6, "3 passes, A 0 to 0.2, 999,999 lines, 10 KB, about 1 min"},
      {2, 2.5, 1000000, 999600, 3599, "2 passes, A 0 to 2.5, 1.0 million lines, 1.0 MB, about 1 h"},
      {2, 5, 9960000, 999, 0.4, "2 passes, A 0 to 5, 10 million lines, 999 bytes, less than 1 s"},
      {2, 5, 999600000, 12345678901, 3600 * 50 + 60 * 5 + 20, "2 passes, A 0 to 5, 1.0 billion lines, 12 GB, about 50 h 5 min"},
      // A feed next to nothing: minutes beyond any count, and none a machine runs.
      {1, 0, 29, 842, 5.9e16, "1 pass, A 0, 29 lines, 842 bytes, about 16388888888888 h 53 min"},
      {1, 0, 29, 842, 6e16, "1 pass, A 0, 29 lines, 842 bytes, more than a billion years"},
      {1, 0, 29, 842, 1e45, "1 pass, A 0, 29 lines, 842 bytes, more than a billion years"},
      {1, 0, 29, 842, INFINITY, "1 pass, A 0, 29 lines, 842 bytes, more than a billion years"},
  };
  for (const TTextCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    const std::string Text = SummaryText(SummaryOf(Case));
    EXPECT_EQ(Text.substr(0, Text.find(';')), Case.Expected);
  }
}

TEST(SummaryText, ExtentAndStartPointFollow) {
  // The empty last value only fills Expected, which SummaryOf does not read.
  TJobSummary Summary = SummaryOf({2, 5, 29, 842, 29.878, ""});
  Summary.MinX = -2.5;
  Summary.MaxX = 40;
  Summary.MinZ = 5;
  Summary.MaxZ = 10.125;
  Summary.StartX = 0;
  Summary.StartZ = 10;
  EXPECT_EQ(SummaryText(Summary), "2 passes, A 0 to 5, 29 lines, 842 bytes, about 30 s; profile X -2.5 to 40, "
                                  "Z 5 to 10.125, starting at X 0 Z 10");
}

TEST(SummaryText, SaysWhenNoPassIsWritten) {
  // A default summary has no motion and no passes, so angle, time and extent are all left out.
  TJobSummary NoMotion;
  NoMotion.OutputLines = 14;
  NoMotion.OutputBytes = 612;
  EXPECT_EQ(SummaryText(NoMotion), "no passes are written: no motion changes Y; 14 lines, 612 bytes");

  // With motion present but still no passes, the blame moves to the total angle, and the extent is
  // shown.
  TJobSummary NoAngle = NoMotion;
  NoAngle.HasMotion = true;
  NoAngle.MaxX = 40;
  EXPECT_EQ(SummaryText(NoAngle), "no passes are written: the total angle is 0 or less; 14 lines, 612 bytes; "
                                  "profile X 0 to 40, Z 0 to 0, starting at X 0 Z 0");

  // This flag takes precedence over the total angle as the reason. The line and byte counts
  // disappear from the text although 14 and 612 are still set.
  TJobSummary TooMany = NoAngle;
  TooMany.TooManyPasses = true;
  EXPECT_EQ(SummaryText(TooMany), "no passes are written: the angular step does not bring A to the total angle "
                                  "within 1,000,000 passes; profile X 0 to 40, Z 0 to 0, starting at X 0 Z 0");
}

struct TFeedCase {
  const char *Header;
  bool Finding;
};

// G0 X0 Y10, G1 X20 Y5 F250: the first pass plunges with G1 Z10.0000.
const TParsedProgram TwoLineProfile = {
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 0, .EndY = 10, .Feed = 2300, .Text = "G", .Number = 0},
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1},
};

struct TLetterCase {
  TDialect Dialect;
  TRotaryLetter Letter;
  const char *Expected; // the passes as the summary names them
};

// The summary names the axis the passes turn, the one the output writes: a machinist with the
// rotary on B or on grbl's Y port checks the program by it.
TEST(SummaryText, NamesTheRotaryLetterWritten) {
  const TLetterCase Cases[] = {
      {dlLinuxCnc, rlA, "2 passes, A 0 to 5, "},
      {dlLinuxCnc, rlB, "2 passes, B 0 to 5, "},
      {dlGrbl, rlB, "2 passes, B 0 to 5, "},
      {dlGrblY, rlA, "2 passes, Y 0 to 5, "},
      {dlGrblY, rlB, "2 passes, Y 0 to 5, "}, // stock grbl turns the rotary with Y whatever the letter
  };
  for (const TLetterCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    TJobSettings Settings{10, 5, 20, "F100", "M2", Case.Dialect};
    Settings.Rotary.Letter = Case.Letter;
    const std::string Text = SummaryText(SummariseJob(TwoLineProfile, Settings));
    EXPECT_EQ(Text.substr(0, std::string(Case.Expected).size()), Case.Expected);
  }
}

// An F counts only with a number after it, in either case and with or without a space. One inside
// brackets or after a semicolon is comment text, so "(F300)" still leads to the finding.
TEST(OutputFeedFinding, OnlyWhenTheHeaderSetsNoFeed) {
  const TFeedCase Cases[] = {
      {"", true},
      {"F300", false},
      {"G21 f250", false},
      {"G21 F 300", false},
      {"F.5", false},
      {"M3 S12000", true},
      {"(F300)", true},
      {"G21 ; F300", true},
      {"G21 F", true},
      {"FEED", true},
      {"(no feed) F300", false},
  };
  for (const TFeedCase &Case : Cases) {
    SCOPED_TRACE(Case.Header);
    const auto Finding = OutputFeedFinding(TwoLineProfile, {360, 5, 10, Case.Header, "M2"});
    ASSERT_EQ(Finding.has_value(), Case.Finding);
    // Cases that expect no finding have nothing to look into.
    if (!Finding) continue;
    EXPECT_EQ(Finding->Line, 0u);
    // The plunge to the start height comes before the cut that carries F250, so that later F word
    // does not help.
    EXPECT_EQ(Finding->Words, "G1 Z10.0000");
    EXPECT_EQ(Finding->Sentence, "the output's first feed move comes before any F word: every controller refuses a "
                                 "feed move without a feed, so put one in the header line (for example F300)");
  }
}

// The empty header would give a finding if there were a pass; with no pass there is no plunge to
// complain about.
TEST(OutputFeedFinding, NoneWithoutAFeedMove) {
  EXPECT_FALSE(OutputFeedFinding({TwoLineProfile[0]}, {360, 5, 10, "", "M2"})); // no motion in Y: no pass
  EXPECT_FALSE(OutputFeedFinding(TwoLineProfile, {0, 5, 10, "", "M2"}));        // total 0: no pass
}

} // namespace
