#pragma once
// The drop cutter over the part's outline, in 2D: for a part of revolution, with the tool's axis
// through the rotary axis, the point of the part nearest any point of the tool lies in that
// point's meridian plane, so the tool's section in that plane is all that matters. The tip at X
// stands as low as the tool can go there without cutting under the outline:
//   tip(x) = max over |u| <= r of outline(x + u) - lift(u)
// worked out exactly for every line and arc of the outline against the tool's shape: the
// outline's points and pieces moved by the tool's edge, and their upper envelope.
#include <cstdint>
#include <vector>

#include "reader/GCodeDefinition.h"
#include "shape/Envelope.h"
#include "shape/Outline.h"
#include "shape/Tool.h"

namespace tornaline {

// Which point of the outline a piece of the tip's envelope touches, at tip X = x:
enum TContactKind : std::uint8_t {
  ctPoint, // always the point at X = A (a corner, an end)
  ctShift, // X = x - A (the outline moved by the tool's edge)
  ctScale, // X = A + B (x - A) (an arc and the ball's centre about one centre)
};

struct TContact {
  TContactKind Kind = ctPoint;
  double A = 0.0, B = 0.0;
};

// The outline's X where the tip at X touches it through Contact.
double ContactX(const TContact &Contact, double X);

// The exact tip heights: the envelope, one contact for each of its curves, and the outline's
// extent along X.
struct TDropCutter {
  TEnvelope Envelope;
  std::vector<TContact> Contacts;
  bool Empty = true; // no feed move
  double MinX = 0.0, MaxX = 0.0;
  TTool Tool;
  double Radius = 0.0; // the tool's
};

// The tip heights of Tool over Outline, over the outline's X less and plus the tool's radius.
// For tsNone (no tool) it is the outline's own upper envelope.
TDropCutter DropCutter(const TOutline &Outline, const TTool &Tool);

// How far the written tip path may stray above the exact one, and below it (the tool under
// the outline by as much), as distances in the drawing: near a steep wall a hair across is a
// long way up.
constexpr double TipPathAbove = 0.01;
constexpr double TipPathUnder = 0.002;

// How far along X the tip's path runs.
enum TPathEnds : std::uint8_t {
  peOutline,   // over the outline's own X, as the fragment's tip runs today: near an end the
               // tool cannot reach what its edge would touch from beyond it
  peToolReach, // a radius further each way, until the tool's edge leaves the outline's ends:
               // the whole outline is reached, and the stock beyond each end is cut down to
               // that end's height less the edge's lift
};

// The tip's path from its least X to its greatest: G1 lines, arcs where the path is one (and
// large enough to differ from its chord), straight down or up where the tip jumps (beside a
// step, at the tool's edge). Where the tool touches no outline at all (a gap in X wider than
// the tool), a straight line joins the two sides. Empty for an outline without a feed move.
std::vector<TPathElement> TipPath(const TDropCutter &Drop, TPathEnds Ends);

// Where a tool whose tip follows Path cuts under Outline, deepest: Depth, at tip X, cutting the
// outline at OutlineX. Found false when it never does (by more than a rounding).
struct TGouge {
  bool Found = false;
  double Depth = 0.0;
  double TipX = 0.0;
  double OutlineX = 0.0;
};
TGouge DeepestGouge(const TDropCutter &Drop, const std::vector<TPathElement> &Path);

// Material the tool leaves on the outline thicker than this is named: less is what the
// written path's tolerance and the writers' rounding leave anyway.
constexpr double MaterialLeftThreshold = 0.01;

// A stretch along X where the tool along its exact tip path cannot reach Outline (an inner
// corner, a groove narrower than the tool, a step, a back-cut under the outline's upper side,
// an end with peOutline): the most material left there, measured along the radius, and where.
struct TMaterialLeft {
  double FromX = 0.0, ToX = 0.0;
  double Most = 0.0;
  double AtX = 0.0;
};
std::vector<TMaterialLeft> MaterialLeft(const TOutline &Outline, const TDropCutter &Drop, TPathEnds Ends);

// Path as parsed items for the pass writers: G1, G2 and G3 items, each a copy of Model (its
// line, its feed) with the element's ends and centre; only the first keeps Model's PriorFeed.
void AppendPathItems(const std::vector<TPathElement> &Path, const TGCodeDefinition &Model, TParsedProgram &Items);

} // namespace tornaline
