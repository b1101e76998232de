#pragma once
// The fields of a run as the user typed them, and the one reading of them: from the texts to
// the job's values, or the refusal that names the field. The window, the command line and the
// page hand over the same texts and meet the same rule.
#include <optional>
#include <string>

#include "generator/JobSettings.h"
#include "base/ConversionOptions.h"
#include "base/ReadingWarnings.h"

namespace tornaline {

// The ten field texts, as typed, and the choices beside them.
struct TRunFields {
  std::string InputPath;
  std::string OutputPath;
  std::string TotalAngleText; // degrees
  std::string StepAngleText;  // degrees
  std::string ClearanceText;  // Z of the clearance plane, mm
  std::string Header;         // one line near the top of the output
  std::string Footer;         // one line at its end
  TReading Reading = rdExact;
  TDialect Dialect = dlLinuxCnc;
  TRotaryAxis Rotary = {}; // the rotary axis's letter, sense of turning and unwinding
  // Gather the input check's findings while reading (a problem report shows them, and the
  // command line's warnings count them). Off, the reading gathers nothing.
  bool CheckInput = true;
  // The stock, optional: empty texts give none, and the output of today.
  std::string StockDiameterText = {}; // mm; the output's Z 0 is then the rotary axis, the fragment's Y the radius
  std::string RoughingDepthText = {}; // mm a layer, 0 for none; needs a stock
  std::string StepoverText = {};      // mm at the stock surface, in place of the angular step; needs a stock
  // mm: the highest ridge left between passes, in place of the angular step (and of the
  // stepover): the largest step that keeps it, for the tool on the part's largest radius; needs a tool
  std::string ScallopText = {};
  // The cutter, optional: tsNone changes nothing. The angle is the V-bit's (empty: 90 degrees).
  TToolShape ToolShape = tsNone;
  std::string ToolDiameterText = {}; // mm
  std::string ToolAngleText = {};    // degrees
  bool Outline = false;              // the fragment draws the part's outline; needs a tool
  // How the shell names the outline choice, in its own words ("see --outline"), in the finding
  // of how far the tool would cut into the fragment read as an outline.
  std::string OutlineChoice = "see --outline";
  // How the shell asks for a rotary that turns the other way, in its own words ("tick Reversed",
  // "use --reverse-rotary"): the refusal of a total angle of 0 or less names it.
  std::string ReversedChoice = "reverse the rotary";
  // Where the simulated part is written as a binary STL; empty: nowhere.
  std::string StlPath = {};
  // How the shell asks for the other reading, in its own words, in the problem report's hints
  // on the lines the controller refuses.
  TReadingChoice ReadingChoice = {};
};

// The job the fields give: the values, and the first refusal of the fields. Each number field
// must hold a plain decimal number (IsPlainDecimal), below 10 to the 15th; an empty clearance
// field is Z 0, empty stock fields give no stock. Where a field gives no usable number its value
// is that of an empty one (360 and 5 degrees for the angles), so a preview can still draw.
struct TFieldJob {
  TJobSettings Settings;
  std::optional<std::string> Refusal; // in the run's order; the paths are not looked at
};

// Reads the number fields once, checks them with the header and the footer, and fills the
// settings every later step takes.
TFieldJob JobOfFields(const TRunFields &Fields);

// What the stepover makes of the step angle, for the user to see before a run: "stepover
// 2 mm on a 40 mm stock: a step angle of 5.7296 degrees"; nothing without a stepover or
// with stock fields a run refuses.
std::optional<std::string> StepoverNote(const TRunFields &Fields);

} // namespace tornaline
