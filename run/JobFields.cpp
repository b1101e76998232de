#include "run/JobFields.h"

#include <cmath>
#include <numbers>

#include "generator/HeaderFeed.h"
#include "shape/PassAngles.h"
#include "generator/PassCheck.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// How a refusal names a number field, and a number it would take.
struct TNumberField {
  const char *Name;
  const char *Example;
};
const TNumberField TotalAngleField = {"angle to be profiled", "360"};
const TNumberField StepAngleField = {"angular step", "2.5"};
const TNumberField ClearanceField = {"Z of the clearance plane", "10"};
const TNumberField StockDiameterField = {"stock diameter", "40"};
const TNumberField RoughingDepthField = {"roughing depth", "1.5"};
const TNumberField StepoverField = {"stepover", "2"};
const TNumberField ScallopField = {"scallop height", "0.05"};
const TNumberField ToolDiameterField = {"tool diameter", "6"};
const TNumberField ToolAngleField = {"V-bit angle", "90"};

// One number field as read: empty, a number, or refused with the field's name and its text.
struct TFieldNumber {
  bool Empty = true;
  double Value = 0.0; // when neither empty nor refused
  std::optional<std::string> Refusal;
  bool Usable() const { return !Empty && !Refusal; }
};

TFieldNumber ReadNumberField(const std::string &Text, const TNumberField &Field) {
  TFieldNumber Number;
  if (Text.empty()) return Number;
  Number.Empty = false;
  // "2,5" read leniently is 25, "36O" is 36 and "20 mm" is 20: a field holds a number or nothing.
  if (!IsPlainDecimal(Text)) {
    Number.Refusal = "The " + std::string(Field.Name) + " must be a number such as " + Field.Example + ",\nnot \"" +
                     Text + "\"\n\nConversion Aborted.";
    return Number;
  }
  // G code has no number of 10 to the 15th or more but in the exponent form, which controllers
  // refuse ("1E15"); a plain decimal beyond a double does not read at all.
  if (!TryReadNumber(Text, Number.Value) || !IsFixedForm(Number.Value)) {
    Number.Refusal = "The " + std::string(Field.Name) + " is too large to be written in G code:\n\"" + Text +
                     "\"\n\nConversion Aborted.";
    return Number;
  }
  return Number;
}

// Every number field of a run, read once.
struct TFieldNumbers {
  TFieldNumber Total, Step, Clearance, Diameter, Depth, Stepover, ToolDiameter, ToolAngle, Scallop;
};

TFieldNumbers ReadNumbers(const TRunFields &Fields) {
  return {ReadNumberField(Fields.TotalAngleText, TotalAngleField),
          ReadNumberField(Fields.StepAngleText, StepAngleField),
          ReadNumberField(Fields.ClearanceText, ClearanceField),
          ReadNumberField(Fields.StockDiameterText, StockDiameterField),
          ReadNumberField(Fields.RoughingDepthText, RoughingDepthField),
          ReadNumberField(Fields.StepoverText, StepoverField),
          ReadNumberField(Fields.ToolDiameterText, ToolDiameterField),
          ReadNumberField(Fields.ToolAngleText, ToolAngleField),
          ReadNumberField(Fields.ScallopText, ScallopField)};
}

std::optional<std::string> StockRefusal(const TFieldNumbers &Numbers) {
  const TFieldNumber &Diameter = Numbers.Diameter, &Depth = Numbers.Depth, &Stepover = Numbers.Stepover;
  if (Diameter.Refusal) return Diameter.Refusal;
  if (!Diameter.Empty && !(Diameter.Value > 0.0))
    return "Please enter a value above 0 for\nthe stock diameter (mm)\n\nConversion Aborted.";
  if (!Depth.Empty) {
    if (Depth.Refusal) return Depth.Refusal;
    if (!(Depth.Value >= 0.0))
      return "Please enter a value of 0 or more for\nthe roughing depth of a layer (mm)\n\nConversion Aborted.";
    if (Diameter.Empty && Depth.Value > 0.0) return "Roughing layers need a stock diameter\n\nConversion Aborted.";
  }
  if (!Stepover.Empty) {
    if (Stepover.Refusal) return Stepover.Refusal;
    if (!(Stepover.Value > 0.0))
      return "Please enter a value above 0 for\nthe stepover at the stock surface (mm)\n\nConversion Aborted.";
    if (Diameter.Empty) return "A stepover needs a stock diameter\n\nConversion Aborted.";
  }
  return std::nullopt;
}

