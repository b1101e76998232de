#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/InputLines.h"
#include "base/RunError.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

std::vector<std::string> Split(const std::string &Text) {
  TInputLines Lines;
  Lines.SetText(Text);
  std::vector<std::string> Result;
  for (std::size_t I = 0; I < Lines.Count(); ++I) Result.emplace_back(Lines[I]);
  return Result;
}

struct TSplitCase {
  std::string Text;
  std::vector<std::string> Expected;
};

TEST(InputLines, SplitsAtEveryKindOfLineBreak) {
  const TSplitCase Cases[] = {
      {"", {}},
      {"G1", {"G1"}},                              // a last line without a break counts
      {"G1\r\n", {"G1"}},                          // a final break adds no empty line
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},                  // two lone CRs: an empty line between
      {"a\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {std::string("G1 X1\nG1\0 X2\nG1 X3", 17), {"G1 X1", "G1"}}, // a NUL ends the text
      {"\xB0\xE9\n", {"\xB0\xE9"}},                // 8-bit bytes are kept
      {"a\r", {"a"}},                              // a lone CR at the very end
      {"\r", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},                // a lone CR, then a CR LF
      {"\xEF\xBB\xBFG20\nG0", {"G20", "G0"}},       // a UTF-8 byte-order mark is no text
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFG20", {"\xEF\xBB\xBFG20"}}, // only one, only at the very start
      {"G0\n\xEF\xBB\xBFG20", {"G0", "\xEF\xBB\xBFG20"}},
      {"\xEF\xBBG20", {"\xEF\xBBG20"}},
  };
  for (const auto &C : Cases) EXPECT_EQ(Split(C.Text), C.Expected);
}

// The plain reading of the line rules, byte by byte, to hold the fast splitting against.
std::vector<std::string> SplitByteByByte(const std::string &Text) {
  std::vector<std::string> Lines;
  std::string Line;
  bool Open = false;
  for (std::size_t I = 0; I < Text.size() && Text[I] != '\0'; ++I) {
    if (Text[I] == '\r' || Text[I] == '\n') {
      Lines.push_back(Line);
      Line.clear();
      Open = false;
      if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    } else {
      Line.push_back(Text[I]);
      Open = true;
    }
  }
  if (Open) Lines.push_back(Line);
  return Lines;
}

TEST(InputLines, SplitsAnyMixOfBreaksAsTheRulesSay) {
  std::mt19937 Random(20261215);
  // Bytes next to the breaks' codes too (0x8A and 0x8D differ from LF and CR in the top bit only).
  const char Bytes[] = {'a', ' ', '\r', '\n', '\r', '\n', 'X', '\x8a', '\x8d', '\x0b', '\x0c', '\xff'};
  for (int Round = 0; Round < 20000; ++Round) {
    std::string Text(Random() % 70, ' ');
    for (char &C : Text) C = Bytes[Random() % sizeof Bytes];
    ASSERT_EQ(Split(Text), SplitByteByByte(Text)) << "text of " << Text.size() << " bytes, round " << Round;
  }
  // Longer texts with few breaks: lines that span several blocks of bytes, breaks at a block's
  // first and last byte, a CR LF split between two blocks.
  for (int Round = 0; Round < 5000; ++Round) {
    std::string Text(Random() % 300, 'a');
    for (int Break = 0, Breaks = static_cast<int>(Random() % 6); Break < Breaks && !Text.empty(); ++Break)
      Text[Random() % Text.size()] = Bytes[2 + Random() % 4];
    ASSERT_EQ(Split(Text), SplitByteByByte(Text)) << "text of " << Text.size() << " bytes, round " << Round;
  }
}

TEST(InputLines, LoadReadsTheWholeFile) {
  test::TScratchFolder Folder;
  std::string Big;
  for (int I = 0; I < 100000; ++I) Big += "G1 X" + std::to_string(I) + "\r\n";
  test::WriteFile(Folder.Path("big.nc"), Big);
  TInputLines Lines;
  LoadLines(Folder.Path("big.nc"), Lines);
  ASSERT_EQ(Lines.Count(), 100000u);
  EXPECT_EQ(Lines[99999], "G1 X99999");
}

TEST(InputLines, UnreadablePathsRaiseCannotOpen) {
  test::TScratchFolder Folder;
  for (const std::string &Path : {Folder.Path("missing.nc"), Folder.Root()}) {
    TInputLines Lines;
    try {
      LoadLines(Path, Lines);
      FAIL() << "no error for " << Path;
    } catch (const TRunError &Error) {
      EXPECT_EQ(std::string(Error.what()), "Cannot open file " + Path);
    }
  }
}

} // namespace
