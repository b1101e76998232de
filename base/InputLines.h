#pragma once
// The lines of an input file, held whole in one buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/LargeMemory.h"

namespace tornaline {

class TInputLines {
public:
  // Splits 8-bit text into lines: a line ends at CR LF, LF or a lone CR; a last line without
  // a break still counts, a break at the very end adds no empty line; a NUL byte ends the text.
  // A UTF-8 byte-order mark at the very start is no part of the first line.
  void SetText(std::string_view Text);
  std::size_t Count() const { return LineCount; }
  std::string_view operator[](std::size_t Index) const {
    const std::size_t Begin = LineBegin(Index);
    const std::size_t Next = LineBegin(Index + 1);
    // The break before Next is one byte, or two for a CR LF; past the text there is none.
    std::size_t Break = 1;
    if (Next <= Length && Next - Begin >= 2 && Text[Next - 1] == '\n' && Text[Next - 2] == '\r') Break = 2;
    return std::string_view(Text + Begin, Next - Begin - Break);
  }
  // Where a NUL byte ended the text: the 1-based line it stands on, 0 when the text holds none.
  std::size_t NulLine() const { return StoppedAtLine; }
  // The bytes from that NUL to the end of the file, none of them read as text.
  std::uint64_t UnreadBytes() const { return Unread; }

private:
  friend void LoadLines(const std::string &Path, TInputLines &Lines);
  // Takes Read, whose first Used bytes hold the text (EndsAtNul: a NUL stands at Used, and
  // UnreadFromNul bytes from it on were not read as text), and finds its lines.
  void TakeText(TLargeBytes Read, std::size_t Used, bool EndsAtNul, std::uint64_t UnreadFromNul);
  std::size_t LineBegin(std::size_t Index) const {
    return NarrowBegins.empty() ? static_cast<std::size_t>(WideBegins[Index]) : NarrowBegins[Index];
  }

  TLargeBytes Buffer;
  const char *Text = nullptr; // the text in Buffer, behind any byte-order mark
  std::size_t Length = 0;     // the text's bytes, up to a NUL
  std::size_t LineCount = 0;
  std::size_t StoppedAtLine = 0;
  std::uint64_t Unread = 0;
  // Where each line begins, then one past the last line's break (one past the text when that
  // line has none): four bytes a line below 4 GB of text, eight from there on.
  std::vector<std::uint32_t, TLargeAllocator<std::uint32_t>> NarrowBegins;
  std::vector<std::uint64_t, TLargeAllocator<std::uint64_t>> WideBegins;
};

// Reads the file into Lines, up to its first NUL byte: what follows is never read. Raises
// TRunError "Cannot open file <Path>" when it cannot be opened or read, or is no plain file
// (a folder, a FIFO, a device): it is opened without waiting for a writer and never read then.
void LoadLines(const std::string &Path, TInputLines &Lines);

} // namespace tornaline
