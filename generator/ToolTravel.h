#pragma once
// Following the tool through output lines as a controller would: where each motion line takes
// it, at what feed, and how long that takes. Reads the lines the generator wrote, so the
// figures follow the output itself rather than a second account of it.
#include <optional>
#include <string_view>

namespace tornaline {

struct TToolState {
  double X = 0.0, Z = 0.0;              // on the machine: the program's X and Z plus the offsets
  double OffsetX = 0.0, OffsetZ = 0.0;  // set by G52 lines
  double Feed = 0.0;                    // 0 until a line sets one
  bool IncrementalCentres = false;      // G91.1: I and K are relative to the arc's start
  char Rotary = '\0';                   // the rotary axis's letter (RotaryLetter); none: not followed
  double Angle = 0.0;                   // where its rapids took it, degrees
  bool operator==(const TToolState &) const = default;
};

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

// Feed moves before any F word are counted at the fragment reader's starting feed, mm/min.
constexpr double UnsetFeed = 100.0;

// Seconds the lines (each ended by CR LF) take from Tool: feed moves and arcs by their length
// at the feed in force, rapids at RapidFeed, the rotary's rapids at as many degrees a minute
// (a fair guess: the rotary axis has a rate of its own), dwells by their P. Tool ends where
// the lines leave it. Every motion's end point, and the axis extremes of every arc, go into
// Extent when one is given.
double FollowLines(std::string_view Lines, double RapidFeed, TToolState &Tool, TExtent *Extent = nullptr);

} // namespace tornaline
