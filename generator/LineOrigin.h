#pragma once
// Which input line a line of the written program was written for. The pass blocks keep the
// input line of each of their lines (TOutputLines::OriginOf); this sink follows the program's
// writer (WriteProgram) over them, counting lines instead of writing, to the line asked for.
#include <cstdint>
#include <string_view>

#include "generator/RoughingLayer.h"

namespace tornaline {

struct TProfilePasses;

class TLineFinder {
public:
  // Finds the written line Number, from 1, among the lines written with Passes.
  TLineFinder(const TProfilePasses &Passes, std::uint64_t Number) : Passes(Passes), Wanted(Number) {}

  void Add(std::string_view) { Own(); }
  void AddUserLine(std::string_view) { Own(); }
  void AddText(std::string_view Text);
  void Expect(std::uint64_t) {}
  // True once the line is passed: the writer stops there.
  bool Failed() const { return Found; }

  // The input line found; 0 for a line of the layout's own or one beyond the program's end.
  std::uint32_t InputLine() const { return Origin; }

private:
  void Own() {
    if (!Found && ++Lines == Wanted) Found = true;
  }
  const TProfilePasses &Passes;
  std::uint64_t Wanted;
  std::uint64_t Lines = 0;
  bool Found = false;
  std::uint32_t Origin = 0;
};

inline void AddUserLine(TLineFinder &Output, std::string_view Line) { Output.AddUserLine(Line); }

} // namespace tornaline
