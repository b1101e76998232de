#pragma once
// The CAM reading of a line: the line rewritten into the exact reading's word form, so that
// the scanner and the handlers read it as they read any other line. Blanks and tabs vanish, a
// letter starts a new word, ";" opens a comment to the end of the line, a comment between
// words goes behind them, and a line whose axis words have no motion word of their own gets
// the motion word in force. An arc in the XZ or YZ plane casts a straight line on the XY
// plane the profile lies in: it is read as a G1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tornaline {

// One word of the line being rewritten: Scratch[Begin, End).
struct TCamWord {
  std::uint32_t Begin = 0;
  std::uint32_t End = 0;
  char Letter = 0; // the upper-case letter; '(' for a comment; 0 for text that opens with no letter
};

struct TCamLine {
  std::string Text;   // the line as the scanner reads it: words one blank apart
  std::string Motion; // the motion word in force ("G1", "G02"); empty when there is none
  int MotionCode = -1; // its code, 0 to 3
  int Plane = 17;      // G17, G18 or G19: arcs in the other two planes are read as their shadow on XY
  // Working room, kept from line to line so a long file allocates once.
  std::string Scratch;
  std::vector<TCamWord> Words;
  std::vector<TCamWord> Ordered;
};

enum TCamLineKind : std::uint8_t {
  clWords,   // Text holds the line to read
  clPercent, // a "%" line: passed over
  clDollar,  // a grbl "$" command: passed over
  clParameters, // a "#" or "[" outside the comments: parameters and expressions, which the
                // reading does not follow, so the run is refused
};

// Rewrites Line into Cam.Text and carries Cam.Motion over to the next line.
TCamLineKind RewriteCamLine(std::string_view Line, TCamLine &Cam);

} // namespace tornaline