// The tool's fields: a diameter above 0 for any tool, an angle above 0 and below 180 for a
// V-bit; the outline reading needs a tool.
std::optional<std::string> ToolRefusal(const TRunFields &Fields, const TFieldNumbers &Numbers) {
  if (Fields.ToolShape != tsNone) {
    const TFieldNumber &Diameter = Numbers.ToolDiameter;
    if (Diameter.Refusal) return Diameter.Refusal;
    if (Diameter.Empty || !(Diameter.Value > 0.0))
      return "Please enter a value above 0 for\nthe tool diameter (mm)\n\nConversion Aborted.";
    if (Fields.ToolShape == tsVee) {
      const TFieldNumber &Angle = Numbers.ToolAngle;
      if (Angle.Refusal) return Angle.Refusal;
      if (!Angle.Empty && !(Angle.Value > 0.0 && Angle.Value < 180.0))
        return "Please enter a value above 0 and below 180 for\nthe V-bit angle (degrees)\n\nConversion Aborted.";
    }
  }
  if (Fields.Outline && Fields.ToolShape == tsNone)
    return "The fragment read as the part's outline needs a tool:\nchoose the tool shape and the tool diameter\n\n"
           "Conversion Aborted.";
  return std::nullopt;
}

// The scallop height: above 0, with a tool to leave it, and not with a stepover, which sets
// the step too.
std::optional<std::string> ScallopRefusal(const TRunFields &Fields, const TFieldNumbers &Numbers) {
  const TFieldNumber &Scallop = Numbers.Scallop;
  if (Scallop.Empty) return std::nullopt;
  if (Scallop.Refusal) return Scallop.Refusal;
  if (!(Scallop.Value > 0.0)) return "Please enter a value above 0 for\nthe scallop height (mm)\n\nConversion Aborted.";
  if (Fields.ToolShape == tsNone)
    return "A scallop height needs a tool:\nchoose the tool shape and the tool diameter\n\nConversion Aborted.";
  if (!Numbers.Stepover.Empty)
    return "The stepover and the scallop height both set the step:\nplease give only one of them\n\n"
           "Conversion Aborted.";
  return std::nullopt;
}

TJobSettings SettingsOf(const TRunFields &Fields, const TFieldNumbers &Numbers) {
  TJobSettings Settings;
  Settings.TotalAngle = Numbers.Total.Usable() ? Numbers.Total.Value : 360.0;
  Settings.ZAxisClearance = Numbers.Clearance.Usable() ? Numbers.Clearance.Value : 0.0;
  Settings.Header = Fields.Header;
  Settings.Footer = Fields.Footer;
  Settings.Dialect = Fields.Dialect;
  Settings.Rotary = Fields.Rotary;
  if (Numbers.Diameter.Usable() && Numbers.Diameter.Value > 0.0) {
    Settings.Stock.Diameter = Numbers.Diameter.Value;
    if (Numbers.Depth.Usable() && Numbers.Depth.Value > 0.0) Settings.Stock.LayerDepth = Numbers.Depth.Value;
    if (Numbers.Stepover.Usable()) Settings.Stepover = std::fmax(Numbers.Stepover.Value, 0.0);
  }
  // The stepover at the stock surface stands in for the angular step: 360 * s / (pi * D).
  if (Settings.Stepover > 0.0)
    Settings.StepAngle = 360.0 * Settings.Stepover / (std::numbers::pi * Settings.Stock.Diameter);
  else
    Settings.StepAngle = Numbers.Step.Usable() ? Numbers.Step.Value : 5.0;
  if (Fields.ToolShape != tsNone && Numbers.ToolDiameter.Usable() && Numbers.ToolDiameter.Value > 0.0) {
    Settings.Tool.Shape = Fields.ToolShape;
    Settings.Tool.Diameter = Numbers.ToolDiameter.Value;
    if (Numbers.ToolAngle.Usable() && Numbers.ToolAngle.Value > 0.0 && Numbers.ToolAngle.Value < 180.0)
      Settings.Tool.Angle = Numbers.ToolAngle.Value;
  }
  Settings.Outline = Fields.Outline && Settings.Tool.Shape != tsNone;
  // The scallop height stands in for both: the step it asks for is known once the part is read.
  if (Numbers.Scallop.Usable() && Numbers.Scallop.Value > 0.0 && Settings.Tool.Shape != tsNone) {
    Settings.Scallop = Numbers.Scallop.Value;
    Settings.Stepover = 0.0;
    Settings.StepAngle = 5.0;
  }
  return Settings;
}

