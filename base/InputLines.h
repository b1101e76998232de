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
  void SetText(std::string_view Text);
  std::size_t Count() const { return LineCount; }
  std::string_view operator[](std::size_t Index) const {
    const std::size_t Begin = LineBegin(Index);
    const std::size_t Next = LineBegin(Index + 1);
    // The break before Next is one byte, or two for a CR LF; past the text there is none.
    std::size_t Break = 1;
    if (Next <= Length && Next - Begin >= 2 && Buffer.Data()[Next - 1] == '\n' && Buffer.Data()[Next - 2] == '\r')
      Break = 2;
    return std::string_view(Buffer.Data() + Begin, Next - Begin - Break);
  }

private:
  friend void LoadLines(const std::string &Path, TInputLines &Lines);
  // Takes Text, of which the first Used bytes were read, and finds its lines.
  void TakeText(TLargeBytes Text, std::size_t Used);
  std::size_t LineBegin(std::size_t Index) const {
    return NarrowBegins.empty() ? static_cast<std::size_t>(WideBegins[Index]) : NarrowBegins[Index];
  }

  TLargeBytes Buffer;
  std::size_t Length = 0; // the text's bytes, up to a NUL
  std::size_t LineCount = 0;
  // Where each line begins, then one past the last line's break (one past the text when that
  // line has none): four bytes a line below 4 GB of text, eight from there on.
  std::vector<std::uint32_t, TLargeAllocator<std::uint32_t>> NarrowBegins;
  std::vector<std::uint64_t, TLargeAllocator<std::uint64_t>> WideBegins;
};

// Reads the whole file into Lines. Raises TRunError "Cannot open file <Path>" when it cannot
// be opened or read (a folder cannot be read either).
void LoadLines(const std::string &Path, TInputLines &Lines);

} // namespace tornaline
