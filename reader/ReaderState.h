#pragma once
// The modal variables of the input program, carried from one line to the next. Every
// position and feed is already in millimetres.
#include <cstdint>

namespace tornaline {

// The modal states a setting item keeps as a number in StartX (and, for the path mode, EndX):
// the value is the code's place in its group.
enum TPathMode : std::uint8_t {
  pmExactStop,  // G61
  pmContinuous, // G64
};

enum TSpindleState : std::uint8_t {
  ssClockwise,        // M3
  ssCounterClockwise, // M4
  ssStopped,          // M5
};

enum TCoolantState : std::uint8_t {
  csMist,  // M7
  csFlood, // M8
  csOff,   // M9
};

struct TReaderState {
  double CurrentX = 999.0;  // X after the last motion; 999, not 0, until a move says otherwise
  double CurrentY = 0.0;
  double CurrentZ = 0.0;
  double CurrentA = 999.0;
  double CurrentB = 999.0;
  double CurrentC = 999.0;
  bool FirstMove = true;     // no G0 or G1 has yet moved in X or Y
  bool PositionKnown = false; // a motion has given X or Y absolutely, or the CAM reading has
                              // set an incremental fragment's start at X 0, Y 0
  double ModalFeed = 100.0;  // feed of G1, G2, G3, mm/min
  double MaxFeed = 2300.0;   // highest feed met so far; the feed of G0
  bool Inches = false;       // G20, G70 (true) / G21, G71
  bool Incremental = false;  // G91 (true) / G90, G69
  bool IncrementalCentres = false; // G91.1 (true) / G90.1
  TPathMode PathMode = pmContinuous;
  TSpindleState SpindleState = ssClockwise;
  TCoolantState CoolantState = csOff;
  double SpindleSpeed = 1000.0;  // last S
  double ModalR = 0.0;           // last R
  std::int32_t ToolNumber = 0;   // last T, truncated

  // Coordinate transforms: recorded, never applied to a motion here (the output carries the
  // offsets in G52 lines or its coordinates, and the scaling in its coordinates).
  double ScaleA = 1.0; // G50 / G51
  double ScaleB = 1.0;
  double ScaleC = 1.0;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  double ScaleZ = 1.0;
  double OffsetA = 0.0; // G52 and G92 share these
  double OffsetB = 0.0;
  double OffsetC = 0.0;
  double OffsetX = 0.0;
  double OffsetY = 0.0;
  double OffsetZ = 0.0;

  // The unit scale: 25.4 while the input is in inches.
  double UnitScale() const { return Inches ? 25.4 : 1.0; }
};

} // namespace tornaline
