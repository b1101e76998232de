#pragma once
// Where the lines of a text begin: 0, then after every LF, CR LF or lone CR, and last one past
// the text when its final line has no break. Two walks give the same offsets: sixteen bytes at
// a time with a mask of the breaks among them (SSE2 where the processor has it), and eight
// bytes at a time in plain integers. Lines are a few dozen bytes, too short for memchr's
// set-up to pay, and each walk finds both break bytes at once. Both are built and tested
// everywhere; the input lines take the faster one.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tornaline {

namespace line_begins_detail {

// Bit i set where Block[i] is an LF or a CR.
inline unsigned BreakMask16(const char *Block) {
#if defined(__SSE2__)
  const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Block));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\r')))));
#else
  unsigned Mask = 0;
  for (unsigned I = 0; I < 16; ++I)
    if (Block[I] == '\n' || Block[I] == '\r') Mask |= 1u << I;
  return Mask;
#endif
}

// Bit i set where Block[i] is an LF.
inline unsigned LineFeedMask16(const char *Block) {
#if defined(__SSE2__)
  const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Block));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\n'))));
#else
  unsigned Mask = 0;
  for (unsigned I = 0; I < 16; ++I)
    if (Block[I] == '\n') Mask |= 1u << I;
  return Mask;
#endif
}

// Where the next LF or CR lies in Text[From, Length), else Length.
inline std::size_t FindBreak8(const char *Text, std::size_t From, std::size_t Length) {
  constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
  while (From + 8 <= Length) {
    std::uint64_t Word;
    std::memcpy(&Word, Text + From, 8);
    const std::uint64_t LineFeeds = Word ^ (Ones * '\n'), Returns = Word ^ (Ones * '\r');
    // A byte of 0x80 marks a zero byte; the lowest mark of each is true (a false one only
    // ever follows a true one), so the lowest of both is the first break.
    const std::uint64_t Marks = (((LineFeeds - Ones) & ~LineFeeds) | ((Returns - Ones) & ~Returns)) & Highs;
    if (Marks != 0) {
      if constexpr (std::endian::native == std::endian::little) return From + std::countr_zero(Marks) / 8;
      else return From + std::countl_zero(Marks) / 8;
    }
    From += 8;
  }
  while (From < Length && Text[From] != '\n' && Text[From] != '\r') ++From;
  return From;
}

// Room for lines of 16 bytes and more, which nearly all programs have (a program's lines are
// often under 32); shorter ones grow it. Room never written to costs address space only.
template <class TBegins>
void StartBegins(std::size_t Length, TBegins &Begins) {
  Begins.reserve(Length / 16 + 64);
  Begins.push_back(0);
}

template <class TBegins>
void EndBegins(const char *Text, std::size_t Length, TBegins &Begins) {
  if (Length > 0 && Text[Length - 1] != '\n' && Text[Length - 1] != '\r')
    Begins.push_back(static_cast<typename TBegins::value_type>(Length + 1));
}

} // namespace line_begins_detail

// Sixteen bytes at a time, four of them to a mask: a line begins after an LF, and after a CR
// that no LF follows, so the bytes of a CR LF give one beginning, not two. A mask of 64 bytes
// holds a line or two of a program, which the walk takes one after the other with a branch
// that is seldom mistaken; one of 16 bytes would hold a line half the time, at random.
template <class TBegins>
void FindLineBeginsBy16(const char *Text, std::size_t Length, TBegins &Begins) {
  using namespace line_begins_detail;
  using TBegin = typename TBegins::value_type;
  StartBegins(Length, Begins);
  std::size_t Block = 0;
  for (; Block + 64 <= Length; Block += 64) {
    std::uint64_t LineFeeds = 0, Breaks = 0;
    for (unsigned Part = 0; Part < 4; ++Part) {
      LineFeeds |= static_cast<std::uint64_t>(LineFeedMask16(Text + Block + 16 * Part)) << (16 * Part);
      Breaks |= static_cast<std::uint64_t>(BreakMask16(Text + Block + 16 * Part)) << (16 * Part);
    }
    // Bit k: an LF stands right behind byte k (the byte after the block for bit 63).
    const std::uint64_t FeedBehind =
        (LineFeeds >> 1) | (Block + 64 < Length && Text[Block + 64] == '\n' ? std::uint64_t(1) << 63 : 0);
    for (std::uint64_t Ends = LineFeeds | (Breaks & ~LineFeeds & ~FeedBehind); Ends != 0; Ends &= Ends - 1)
      Begins.push_back(static_cast<TBegin>(Block + static_cast<std::size_t>(std::countr_zero(Ends)) + 1));
  }
  for (; Block < Length; ++Block) {
    const bool Ends = Text[Block] == '\n' || (Text[Block] == '\r' && !(Block + 1 < Length && Text[Block + 1] == '\n'));
    if (Ends) Begins.push_back(static_cast<TBegin>(Block + 1));
  }
  EndBegins(Text, Length, Begins);
}

// Eight bytes at a time in plain integers.
template <class TBegins>
void FindLineBeginsBy8(const char *Text, std::size_t Length, TBegins &Begins) {
  using namespace line_begins_detail;
  StartBegins(Length, Begins);
  for (std::size_t At = FindBreak8(Text, 0, Length); At < Length; At = FindBreak8(Text, At, Length)) {
    const bool CrLf = Text[At] == '\r' && At + 1 < Length && Text[At + 1] == '\n';
    At += CrLf ? 2 : 1;
    Begins.push_back(static_cast<typename TBegins::value_type>(At));
  }
  EndBegins(Text, Length, Begins);
}

// The walk the input lines use: sixteen bytes at a time where the processor compares them at
// once, eight elsewhere.
template <class TBegins>
void FindLineBegins(const char *Text, std::size_t Length, TBegins &Begins) {
#if defined(__SSE2__)
  FindLineBeginsBy16(Text, Length, Begins);
#else
  FindLineBeginsBy8(Text, Length, Begins);
#endif
}

} // namespace tornaline
