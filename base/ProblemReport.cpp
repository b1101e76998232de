/*
 * Builds the problem report shown to the user: a heading that agrees in number with the list, then
 * one fixed line for each entry, in list order with repeats kept.
 */
#include "base/ProblemReport.h"

namespace tornaline {

namespace {

const char *ReportLine(TErrorType Problem) {
  switch (Problem) {
  case etXZPlane: return "\tG18: XZ Plane definition found.\n";
  case etYZPlane: return "\tG19: YZ Plane definition encountered.\n";
  case etZeroArc: return "\tZero size arc met.\n";
  case etUnknownPlane: return "\tUnknown Working Plane definition specified. Possible program internal error.\n";
  case etUnknownMCode: return "\tUnknown M Code Encountered.\n";
  case etUnknownGCode: return "\tUnknown G Code Encountered.\n";
  case etAAxis: return "\tThe input file contains A Axis Instructions.\n";
  case etBAxis: return "\tThe input file contains B Axis Instructions.\n";
  case etCAxis: return "\tThe input file contains C Axis Instructions.\n";
  case etRotation: return "\tThe input file contains Co-Ordinate rotations.\n";
  case etNoMovement: return "\tThe input file contains no movement codes (G0, G1, G2 or G3).\n";
  }
  // Reached only by a value outside the enumeration, since each enumerator has its own case above.
  return "\tProgram internal error.\n";
}

} // namespace

std::string ProblemReportText(const TProblemList &Problems) {
  std::string Text = "The following Error";
  // An empty list takes the singular too, giving a heading with no lines under it.
  Text += Problems.size() < 2 ? " was " : "s were ";
  Text += "encountered:\n";
  for (TErrorType Problem : Problems) Text += ReportLine(Problem);
  return Text;
}

} // namespace tornaline
