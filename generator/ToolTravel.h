#pragma once
// Following the tool through output lines as a controller would: where each motion line takes
// it, at what feed, and how long that takes. Reads the lines the generator wrote, so the
// figures follow the output itself rather than a second account of it. The cut simulation
// reads the lines through the same two steps (ReadLineWords, StepTool).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tornaline {

// The words of one output line that matter to where the tool goes. Several G words of
// different groups may share a line ("G18 G21 G40 G49 G64 G90 G90.1").
struct TLineWords {
  int Motion = -1;            // G0 to G3 on the line, -1 for none
  int Setting = -1;           // a G word that takes the line's axis words for itself: 4, 51, 52, 92 (G92.1 and
                              // G92.2: 921, 922), -1 for none
  bool MachineCoords = false; // G53
  int Plane = 0;              // 17, 18, 19; 0 when the line sets none
  int Distance = 0;           // 90, 91
  int Centres = 0;            // 901 (G90.1: absolute arc centres), 911 (G91.1: relative)
  int Units = 0;              // 20, 21
  bool ScalingOff = false;    // G50
  bool HasX = false, HasY = false, HasZ = false, HasA = false, HasB = false, HasFeed = false;
  double X = 0.0, Y = 0.0, Z = 0.0, A = 0.0, B = 0.0, I = 0.0, K = 0.0, P = 0.0, Feed = 0.0;
};

// Reads "G1 F250.0000 X20.0000 Z5.0000 G53": letters each followed by a number, blanks
// between words, lower-case letters as upper-case. Comments in parentheses and after ";" are
// passed over; a comment line reads as no words.
TLineWords ReadLineWords(std::string_view Line);

struct TToolState {
  double X = 0.0, Z = 0.0;              // on the machine: the program's X and Z plus the offsets
  double OffsetX = 0.0, OffsetZ = 0.0;  // set by G52 and G92 lines (one register for both, as LinuxCNC keeps it)
  double Feed = 0.0;                    // 0 until a line sets one
  bool IncrementalCentres = false;      // G91.1: I and K are relative to the arc's start
  double Y = 0.0, Angle = 0.0;          // the linear Y axis and the rotary axis, on the machine
  double OffsetY = 0.0, OffsetAngle = 0.0;
  int Motion = -1;                      // the modal motion (G0 to G3) that axis words alone repeat; -1: none yet
  bool Incremental = false;             // G91: axis words are distances from where the tool stands
  int Plane = 18;                       // 17, 18 or 19
  bool Inch = false;                    // G20
  bool Scaled = false;                  // a G51 in force
  bool KnownX = true, KnownZ = true;    // false until a line places the tool (a controller starts anywhere)
  char Rotary = '\0';                   // the rotary axis's letter FollowLines reads (RotaryLetter); none: not followed
  bool operator==(const TToolState &) const = default;
};

enum TMoveKind : std::uint8_t {
  mkNone,  // the line moves nothing
  mkRapid, // G0
  mkFeed,  // G1
  mkArc,   // G2, G3 in the plane in force
};

// Where one line takes the tool, on the machine. Rotary is the rotary axis's position, in
// degrees as the controller reads them.
struct TToolMove {
  TMoveKind Kind = mkNone;
  bool Clockwise = false; // an arc turning clockwise with X drawn across and Z up (G3 in G18)
  bool Placed = true;     // the start was known in X and Z (else it is taken as the end)
  double FromX = 0.0, FromZ = 0.0, FromY = 0.0, FromRotary = 0.0;
  double X = 0.0, Z = 0.0, Y = 0.0, Rotary = 0.0;
  double CX = 0.0, CZ = 0.0; // an arc's centre
};

// Moves Tool by one line's words as a controller reads them: offsets (G52, G92, and G53 for
// one line), absolute or relative distances and arc centres, the modal motion, and the rotary
// axis's letter ('A', 'B', or 'Y' for stock grbl 1.1; 0: no rotary, Y is the linear axis).
TToolMove StepTool(const TLineWords &Words, TToolState &Tool, char RotaryLetter);

// The box around the points the tool reaches on the machine: in the program's X and Z while
// no offset is in force, as at the start of every forward pass. Apart, the highest point it
// reaches cutting: the end of a feed move or an arc, or the top of an arc's sweep.
struct TExtent {
  bool Empty = true;
  double MinX = 0.0, MaxX = 0.0, MinZ = 0.0, MaxZ = 0.0;
  bool Cuts = false;
  double MaxCutZ = 0.0;
  void Add(double X, double Z);
  void AddCut(double Z);
};

// The top of an arc in output X and Z from (X0, Z0) to (X1, Z1) about (CX, CZ), turning
// clockwise with X drawn across and Z up or not, when its sweep passes there; nothing when
// its highest point is one of its ends.
std::optional<double> ArcTopZ(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ);

// The sweep of that arc in radians, from 0 to a full turn (start equal to end: a full circle),
// and the angle of its start about the centre (atan2 of Z and X).
struct TArcSweep {
  double StartAngle = 0.0, Sweep = 0.0, StartRadius = 0.0, EndRadius = 0.0;
};
TArcSweep ArcSweep(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ);

// Follows the lines (each ended by CR LF) from Tool as a controller reads them: calls
// Visit(Index, Words, Move) for each, Index its place among the lines from 0, after the line
// set the feed and moved Tool. The one walk of written lines that the machine's time, the
// highest cut and the controller's arc check are made of.
template <class TVisit> void FollowMoves(std::string_view Lines, TToolState &Tool, TVisit &&Visit) {
  for (std::size_t Index = 0; !Lines.empty(); ++Index) {
    const std::size_t Break = Lines.find("\r\n");
    const std::string_view Line = Lines.substr(0, Break);
    Lines.remove_prefix(Break == std::string_view::npos ? Lines.size() : Break + 2);
    const TLineWords Words = ReadLineWords(Line);
    if (Words.HasFeed) Tool.Feed = Words.Feed;
    const TToolMove Move = StepTool(Words, Tool, Tool.Rotary);
    Visit(Index, Words, Move);
  }
}

// Feed moves before any F word are counted at the fragment reader's starting feed, mm/min.
constexpr double UnsetFeed = 100.0;

// Seconds one line takes (its words and its move as FollowMoves gives them, Tool after it), the
// ends of its move and the axis extremes of an arc into Extent when one is given: FollowLines's
// step, for a walk that asks more of each line.
double LineSeconds(const TLineWords &Words, const TToolMove &Move, double RapidFeed, const TToolState &Tool,
                   TExtent *Extent);

// Seconds the lines (each ended by CR LF) take from Tool: feed moves and arcs by their length
// at the feed in force, rapids at RapidFeed, the rotary's rapids at as many degrees a minute
// (a fair guess: the rotary axis has a rate of its own), dwells by their P. Tool ends where
// the lines leave it. Every motion's end point, and the axis extremes of every arc, go into Extent
// when one is given.
double FollowLines(std::string_view Lines, double RapidFeed, TToolState &Tool, TExtent *Extent = nullptr);

} // namespace tornaline
