#pragma once
// Spiral finishing: after the roughing layers, one continuous helix in place of the finishing
// passes (shape/SpiralPath), every feed move of it in inverse time (G93), so that each move
// takes the time its length along the part's surface asks at the feed asked for, whichever
// axes it moves and however a controller counts the rotary's degrees.
#include <cstddef>
#include <string>

#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "generator/JobSettings.h"
#include "reader/GCodeDefinition.h"

namespace tornaline {

// Every move of the helix lasts at least this long (seconds). grbl plans 15 blocks ahead and
// must be able to stop within them: with each block lasting 20 ms, the planned blocks hold at
// least 0.3 s of motion, far more than receiving and planning the next line takes (a line of
// 50 bytes at 115200 baud is 4 ms), and enough to brake from 1000 mm/min at 28 mm/s^2. A move
// the rotary's bound or the tolerance keep shorter (a small radius at a high feed, a tight
// bend) is given 20 ms all the same: the feed drops there, the path stays.
constexpr double HelixLeastSeconds = 0.02;

// The helix takes no more moves than this by the rotary's bound alone: the run refuses a pitch
// that asks for more. A build may allow fewer: the fuzzers do, so that each of their millions of
// runs stays small.
#ifndef TORNALINE_MOST_HELIX_MOVES
#define TORNALINE_MOST_HELIX_MOVES 5000000
#endif
constexpr std::size_t MostHelixMoves = TORNALINE_MOST_HELIX_MOVES;

// The plunge from the clearance plane to the helix's start is cut into moves of a feed's
// length (none lasts more than a minute), but into no more than this many: a clearance plane
// far above the part asks for more. A build may allow fewer, as the fuzzers do.
#ifndef TORNALINE_MOST_PLUNGE_MOVES
#define TORNALINE_MOST_PLUNGE_MOVES 1000000
#endif
constexpr double MostPlungeMoves = TORNALINE_MOST_PLUNGE_MOVES;

// The feed the helix is cut at: the fragment's first F word, else the header's, else the
// reader's starting feed (100 mm/min), which the fragment's feed moves are read at.
double SpiralFeed(const TParsedProgram &Program, const std::string &Header);

// The helix as it is written: its lead-in on the clearance plane (the comment, the move along
// X to its start, the rotary to 0, the fragment's spindle, coolant and speed lines before its
// first cut, G93), the plunge and the moves in inverse time, then G94, the feed restated, the
// rise to the clearance plane and those lines after the fragment's last cut.
struct TSpiralPasses {
  bool Asked = false;            // spiral finishing: no indexed finishing passes are written
  bool Written = false;          // a helix is written (spiral finishing and a feed move)
  bool TooManyMoves = false;     // refused: more than MostHelixMoves
  std::size_t OffsetLine = 0;    // refused: the input line of an offset (G52, G92), from 1
  bool FeedTooSmall = false;     // refused: a move's F in inverse time would be written F0.0000
  double Pitch = 0.0, Feed = 0.0, Turns = 0.0, FromX = 0.0, ToX = 0.0;
  double LastDegrees = 0.0;      // the rotary's angle at the end, as on the part
  std::size_t Moves = 0;         // feed moves in inverse time, the plunge included
  std::size_t SlowedMoves = 0;   // moves given HelixLeastSeconds, slower than the feed asked
  TOutputLines Lead, Helix, Tail;
};

// Formats the helix over Program's feed moves for these settings; StartX is where the tool
// stands on the clearance plane before it (the start point). Nothing with indexed finishing.
TSpiralPasses FormatSpiral(const TParsedProgram &Program, const TJobSettings &Settings, double StartX);

} // namespace tornaline
