// One fragment with every kind of line the two dialects write differently, converted by a
// whole run in each dialect and compared byte for byte with the expected files beside it.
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
};

TEST(DialectGolden, ExactReadingWritesTheExpectedFileInEachDialect) {
  const std::string Folder = std::string(TORNALINE_FIXTURES) + "/golden/";
  const TGoldenCase Cases[] = {
      {dlLinuxCnc, "every-dialect-line.linuxcnc.nc"},
      {dlGrbl, "every-dialect-line.grbl.nc"},
  };
  for (const TGoldenCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    TScratchFolder Scratch;
    TRunFields Fields{Folder + "every-dialect-line.nc", Scratch.Path("out.nc"), "20", "10", "30", "F100", "M2"};
    Fields.Dialect = Case.Dialect;
    TRecordingWindow Window;
    ProfileRun(Fields, Window);
    EXPECT_TRUE(ReadFile(Fields.OutputPath) == ReadFile(Folder + Case.Expected)) << ReadFile(Fields.OutputPath);
  }
}

} // namespace
