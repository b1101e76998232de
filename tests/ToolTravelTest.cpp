// Following the written lines: the numbers of a line read as a controller reads them, the
// four-decimal texts the passes write by their digits, every other text as strtod would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "generator/ToolTravel.h"

using namespace tornaline;

namespace {

// Where "G1 X<Text>" takes the tool: the X word's value.
double ReadX(const std::string &Text) {
  TToolState Tool;
  FollowLines("G1 X" + Text + " Z1.0000", 1000.0, Tool);
  return Tool.X;
}

TEST(ToolTravel, NumbersReadAsTheirTextSays) {
  const char *Texts[] = {
      "0.0000", "12.3400", "-12.3400", "0.0001", "-0.0001", "99999999999.9999", "-99999999999.9999",
      "0.1000", "1234.5678", "8.2345", "3.3333", "0.3000", "1e3", "1E15", // the fast path's range and beyond it
      "999999999999.9999", "123456789012345.0000", // more whole digits than it takes
      "1.00005", "2.5", "7", "-7", ".5000", "5.", "1.2345e2", "-0.0000",
  };
  for (const char *Text : Texts) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(ReadX(Text), std::strtod(Text, nullptr));
  }
  // Every ten-thousandth of a stretch where rounding could go either way.
  for (int N = 0; N < 20000; ++N) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%d.%04d", 4503 + N / 10000, N % 10000);
    ASSERT_EQ(ReadX(Text), std::strtod(Text, nullptr)) << Text;
  }
}

} // namespace
