#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/InputLines.h"
#include "run/RunError.h"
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
  };
  for (const auto &C : Cases) EXPECT_EQ(Split(C.Text), C.Expected);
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
