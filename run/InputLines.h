#pragma once
// The lines of an input file, held whole in one buffer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tornaline {

class TInputLines {
public:
  // Splits 8-bit text into lines: a line ends at CR LF, LF or a lone CR; a last line without
  // a break still counts, a break at the very end adds no empty line; a NUL byte ends the text.
  void SetText(std::string Text);
  std::size_t Count() const { return Spans.size(); }
  std::string_view operator[](std::size_t Index) const {
    const TSpan &S = Spans[Index];
    return std::string_view(Buffer).substr(S.Begin, S.Length);
  }

private:
  struct TSpan {
    std::size_t Begin;
    std::size_t Length;
  };
  std::string Buffer;
  std::vector<TSpan> Spans;
};

// Reads the whole file into Lines. Raises TRunError "Cannot open file <Path>" when it cannot
// be opened or read (a folder cannot be read either).
void LoadLines(const std::string &Path, TInputLines &Lines);

} // namespace tornaline
