/*
 * Builds the printed form of findings, where a line number of 0 or empty words drops that prefix
 * together with its colon.
 */
#include "run/InputCheck.h"

namespace tornaline {

std::string FindingText(const TFinding &Finding) {
  std::string Text;
  if (Finding.Line > 0) Text = std::to_string(Finding.Line) + ": ";
  if (!Finding.Words.empty()) Text += Finding.Words + ": ";
  return Text + Finding.Sentence;
}

std::string FindingsText(const TFindings &Findings) {
  std::string Text;
  for (const TFinding &Finding : Findings) Text += FindingText(Finding) + "\n";
  return Text;
}

} // namespace tornaline
