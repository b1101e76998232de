// One fragment with every kind of line the dialects write differently, converted by a whole run
// in each dialect and rotary choice and compared byte for byte with the expected files beside it.
#include <gtest/gtest.h>

#include <string>

#include "run/ConversionRun.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

struct TGoldenCase {
  TDialect Dialect;
  const char *Expected;
  TRotaryAxis Rotary = {};
};

TEST(DialectGolden, ExactReadingWritesTheExpectedFileInEachDialect) {
  const std::string Folder = std::string(TORNALINE_FIXTURES) + "/golden/";
  const TGoldenCase Cases[] = {
      {dlLinuxCnc, "every-dialect-line.linuxcnc.nc"},
      {dlGrbl, "every-dialect-line.grbl.nc"},
      {dlGrblY, "every-dialect-line.grbl-y.nc"},
      {dlLinuxCnc, "every-dialect-line.linuxcnc-b-reversed-unwind.nc", {rlB, true, true}},
      {dlGrbl, "every-dialect-line.grbl-unwind.nc", {rlA, false, true}},
  };
  for (const TGoldenCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    TScratchFolder Scratch;
    TRunFields Fields{Folder + "every-dialect-line.nc", Scratch.Path("out.nc"), "20", "10", "30", "F100", "M2"};
    Fields.Dialect = Case.Dialect;
    Fields.Rotary = Case.Rotary;
    TRecordingWindow Window;
    ProfileRun(Fields, Window);
    EXPECT_TRUE(ReadFile(Fields.OutputPath) == ReadFile(Folder + Case.Expected)) << ReadFile(Fields.OutputPath);
  }
}

} // namespace
