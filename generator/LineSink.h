#pragma once
// Where the writer of the program may send its lines besides the output file and the count: a
// reader of the program as it is written (the cut simulation), through one virtual call a line
// and one a pass block, so that nothing of a large program has to be held to be followed.
#include <cstdint>
#include <string_view>

namespace tornaline {

class TLineSink {
public:
  virtual ~TLineSink() = default;
  // One line, without its CR LF.
  virtual void Add(std::string_view Line) = 0;
  // Lines that end in CR LF: a pass block, given again for every pass. The writer keeps the
  // text of a block alive, unchanged, until the whole program is written.
  virtual void AddText(std::string_view Text) = 0;
  // The user's own line (the header, the footer): a line of the program like any other.
  virtual void AddUserLine(std::string_view Line) { Add(Line); }
  virtual void Expect(std::uint64_t) {}
  virtual bool Failed() const { return false; }
};

inline void AddUserLine(TLineSink &Output, std::string_view Line) { Output.AddUserLine(Line); }

} // namespace tornaline
