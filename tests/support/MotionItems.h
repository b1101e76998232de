#pragma once
// Parsed motions written by hand, for the tests of the geometry drawn and cut from them.
#include "reader/GCodeDefinition.h"

namespace tornaline::test {

// A G<Number> motion from (StartX, StartY) to (EndX, EndY); arcs about (CentreX, CentreY).
inline TGCodeDefinition Motion(double Number, double StartX, double StartY, double EndX, double EndY,
                               double CentreX = 0, double CentreY = 0) {
  TGCodeDefinition Item;
  Item.Text = "G";
  Item.Number = Number;
  Item.StartX = StartX;
  Item.StartY = StartY;
  Item.EndX = EndX;
  Item.EndY = EndY;
  Item.CentreX = CentreX;
  Item.CentreY = CentreY;
  return Item;
}

} // namespace tornaline::test
