#pragma once
// The choices beside the field texts: how the input is read, which controllers the output is
// written for, and how the rotary axis is written. The defaults keep the exact reading and the
// LinuxCNC/Mach output with the rotary as A.
#include <cstdint>

namespace tornaline {

enum TReading : std::uint8_t {
  rdExact, // the narrow dialect, word cutting and all
  rdCam,   // as controllers read CAM output: modal moves, R arcs, relative I J, ";" comments
};

enum TDialect : std::uint8_t {
  dlLinuxCnc, // absolute arc centres (G90.1), G64, offsets written back (scaling is in the coordinates)
  dlGrbl,     // grblHAL, FluidNC and other grbl controllers: relative arc centres (G91.1)
  dlGrblY,    // stock grbl 1.1, which has no rotary axis: the rotary wired to the Y port, turned by Y words
};

// The grbl controllers, stock grbl 1.1 among them, share what they are not given and how they
// take arc centres.
inline bool IsGrbl(TDialect Dialect) { return Dialect != dlLinuxCnc; }

enum TRotaryLetter : std::uint8_t {
  rlA, // the rotary axis is A
  rlB, // the rotary axis is B (LinuxCNC and the grbl family; grbl 1.1 turns it by Y words)
};

struct TRotaryAxis {
  TRotaryLetter Letter = rlA;
  bool Reversed = false; // a rotary that turns the other way: every angle written negated
  bool Unwind = false;   // back to angle 0 at the clearance plane before the footer
};

} // namespace tornaline
