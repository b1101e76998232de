#pragma once
// The cut simulated from the written program: the stock as radii over a grid of X and angle
// about the rotary axis (Z 0 on the axis), cut by the tool swept along every feed move at the
// angle the rotary axis stands at. It follows the lines as the controller reads them (offsets,
// relative or absolute arc centres, the rotary axis's letter), so it shows what the machine
// will do, not what was meant; and it finds the rapids that would cut.
//
// The grid holds the stock's outer surface on each ray from the axis. A pass lowers a ray to
// where its swept tool holds the ray all the way out to the stock's outer radius; what it cuts
// under material still standing (beneath the walls of its groove, far off its own angle) shows
// where the same pass opens it, or a pass nearer that angle of the same path or a deeper one
// does: so the passes of every program the generator writes leave the exact cut. The grid's
// points are exact; between them, the surface drawn straight along X and as chords across the
// angle stays within GridTolerance of the cut where no crease falls between them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ConversionOptions.h"
#include "generator/LineSink.h"
#include "shape/Tool.h"
#include "simulation/CutSurface.h"
#include "simulation/RayCut.h"

// The most cells a grid may hold: 16 M (64 MB). A build may set fewer; the fuzzers do, so that
// each of their millions of runs stays small: the grid is then coarser, cut the same way.
#ifndef TORNALINE_MOST_CELLS
#define TORNALINE_MOST_CELLS (std::size_t{1} << 24)
#endif

namespace tornaline {

// How far the surface may stray from the cut between the grid's points, mm: the rows are set
// close enough for the stock's roundness and the tool's edge.
constexpr double GridTolerance = 0.004;

// A rapid that reaches less than this into the material only grazes it, mm.
constexpr double RapidGraze = 1e-3;

struct TCutSettings {
  TTool Tool;
  // The cylinder the cut starts from, mm. 0: the smallest round the part; without a part, the
  // highest point the feed moves reach.
  double StockRadius = 0.0;
  double StepAngle = 0.0;   // the passes' step, degrees: every pass angle falls on a row (0: not known)
  TDialect Dialect = dlLinuxCnc;
  TRotaryAxis Rotary;
  // The part as intended, radius over X: a rapid must not enter it either. Empty: none.
  std::vector<TPartRadius> Part;
  // The grid's finest spacing along X (its columns on whole multiples of it), and the most
  // cells it may hold (a long part gets coarser columns rather than more memory).
  double ColumnStep = 0.05;
  std::size_t MostCells = TORNALINE_MOST_CELLS;
};

// A rapid whose tool enters material the earlier moves left (where it crosses the grid's outer
// surface) or the part, at its deepest.
struct TRapidCut {
  std::size_t Line = 0; // the output line, from 1
  double Angle = 0.0;   // degrees, as the program turns the rotary axis: where it stands, or for a rapid
                        // that turns it, the angle of the deepest point
  double X = 0.0;
  double Depth = 0.0;   // mm into the material
};

// A line the simulation cannot follow: the cut it shows leaves that motion out.
enum TUnfollowed : std::uint8_t {
  ufNone,
  ufPlane,  // an arc outside the XZ plane (G18)
  ufInch,   // a motion in inches (G20)
  ufScaled, // a motion while a G51 scales the axes
  ufOffAxis, // a cut with the linear Y away from 0: the tool's axis misses the rotary axis
  ufNoNumber // a motion to a value beyond a double, or no number at all
};

struct TCutResult {
  TCutSurface Surface;
  std::optional<TRapidCut> RapidCut; // the first
  std::size_t RapidCuts = 0;
  TUnfollowed Unfollowed = ufNone;
  std::size_t UnfollowedLine = 0; // the first, from 1
  std::size_t Passes = 0;         // runs of feed moves laid at an angle
  std::size_t Shapes = 0;         // of which worked out (the rest repeat one)
  std::size_t Lines = 0;          // the program's lines, read
  // The cut on any ray, from the passes laid (none without a grid, or for a helix of more
  // pieces than are kept): what the grid's points leave between them is filled in from it.
  std::shared_ptr<const TRayCut> Exact;
};

// Simulates the program Lines (CR LF or LF line ends).
TCutResult SimulateCut(std::string_view Lines, const TCutSettings &Settings);

class TCutReader;

// The simulation fed as the program is written (WriteProgram's sink): the lines between two
// turns of the rotary axis are read as they come, a pass block given again is known by where
// its text lies, and nothing of the program is kept but the stretches that differ. Every
// text given to AddText stays alive, unchanged, until Finish.
class TCutFeed final : public TLineSink {
public:
  explicit TCutFeed(const TCutSettings &Settings);
  ~TCutFeed() override;
  TCutFeed(const TCutFeed &) = delete;
  TCutFeed &operator=(const TCutFeed &) = delete;
  void Add(std::string_view Line) override;
  void AddText(std::string_view Text) override;
  // The cut of the program given, once the whole of it is.
  TCutResult Finish();

private:
  TCutSettings Settings;
  std::unique_ptr<TCutReader> Reader;
};

} // namespace tornaline
