#pragma once
// One parsed item: a comment or one word group of the input, and the parsed program that
// holds them in input order. The reader only appends; the generator only reads.
#include <cstdint>
#include <string>
#include <vector>

#include "base/LargeMemory.h"

namespace tornaline {

struct TGCodeDefinition {
  // The seven quantities before the item. Setting items keep the value their setting had
  // before the item in StartX; a dwell item keeps its dwell time there.
  double StartA = 0.0;
  double StartB = 0.0;
  double StartC = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  double StartZ = 0.0;
  double PriorFeed = 0.0; // modal feed before the item's own F word
  // The same seven after the item. A path-mode item keeps the new mode in EndX; an F item
  // the new feed in Feed.
  double EndA = 0.0;
  double EndB = 0.0;
  double EndC = 0.0;
  double EndX = 0.0;
  double EndY = 0.0;
  double EndZ = 0.0;
  double Feed = 0.0;
  double CentreX = 0.0; // arc centre, absolute, mm
  double CentreY = 0.0;
  double CentreZ = 0.0;
  std::string Text;      // the opening letter ("G", "M", "F" ...), or the whole comment
  double Number = 0.0;   // the number after the letter, as written (G01 gives 1.0)
  bool MachineCoords = false; // a G53 stood among the motion's argument words
  bool IsComment = false;
  std::uint32_t Line = 0; // the input line it was read from, from 1 (the largest value for any beyond it)
};

// The letter of an item other than a comment ('G', 'M', 'F' ...); 0 for a comment.
inline char ItemLetter(const TGCodeDefinition &Item) {
  return !Item.IsComment && Item.Text.size() == 1 ? Item.Text[0] : '\0';
}

// A million items are 184 MB: they live on huge pages where the system offers them.
using TParsedProgram = std::vector<TGCodeDefinition, TLargeAllocator<TGCodeDefinition>>;

} // namespace tornaline
