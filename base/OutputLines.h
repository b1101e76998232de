#pragma once
// The output program as it is produced. Every line ends in CR LF. The text stays in memory
// until it is streamed to an output file; from then on it goes to the file in large blocks,
// so memory does not grow with the number of passes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/LargeMemory.h"

namespace tornaline {

class TOutputFile;

class TOutputLines {
public:
  // Appends one line; CR LF is added. Inline: a pass block adds a line an item.
  void Add(std::string_view Line) {
    Buffer.append(Line.data(), Line.size());
    Buffer.append("\r\n", 2);
    if (KeepsOrigins) Origins.push_back(Origin);
    if (File && Buffer.size() >= FlushSize) Flush();
  }
  // Appends text whose lines already end in CR LF (a block formatted once and repeated).
  void AddText(std::string_view Text);

  // Drops the text held in memory, keeping its room (a scratch text, never streamed).
  void Clear() {
    Buffer.clear();
    Origins.clear();
  }

  // Where each line comes from. Once KeepOrigins is called (with room for about Lines), every
  // line added notes the input line it is written for, set by WritingFor (0, the start: a line
  // of the layout's own). A pass block formatted to keep them lets what follows its lines (a
  // simulation of the cut) name the input line of any of them; a streamed output never does.
  void KeepOrigins(std::size_t Lines) {
    KeepsOrigins = true;
    Origins.reserve(Lines);
  }
  void WritingFor(std::uint32_t InputLine) { Origin = InputLine; }
  // The input line of the block's line Index (from 0), 0 for the layout's own lines and for
  // any line beyond those noted.
  std::uint32_t OriginOf(std::size_t Index) const { return Index < Origins.size() ? Origins[Index] : 0; }
  const std::vector<std::uint32_t> &LineOrigins() const { return Origins; }

  // Room for Bytes more text without moving what is held: a block of known rough size is
  // then built in place, and pages never written to cost nothing.
  void Reserve(std::size_t Bytes);

  // About Bytes more text is to come: a file being streamed to sets its room aside for it.
  void Expect(std::uint64_t Bytes);

  // From now on the text goes to File; what is held so far goes first.
  void StreamTo(TOutputFile &File);
  // Writes out what is held (streaming only).
  void Flush();
  // True once a write to the file has failed; later text is dropped.
  bool Failed() const;

  // The text held in memory: all of it when never streamed.
  std::string_view Text() const { return Buffer; }
  // Bytes appended in all.
  std::uint64_t Size() const { return Written + Buffer.size(); }

private:
  // What is held goes to the file in pieces of about this size.
  static constexpr std::size_t FlushSize = std::size_t(1) << 20;
  void FlushIfFull();
  // Pass blocks are megabytes: they live on huge pages where the system offers them.
  std::basic_string<char, std::char_traits<char>, TLargeAllocator<char>> Buffer;
  TOutputFile *File = nullptr;
  std::uint64_t Written = 0;
  bool KeepsOrigins = false;
  std::uint32_t Origin = 0;
  std::vector<std::uint32_t> Origins; // one a line added, while KeepsOrigins
};

} // namespace tornaline
