#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "generator/JobSummary.h"
#include "shape/PassAngles.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// A length or an angle in as few digits as it needs: "355", "0.2", "-2.5".
std::string ShortNumber(double Value) {
  // The four decimals guarantee a point that stops the stripping, so 100.0000 ends as "100" and
  // not "1".
  std::string Text = FixedText(4, Value);
  while (Text.back() == '0') Text.pop_back();
  if (Text.back() == '.') Text.pop_back();
  return Text;
}

// Two figures or more: one decimal below 10, none from there ("7.2", "72", "720").
std::string RoundedText(double Value) {
  // The choice is made on the rounded tenths: 9.94 gives 99 and "9.9", while 9.96 gives 100 and
  // "10", never "10.0".
  const double Tenths = std::round(Value * 10.0);
  if (Tenths < 100.0) {
    const auto Whole = static_cast<std::uint64_t>(Tenths);
    return std::to_string(Whole / 10) + "." + std::to_string(Whole % 10);
  }
  return std::to_string(static_cast<std::uint64_t>(std::round(Value)));
}

// Value in the first of Units (each Step times the one before it, the first Step times one)
// in which it rounds to less than 1000.
std::string UnitText(double Value, double Step, std::initializer_list<const char *> Units) {
  const char *Unit = "";
  for (const char *Next : Units) {
    Value /= Step;
    Unit = Next;
    // Testing the rounded value moves 999999 bytes on from 999.999 KB to "1.0 MB" instead of "1000
    // KB". Past the last unit the number simply grows.
    if (std::round(Value) < 1000.0) break;
  }
  return RoundedText(Value) + Unit;
}

std::string LinesText(std::uint64_t Lines) {
  if (Lines < 1000000) return GroupedText(Lines) + (Lines == 1 ? " line" : " lines");
  return UnitText(static_cast<double>(Lines) / 1000.0, 1000.0, {" million lines", " billion lines"});
}

std::string BytesText(std::uint64_t Bytes) {
  if (Bytes < 1000) return std::to_string(Bytes) + (Bytes == 1 ? " byte" : " bytes");
  return UnitText(static_cast<double>(Bytes), 1000.0, {" KB", " MB", " GB", " TB"});
}

std::string TimeText(double Seconds) {
  // A feed next to nothing in the header (F1e-40) makes a time no count of minutes holds, and no
  // machine runs: 6e16 s are 1e15 minutes, some 1.9 billion years.
  if (!(Seconds < 6e16)) return "more than a billion years";
  const double WholeSeconds = std::round(Seconds);
  if (WholeSeconds < 1.0) return "less than 1 s";
  if (WholeSeconds < 60.0) return "about " + std::to_string(static_cast<int>(WholeSeconds)) + " s";
  const auto Minutes = static_cast<std::uint64_t>(std::round(Seconds / 60.0));
  if (Minutes < 60) return "about " + std::to_string(Minutes) + " min";
  std::string Text = "about " + std::to_string(Minutes / 60) + " h";
  if (Minutes % 60 != 0) Text += " " + std::to_string(Minutes % 60) + " min";
  return Text;
}

std::string PassesText(const TJobSummary &Summary) {
  const std::size_t Passes = Summary.ForwardPasses + Summary.ReversePasses;
  const std::size_t All = Passes + Summary.RoughingPasses;
  std::string Text = GroupedText(All) + (All == 1 ? " pass" : " passes");
  // "288 passes (3 roughing layers of 72, then 72 finishing), A 0 to 355"
  if (Summary.Layers > 0)
    Text += " (" + GroupedText(Summary.Layers) +
            (Summary.Layers == 1 ? " roughing layer of " : " roughing layers of ") + GroupedText(Passes) +
            ", then " + GroupedText(Passes) + " finishing)";
  Text += ", ";
  Text += Summary.RotaryLetter;
  Text += ' ';
  Text += ShortNumber(Summary.FirstAngle);
  if (Passes > 1) Text += " to " + ShortNumber(Summary.LastAngle);
  return Text;
}

std::string ProfileText(const TJobSummary &Summary) {
  return "; profile X " + ShortNumber(Summary.MinX) + " to " + ShortNumber(Summary.MaxX) + ", Z " +
         ShortNumber(Summary.MinZ) + " to " + ShortNumber(Summary.MaxZ) + ", starting at X " +
         ShortNumber(Summary.StartX) + " Z " + ShortNumber(Summary.StartZ);
}

} // namespace

std::string SummaryText(const TJobSummary &Summary) {
  const std::string Size = LinesText(Summary.OutputLines) + ", " + BytesText(Summary.OutputBytes);
  // The order of these tests matters: without motion there is no profile extent to print, so this
  // case comes first and leaves ProfileText out.
  if (!Summary.HasMotion) return "no passes are written: no motion changes Y; " + Size;
  if (Summary.TooManyPasses)
    return "no passes are written: the angular step does not bring A to the total angle within " +
           GroupedText(MaxPasses) + " passes" + ProfileText(Summary);
  if (Summary.ForwardPasses == 0)
    return "no passes are written: the total angle is 0 or less; " + Size + ProfileText(Summary);
  return PassesText(Summary) + ", " + Size + ", " + TimeText(Summary.MachineSeconds) + ProfileText(Summary);
}

} // namespace tornaline
