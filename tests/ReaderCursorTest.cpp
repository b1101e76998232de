// The word cursor against the plain reading it stands for: a string that is trimmed,
// upper-cased, has blanks appended and loses words at its front through FirstToken,
// TextAfter and LeftChars.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reader/WordCursor.h"
#include "base/TextNumbers.h"

namespace tornaline {
namespace {

std::string NaiveTrim(const std::string &Text) {
  std::size_t Begin = 0, End = Text.size();
  while (Begin < End && static_cast<unsigned char>(Text[Begin]) <= 32) ++Begin;
  while (End > Begin && static_cast<unsigned char>(Text[End - 1]) <= 32) --End;
  return Text.substr(Begin, End - Begin);
}

std::string NaiveUpper(std::string Text) {
  for (char &C : Text)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return Text;
}

enum TOperation { opTrim, opAppendBlank, opDropFirst, opCutToken, opUpper, opCount };

// Lines made of what G-code lines hold, and of what they should not: tabs, NULs, 8-bit bytes.
std::string RandomLine(std::mt19937 &Random) {
  static const std::string Alphabet = std::string("   GgXx53(). \t1-eE") + '\0' + "\xE9\x7F\x01z";
  std::uniform_int_distribution<int> Length(0, 24), Pick(0, static_cast<int>(Alphabet.size()) - 1);
  std::string Line;
  for (int I = Length(Random); I > 0; --I) Line.push_back(Alphabet[Pick(Random)]);
  return Line;
}

TEST(WordCursor, EveryOperationMatchesThePlainReadingOnRandomLines) {
  std::mt19937 Random(20240611);
  std::uniform_int_distribution<int> PickOperation(0, opCount - 1);
  TWordCursor Cursor;
  for (int Round = 0; Round < 20000; ++Round) {
    const std::string Line = RandomLine(Random);
    std::string Naive = Line;
    StartLine(Cursor, Line);
    std::string Trace;
    for (int Step = 0; Step < 40; ++Step) {
      const auto Operation = static_cast<TOperation>(PickOperation(Random));
      Trace += std::to_string(Operation);
      switch (Operation) {
      case opTrim: Naive = NaiveTrim(Naive); Trim(Cursor); break;
      case opAppendBlank: Naive += ' '; AppendBlank(Cursor); break;
      case opDropFirst: Naive = TextAfter(Naive, LeftChars(Naive, 1)); DropFirstChar(Cursor); break;
      case opCutToken: {
        const std::string Expected = FirstToken(Naive, ' ');
        Naive = TextAfter(Naive, " ");
        // The token keeps the file's letter case; upper-cased it is the plain reading's token.
        ASSERT_EQ(NaiveUpper(std::string(CutFirstToken(Cursor))), NaiveUpper(Expected))
            << "line [" << Line << "] ops " << Trace;
        break;
      }
      case opUpper: Naive = NaiveUpper(Naive); UpperCase(Cursor); break;
      case opCount: break;
      }
      ASSERT_EQ(RestText(Cursor), Naive) << "line [" << Line << "] ops " << Trace;
      ASSERT_EQ(IsEmpty(Cursor), Naive.empty());
      ASSERT_EQ(FirstChar(Cursor), Naive.empty() ? -1 : static_cast<unsigned char>(Naive[0]));
      ASSERT_EQ(StartsWith(Cursor, "G53"), LeftChars(Naive, 3) == "G53");
    }
  }
}

// The cases where a cursor is easiest to get wrong, one line each.
TEST(WordCursor, CutsTokensAsFirstTokenAndTextAfterDo) {
  struct TRow {
    std::string Text;     // the real text
    int Blanks;           // blanks appended behind it
    std::string Token;    // FirstToken (text, blank)
    std::string RestAfter; // TextAfter (text, blank)
  };
  const TRow Rows[] = {
      {"X5 Y2", 1, "X5", "Y2 "},
      {"  X5 Y2", 1, "X5", " X5 Y2 "}, // leading blanks: the token behind them, one blank goes
      {"X5", 0, "", "X5"},             // no blank follows: no token, and the text stays
      {"X5", 2, "X5", " "},            // appended blanks end a token like real ones
      {"", 3, "", "  "},
      {"", 0, "", ""},
      {"1\tX5", 1, "1\tX5", ""},        // a tab is no separator
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE("[" + Row.Text + "] + " + std::to_string(Row.Blanks));
    TWordCursor Cursor;
    StartLine(Cursor, Row.Text);
    for (int I = 0; I < Row.Blanks; ++I) AppendBlank(Cursor);
    EXPECT_EQ(std::string(CutFirstToken(Cursor)), Row.Token);
    EXPECT_EQ(RestText(Cursor), Row.RestAfter);
  }
}

TEST(WordCursor, UpperCasesLettersAToZOnlyAndLeavesEightBitBytes) {
  TWordCursor Cursor;
  StartLine(Cursor, "g1 x\xe9y(caf\xe9)");
  UpperCase(Cursor);
  EXPECT_EQ(RestText(Cursor), "G1 X\xe9Y(CAF\xe9)");
}

} // namespace
} // namespace tornaline
