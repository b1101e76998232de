// Scaling and offset records, G59 and G68: kept or reported, never applied.
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"

namespace tornaline::test {
namespace {

const std::string Ones = "abc=1,1,1>1,1,1";

TEST(TransformWords, RecordScalesAndOffsetsBeforeAndAfter) {
  ExpectRows({
      {"G51 X2 Y3", {"G51 " + Ones + " xyz=1,1,1>2,3,1"}},
      {"G51", {"G51 " + Ones + " xyz=1,1,1>1,1,1"}},
      {"G51 X", {"G51 " + Ones + " xyz=1,1,1>0,1,1"}},
      {"G51 A2 B3 C4 Z5 X6 X7", {"G51 abc=1,1,1>2,3,4 xyz=1,1,1>7,1,5"}},
      {"G51 X2 Y3\nG50", {"G51 " + Ones + " xyz=1,1,1>2,3,1", "G50 " + Ones + " xyz=2,3,1>1,1,1"}},
      {"G51 X2  Y3", {"G51 " + Ones + " xyz=1,1,1>2,1,1"}}, // no trimming: two blanks end the words
      {"G51 P2", {"G51 " + Ones + " xyz=1,1,1>1,1,1", "P2"}},
      {"G20\nG51 X2", {"G51 " + Ones + " xyz=1,1,1>2,1,1"}},
      {"G52 X10\nG92 Y5", {"G52 xyz=0,0,0>10,0,0", "G92 xyz=10,0,0>10,5,0"}},
      {"G20\nG92 X1", {"G92 xyz=0,0,0>1,0,0"}},
      {"G92 A1 B2 C3", {"G92 abc=0,0,0>1,2,3"}},
      {"G52 X1\nG92.1", {"G52 xyz=0,0,0>1,0,0", "G92.1 xyz=1,0,0>1,0,0"}},
      {"G52 X1\nG52 X0", {"G52 xyz=0,0,0>1,0,0", "G52 xyz=1,0,0>0,0,0"}},
      {"G59 P2 X5", {}},
      {"G59 P2 G1 X5", {"G1 abc=999,999,999>999,999,999 xyz=5,0,0>5,0,0 feed=100>100"}},
      {"G54 P2", {"P2"}}, // G54 is unknown: its P is a group of its own
      {"G68 A0 B0 R45", {}, {etRotation}},
      {"G68\nG68 I1", {}, {etRotation, etRotation}},
      {"G68 R45  R30", {"R30"}, {etRotation}},
      {"G68 X1 R2", {"R2"}, {etRotation}}, // X ends G68's words
      {"G68 R45\nG69", {"G69 xyz=90,0,0>0,0,0"}, {etRotation}},
  });
  ExpectStates({
      {"G51 X2 Y3", "ScaleX=2 ScaleY=3"},
      {"G51 X2 Y3\nG50", ""},
      {"G52 X10\nG92 Y5", "OffsetX=10 OffsetY=5"},
      {"G92 A1 B2 C3 Z4", "OffsetA=1 OffsetB=2 OffsetC=3 OffsetZ=4"},
      {"G68 A1\nG59 P1", ""},
  });
}

} // namespace
} // namespace tornaline::test
