// Distance and arc-centre modes, M codes and the N, O, P, R, S and T words.
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"

namespace tornaline::test {
namespace {

// The first number of xyz in a mode item is the mode that held before it, so G91 then G90 gives
// 90, then 91. Distance and arc-centre modes are tracked apart: after G91, G91.1 still records
// 90.1. G69 records the distance mode as well.
TEST(ModeWords, KeepTheModeBeforeEachDistanceWord) {
  ExpectRows({
      {"G91\nG90", {"G91 xyz=90,0,0>0,0,0", "G90 xyz=91,0,0>0,0,0"}},
      {"G91.1\nG90.1", {"G91.1 xyz=90.1,0,0>0,0,0", "G90.1 xyz=91.1,0,0>0,0,0"}},
      {"G91 G91.1 G90.1", {"G91 xyz=90,0,0>0,0,0", "G91.1 xyz=90.1,0,0>0,0,0", "G90.1 xyz=91.1,0,0>0,0,0"}},
      // Exact comparison: G90.10 is G90.1, G90.11 and G90.2 are G90.
      {"G91.1 G90.10", {"G91.1 xyz=90.1,0,0>0,0,0", "G90.1 xyz=91.1,0,0>0,0,0"}},
      {"G91 G90.11", {"G91 xyz=90,0,0>0,0,0", "G90.11 xyz=91,0,0>0,0,0"}},
      {"G91\nG90.2", {"G91 xyz=90,0,0>0,0,0", "G90.2 xyz=91,0,0>0,0,0"}},
      {"G91.5", {"G91.5 xyz=90,0,0>0,0,0"}},
      {"G91\nG69", {"G91 xyz=90,0,0>0,0,0", "G69 xyz=91,0,0>0,0,0"}},
      {"G54 X10", {}},
      {"G-1 G100 G150 G80 G53 G5 G99", {}},
  });
  // Only fields that differ from the reader's start state are named, so the empty text after G91
  // G69 means that G69 turned incremental reading off again.
  ExpectStates({
      {"G91", "Incremental=1"},
      {"G91.1", "IncrementalCentres=1"},
      {"G91 G90.1", "Incremental=1"},
      {"G91.1 G90", "IncrementalCentres=1"},
      {"G91 G90.2", ""},
      {"G91.1 G91", "Incremental=1 IncrementalCentres=1"},
      {"G91 G69", ""},
  });
}

// The spindle and coolant codes keep the previous state as the first xyz number, and an item whose
// xyz are all 0 shows none. M5 sets the spindle to 2, so the M4 after it shows 2, while a lone M4
// starts from 0. Coolant starts at 2, which M9 restores.
TEST(ModeWords, RecordKnownMCodesAndReportUnknownOnes) {
  // M2.5 is accepted as M2 but its item keeps 2.5; M6 gives neither an item nor a problem.
  ExpectRows({
      {"M6", {}},
      {"M10 M11", {}, {etUnknownMCode, etUnknownMCode}},
      {"M-3", {}, {etUnknownMCode}},
      {"M2.5", {"M2.5"}},
      {"M03", {"M3"}},
      {"M0 M1 M2 M30 M47 M48 M49 M60", {"M0", "M1", "M2", "M30", "M47", "M48", "M49", "M60"}},
      {"M4", {"M4"}},
      {"M3\nM5\nM4", {"M3", "M5", "M4 xyz=2,0,0>0,0,0"}},
      {"M8", {"M8 xyz=2,0,0>0,0,0"}},
      {"M7\nM9\nM8", {"M7 xyz=2,0,0>0,0,0", "M9", "M8 xyz=2,0,0>0,0,0"}},
      {"M29 M31 M46 M50 M59 M61", {}, {etUnknownMCode, etUnknownMCode, etUnknownMCode, etUnknownMCode, etUnknownMCode, etUnknownMCode}},
  });
  ExpectStates({
      {"M4", "SpindleState=1"},
      {"M5 M3", ""},
      {"M8", "CoolantState=1"},
      {"M7", "CoolantState=0"},
      {"M30 M2 M6", ""},
  });
}

// R, S and T items carry the value they replace, with the speed starting at 1000. A tool number is
// cut towards zero before it is stored: T-2.7 leaves -2 for the next T.
TEST(ModeWords, RecordLineNumbersAndTheLastRSAndTValues) {
  ExpectRows({
      {"N10", {"N10"}},
      {"O100", {}},
      {"P7", {"P7"}},
      {"R5\nR6", {"R5", "R6 xyz=5,0,0>0,0,0"}},
      {"S", {"S0 xyz=1000,0,0>0,0,0"}},
      {"S12000\nS8000", {"S12000 xyz=1000,0,0>0,0,0", "S8000 xyz=12000,0,0>0,0,0"}},
      {"T2.7\nT5", {"T2.7", "T5 xyz=2,0,0>0,0,0"}},
      {"T-2.7 T1", {"T-2.7", "T1 xyz=-2,0,0>0,0,0"}},
      {"G20\nP2 R3 S4 T5", {"P2", "R3", "S4 xyz=1000,0,0>0,0,0", "T5"}}, // never scaled
  });
  // 4294967298 is 2^32 + 2, and the low 32 bits that are kept make it tool 2.
  ExpectStates({
      {"R5", "ModalR=5"},
      {"S", "SpindleSpeed=0"},
      {"T2.7", "ToolNumber=2"},
      {"T4294967298", "ToolNumber=2"},
      {"N5 O7 P9", ""},
  });
}

} // namespace
} // namespace tornaline::test
