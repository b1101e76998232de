#pragma once
// The values a job is written with, as the run reads them from the fields: the angles, the
// clearance plane, the user's two lines, the controller, the rotary axis and the stock.
#include <string>

#include "base/ConversionOptions.h"
#include "shape/Tool.h"

namespace tornaline {

// The stock as the user gives it; a diameter of 0 is no stock, and nothing here applies.
struct TStock {
  double Diameter = 0.0;   // mm
  double LayerDepth = 0.0; // mm; 0: no roughing layers
  bool Given() const { return Diameter > 0.0; }
  double Radius() const { return Diameter / 2.0; }
};

struct TJobSettings {
  double TotalAngle = 360.0;
  double StepAngle = 5.0;
  double ZAxisClearance = 10.0;
  std::string Header;
  std::string Footer = "M2";
  TDialect Dialect = dlLinuxCnc; // the controllers the output is written for
  TRotaryAxis Rotary = {};       // how the rotary axis is written
  TStock Stock = {};             // none unless given: no roughing layers
  double Stepover = 0.0;         // mm at the stock surface, when it gave the step angle
  double Scallop = 0.0;          // mm, when it gives the step angle (worked out once the part is read)
  TTool Tool = {};               // the cutter; tsNone: the fragment is the tip's path
  bool Outline = false;          // the fragment draws the part's outline: the tip path is cut instead
};

} // namespace tornaline
