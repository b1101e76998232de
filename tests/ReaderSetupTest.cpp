// Dwell, planes, units, compensation and path mode.
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"

namespace tornaline::test {
namespace {

TEST(SetupWords, RecordDwellsPlanesUnitsCompensationAndPathMode) {
  ExpectRows({
      {"G4", {"G4"}},
      {"G4 P0.5", {"G4 xyz=0.5,0,0>0,0,0"}},
      {"G4 P1  P2", {"G4 xyz=2,0,0>0,0,0"}}, // trimmed after each P: the last P counts
      {"G4 X2", {"G4"}},
      {"G4 P", {"G4"}},
      {"G20\nG4 P2", {"G4 xyz=2,0,0>0,0,0"}}, // a dwell is never scaled
      {"P3", {"P3"}},                          // a P without G4 is no dwell
      {"G17", {"G17"}},
      {"G17.5", {"G17.5"}},
      {"G18\nG18", {}, {etXZPlane, etXZPlane}},
      {"G19 G17", {"G17"}, {etYZPlane}},
      {"G20", {}},
      {"G20\nG21", {"G21"}},
      {"G70 G71", {"G71"}},
      {"G40\nG49", {"G40", "G49"}},
      {"G41 D1 X5", {}},
      {"G42 P1 D2 G1 X5", {"G1 abc=999,999,999>999,999,999 xyz=5,0,0>5,0,0 feed=100>100"}},
      {"G41 D1  P2", {"P2"}}, // no trimming: two blanks end the skipped words
      {"G43 H1  H2", {}},
      {"G44 Hx M3", {"M3"}},
      {"G61\nG64", {"G61 xyz=1,0,0>0,0,0", "G64 xyz=0,0,0>1,0,0"}},
      {"G64 R5", {"G64 xyz=1,0,0>1,0,0", "R5"}},
      {"G61.3 G61", {"G61.3 xyz=1,0,0>0,0,0", "G61"}},
  });
  ExpectStates({
      {"G20", "Inches=1"},
      {"G70\nG21", ""},
      {"G71 G70", "Inches=1"},
      {"G61", "PathMode=0"},
      {"G61 G64", ""},
      {"G18 G19 G41 D1 G43 H1 G4 P9", ""},
  });
}

} // namespace
} // namespace tornaline::test