// The checks in the order a run makes them; the texts of the empty fields come first for each.
std::optional<std::string> FieldRefusal(const TRunFields &Fields, const TFieldNumbers &Numbers,
                                        const TJobSettings &Settings) {
  if (Numbers.Total.Empty) return "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.";
  if (Numbers.Total.Refusal) return Numbers.Total.Refusal;
  // The angle grows from 0 by the step until it reaches the total: below 0 it never would, and
  // at 0 no pass is written. A rotary that turns the other way is the shell's choice.
  if (!(Numbers.Total.Value > 0.0))
    return "The angle to be profiled must be above 0\n(" + Fields.ReversedChoice +
           " to turn the other way)\n\nConversion Aborted.";
  if (auto Refusal = StockRefusal(Numbers)) return Refusal;
  if (auto Refusal = ToolRefusal(Fields, Numbers)) return Refusal;
  if (auto Refusal = ScallopRefusal(Fields, Numbers)) return Refusal;
  // The part is simulated with a tool: a tip of no shape cuts lines, not a surface.
  if (!Fields.StlPath.empty() && Fields.ToolShape == tsNone)
    return "An STL of the simulated part needs a tool:\nchoose the tool shape and the tool diameter\n\n"
           "Conversion Aborted.";
  // The stepover or the scallop height stands in for the angular step: its field is then not used.
  if (Numbers.Stepover.Empty && Numbers.Scallop.Empty) {
    if (Numbers.Step.Empty || (!Numbers.Step.Refusal && Numbers.Step.Value == 0.0))
      return "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.";
    if (Numbers.Step.Refusal) return Numbers.Step.Refusal;
  }
  if (Numbers.Clearance.Refusal) return Numbers.Clearance.Refusal;
  // A step below 0 never brings the angle to the total, and a tiny one writes passes for ever.
  if (Settings.StepAngle < 0.0)
    return "The angular step must be positive\nwhen the angle to be profiled is positive\n\nConversion Aborted.";
  if (CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses) > MaxPasses)
    return "The angular step is too small: it gives\nmore than a million passes\n\nConversion Aborted.";
  // The A axis turns on the clearance plane: inside the stock it turns the stock into the tool.
  const TStock &Stock = Settings.Stock;
  if (Stock.Given() && !(WrittenValue(Settings.ZAxisClearance) > WrittenValue(Stock.Radius())))
    return "The clearance plane (Z " + FixedText(4, Settings.ZAxisClearance) + ") is not above the stock\n(radius " +
           FixedText(4, Stock.Radius()) + "): the A axis would turn inside it\n\nConversion Aborted.";
  // Each becomes one output line: a line break in it would slip in lines no check has seen.
  const auto HasBreak = [](const std::string &Line) { return Line.find_first_of("\r\n") != std::string::npos; };
  if (HasBreak(Fields.Header) || HasBreak(Fields.Footer))
    return "The G code header and the footer must each be one line\n\nConversion Aborted.";
  // The header runs before the tool rises to the clearance plane: a Y word there would turn
  // the rotary wired to the Y port wherever the tool stands.
  if (Fields.Dialect == dlGrblY && HeaderWord(Fields.Header, 'Y'))
    return "With the rotary on the Y port, the Y word of the G code header\nwould turn the rotary before the "
           "tool rises to the clearance plane\n\nConversion Aborted.";
  return std::nullopt;
}

} // namespace

static_assert(MaxPasses == 1000000, "the refusal says a million");

TFieldJob JobOfFields(const TRunFields &Fields) {
  const TFieldNumbers Numbers = ReadNumbers(Fields);
  TFieldJob Job;
  Job.Settings = SettingsOf(Fields, Numbers);
  Job.Refusal = FieldRefusal(Fields, Numbers, Job.Settings);
  return Job;
}

std::optional<std::string> StepoverNote(const TRunFields &Fields) {
  const TFieldNumbers Numbers = ReadNumbers(Fields);
  if (Numbers.Stepover.Empty || StockRefusal(Numbers)) return std::nullopt;
  const TJobSettings Settings = SettingsOf(Fields, Numbers);
  return "stepover " + FixedText(4, Settings.Stepover) + " mm on a " + FixedText(4, Settings.Stock.Diameter) +
         " mm stock: a step angle of " + FixedText(4, Settings.StepAngle) + " degrees";
}

} // namespace tornaline
