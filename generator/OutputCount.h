#pragma once
// The output program counted instead of written. The writer of the program (WriteProgram)
// fills a count exactly as it fills the output file, so the job summary's lines, bytes and
// machine time are those of the file itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generator/ToolTravel.h"
#include "base/OutputLines.h"

namespace tornaline {

class TOutputCount {
public:
  // Tool: where the tool stands as the program starts, at the feed in force. Rapids run at
  // RapidFeed, the rotary axis at as many degrees a minute.
  TOutputCount(double RapidFeed, const TToolState &Tool) : RapidFeed(RapidFeed), Tool(Tool) {}

  // One line, and the way the tool takes through it.
  void Add(std::string_view Line);
  // Lines that end in CR LF: a pass block, given again for every pass. A block is followed
  // again only when the tool starts it otherwise than last time.
  void AddText(std::string_view Text);
  // The user's own line (the header, the footer): counted, not followed. Its words are for
  // the controller, in whatever form the user wrote them.
  void AddUserLine(std::string_view Line);
  // The helix of spiral finishing: followed as any block, its time kept apart as well.
  void AddHelixText(std::string_view Text);
  void Expect(std::uint64_t) {}
  bool Failed() const { return false; }

  std::uint64_t Lines() const { return LineCount; }
  std::uint64_t Bytes() const { return ByteCount; }
  double Seconds() const { return TotalSeconds; }
  double HelixSeconds() const { return HelixTime; }

private:
  // A block, and the time it took last from a tool state.
  struct TBlock {
    const char *Data = nullptr;
    std::size_t Size = 0;
    std::uint64_t Lines = 0;
    bool Timed = false;
    TToolState Before, After;
    double Seconds = 0.0;
  };
  TBlock &BlockOf(std::string_view Text);

  double RapidFeed;
  TToolState Tool;
  std::uint64_t LineCount = 0;
  std::uint64_t ByteCount = 0;
  double TotalSeconds = 0.0;
  double HelixTime = 0.0;
  // The passes alternate between two blocks, a forward and a reverse one.
  TBlock Recent[2];
  std::size_t Older = 0;
};

// A user's line as the writer adds it: into the output as it is, into a count uncounted in time.
inline void AddUserLine(TOutputLines &Output, std::string_view Line) { Output.Add(Line); }
inline void AddUserLine(TOutputCount &Output, std::string_view Line) { Output.AddUserLine(Line); }

// The helix's lines as the writer adds them: into the output as they are, into a count with
// their time kept apart.
inline void AddHelixText(TOutputLines &Output, std::string_view Text) { Output.AddText(Text); }
inline void AddHelixText(TOutputCount &Output, std::string_view Text) { Output.AddHelixText(Text); }

} // namespace tornaline
