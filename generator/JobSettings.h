#pragma once
// The settings of one job, as the fields give them: what the writer of the output program and
// the job summary both work from.
#include <string>

#include "generator/RoughingLayer.h"
#include "base/ConversionOptions.h"

namespace tornaline {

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
};

} // namespace tornaline
