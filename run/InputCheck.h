#pragma once
// What the reader passed over or read in a way the user may not expect. Gathered while the
// file is read, never changing what is read: the user sees it before the cutter turns.
#include <cstddef>
#include <string>
#include <vector>

namespace tornaline {

struct TFinding {
  std::size_t Line = 0; // 1-based input line; 0 when it concerns the whole job
  std::string Words;    // the words concerned, as the file writes them
  std::string Sentence; // one plain sentence
};

using TFindings = std::vector<TFinding>;

// "17: X0.3645 Y0.3782: no G0, G1, G2 or G3 on this line: ..." (without "17: " for line 0,
// and without the words when there are none).
std::string FindingText(const TFinding &Finding);

// One finding per line, each ended by a line break.
std::string FindingsText(const TFindings &Findings);

} // namespace tornaline
