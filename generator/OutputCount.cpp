/*
 * Adds up lines, bytes and seconds, carrying the tool state from call to call; a pass block given
 * again from the same state reuses its last time.
 */
#include "generator/OutputCount.h"

#include <algorithm>

namespace tornaline {

namespace {

std::uint64_t LineBreaks(std::string_view Text) {
  return static_cast<std::uint64_t>(std::count(Text.begin(), Text.end(), '\n'));
}

// The tool states from which a block takes the same way: the rotary's angle, which no pass
// line changes, aside.
bool SameStart(TToolState Before, const TToolState &Tool) {
  Before.Angle = Tool.Angle;
  return Before == Tool;
}

} // namespace

void TOutputCount::Add(std::string_view Line) {
  AddUserLine(Line);
  TotalSeconds += FollowLines(Line, RapidFeed, Tool);
}

void TOutputCount::AddUserLine(std::string_view Line) {
  ++LineCount;
  // The 2 is the CR LF the line comes without: "G0 X5" counts 7 bytes.
  ByteCount += Line.size() + 2;
}

TOutputCount::TBlock &TOutputCount::BlockOf(std::string_view Text) {
  for (TBlock &Block : Recent)
    if (Block.Data == Text.data() && Block.Size == Text.size()) return Block;
  // The slot filled longer ago gives way, so two alternating blocks both stay held.
  TBlock &Block = Recent[Older];
  Older = 1 - Older;
  Block = TBlock{};
  Block.Data = Text.data();
  Block.Size = Text.size();
  Block.Lines = LineBreaks(Text);
  return Block;
}

void TOutputCount::AddText(std::string_view Text) {
  TBlock &Block = BlockOf(Text);
  LineCount += Block.Lines;
  ByteCount += Text.size();
  if (!Block.Timed || !SameStart(Block.Before, Tool)) {
    Block.Before = Tool;
    Block.Seconds = FollowLines(Text, RapidFeed, Tool);
    Block.After = Tool;
    Block.Timed = true;
  }
  // After may date from a pass at another angle, so the angle in force now is put back over it.
  const double Angle = Tool.Angle;
  Tool = Block.After;
  Tool.Angle = Angle;
  TotalSeconds += Block.Seconds;
}

} // namespace tornaline
