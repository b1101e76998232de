/*
 * Pins the exact text made from a list of recorded problems: a heading in the singular for one
 * entry and in the plural for more, then a tab-indented line for each entry, every line ending in
 * a newline.
 */
#include <gtest/gtest.h>

#include "base/ProblemReport.h"

using namespace tornaline;

namespace {

struct TReportCase {
  TProblemList Problems;
  const char *Expected;
};

// Repeats are neither merged nor sorted: two A axis entries give two equal lines and already call
// for the plural heading. The cast value 11 must still yield a line, the internal-error one.
TEST(ProblemReportText, OneLinePerEntryInRecordedOrder) {
  const TReportCase Cases[] = {
      {{etXZPlane}, "The following Error was encountered:\n\tG18: XZ Plane definition found.\n"},
      {{etAAxis, etAAxis},
       "The following Errors were encountered:\n\tThe input file contains A Axis Instructions.\n"
       "\tThe input file contains A Axis Instructions.\n"},
      {{etYZPlane, etUnknownMCode},
       "The following Errors were encountered:\n\tG19: YZ Plane definition encountered.\n"
       "\tUnknown M Code Encountered.\n"},
      {{etNoMovement},
       "The following Error was encountered:\n\tThe input file contains no movement codes (G0, G1, G2 or G3).\n"},
      {{etZeroArc, etUnknownPlane, etUnknownGCode, etBAxis, etCAxis, etRotation},
       "The following Errors were encountered:\n\tZero size arc met.\n"
       "\tUnknown Working Plane definition specified. Possible program internal error.\n"
       "\tUnknown G Code Encountered.\n\tThe input file contains B Axis Instructions.\n"
       "\tThe input file contains C Axis Instructions.\n\tThe input file contains Co-Ordinate rotations.\n"},
      {{static_cast<TErrorType>(11)}, "The following Error was encountered:\n\tProgram internal error.\n"},
  };
  for (const auto &C : Cases) EXPECT_EQ(ProblemReportText(C.Problems), C.Expected);
}

// The check is made while compiling, so a wider enum breaks the build instead of failing a run.
TEST(TErrorType, IsStoredInOneByte) { static_assert(sizeof(TErrorType) == 1); }

} // namespace
