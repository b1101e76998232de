#pragma once
// The two choices beside the seven fields: how the input is read, and which controllers the
// output is written for. The defaults keep the exact reading and the LinuxCNC/Mach output.
#include <cstdint>

namespace tornaline {

enum TReading : std::uint8_t {
  rdExact, // the narrow dialect, word cutting and all
  rdCam,   // as controllers read CAM output: modal moves, R arcs, relative I J, ";" comments
};

enum TDialect : std::uint8_t {
  dlLinuxCnc, // absolute arc centres (G90.1), G64, scaling and offsets written back
  dlGrbl,     // grblHAL, FluidNC and other grbl controllers: relative arc centres (G91.1)
};

} // namespace tornaline
