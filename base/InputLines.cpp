#include "base/InputLines.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/RunError.h"

namespace tornaline {

namespace {

#if defined(__SSE2__)

// Appends where each line begins: 0, then after every LF, CR LF or lone CR, and last one past
// the text when its final line has no break. Sixteen bytes are looked at a time, a mask of
// the breaks among them at once: lines are a few dozen bytes, so most blocks hold one break
// or none.
template <class TBegins>
void FindLineBegins(const char *Text, std::size_t Length, TBegins &Begins) {
  using TOffset = typename TBegins::value_type;
  // Room for lines of 16 bytes and more, which nearly all programs have (a program's lines
  // are often under 32); shorter ones grow it. Room never written to costs address space only.
  Begins.reserve(Length / 16 + 64);
  Begins.push_back(0);
  std::size_t Next = 0; // the next line's first byte: the LF of a CR LF lies before it
  const auto Break = [&](std::size_t At) {
    if (At < Next) return;
    Next = At + (Text[At] == '\r' && At + 1 < Length && Text[At + 1] == '\n' ? 2 : 1);
    Begins.push_back(static_cast<TOffset>(Next));
  };
  const __m128i LineFeeds = _mm_set1_epi8('\n'), Returns = _mm_set1_epi8('\r');
  std::size_t Block = 0;
  for (; Block + 16 <= Length; Block += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Text + Block));
    auto Mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(Bytes, LineFeeds), _mm_cmpeq_epi8(Bytes, Returns))));
    for (; Mask != 0; Mask &= Mask - 1) Break(Block + static_cast<std::size_t>(std::countr_zero(Mask)));
  }
  for (; Block < Length; ++Block)
    if (Text[Block] == '\n' || Text[Block] == '\r') Break(Block);
  if (Length > 0 && Text[Length - 1] != '\n' && Text[Length - 1] != '\r')
    Begins.push_back(static_cast<TOffset>(Length + 1));
}

#else

// Where the next LF or CR lies in Text[From, Length), else Length. Eight bytes are looked at
// a time: lines are a few dozen bytes, too short for memchr's set-up to pay, and one walk
// finds both bytes.
std::size_t FindBreak(const char *Text, std::size_t From, std::size_t Length) {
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

// Appends where each line begins: 0, then after every LF, CR LF or lone CR, and last one past
// the text when its final line has no break.
template <class TBegins>
void FindLineBegins(const char *Text, std::size_t Length, TBegins &Begins) {
  using TOffset = typename TBegins::value_type;
  // Room for lines of 16 bytes and more, which nearly all programs have (a program's lines
  // are often under 32); shorter ones grow it. Room never written to costs address space only.
  Begins.reserve(Length / 16 + 64);
  Begins.push_back(0);
  for (std::size_t At = FindBreak(Text, 0, Length); At < Length; At = FindBreak(Text, At, Length)) {
    const bool CrLf = Text[At] == '\r' && At + 1 < Length && Text[At + 1] == '\n';
    At += CrLf ? 2 : 1;
    Begins.push_back(static_cast<TOffset>(At));
  }
  if (Length > 0 && Text[Length - 1] != '\n' && Text[Length - 1] != '\r')
    Begins.push_back(static_cast<TOffset>(Length + 1));
}

#endif

} // namespace

void TInputLines::TakeText(TLargeBytes Text, std::size_t Used) {
  Buffer = std::move(Text);
  const void *Nul = Used ? std::memchr(Buffer.Data(), '\0', Used) : nullptr;
  Length = Nul ? static_cast<std::size_t>(static_cast<const char *>(Nul) - Buffer.Data()) : Used;
  NarrowBegins.clear();
  WideBegins.clear();
  if (Length + 1 <= UINT32_MAX) {
    FindLineBegins(Buffer.Data(), Length, NarrowBegins);
    LineCount = NarrowBegins.size() - 1;
  } else {
    FindLineBegins(Buffer.Data(), Length, WideBegins);
    LineCount = WideBegins.size() - 1;
  }
}

void TInputLines::SetText(std::string_view Text) {
  TLargeBytes Copy(Text.size());
  if (!Text.empty()) std::memcpy(Copy.Data(), Text.data(), Text.size());
  TakeText(std::move(Copy), Text.size());
}

void LoadLines(const std::string &Path, TInputLines &Lines) {
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) throw TRunError("Cannot open file " + Path);
  // Read straight into a buffer of the file's size and one byte more, so the read that finds
  // the end needs no other room; a file that grows meanwhile, or has no size, moves to a
  // larger buffer.
  struct stat Info {};
  std::size_t Capacity = 1 << 16;
  if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size > 0)
    Capacity = static_cast<std::size_t>(Info.st_size) + 1;
  TLargeBytes Text;
  std::size_t Used = 0;
  try {
    Text = TLargeBytes(Capacity);
    for (;;) {
      if (Used == Text.Size()) {
        TLargeBytes Larger(Text.Size() * 2);
        std::memcpy(Larger.Data(), Text.Data(), Used);
        Text = std::move(Larger);
      }
      const ssize_t Got = ::read(Fd, Text.Data() + Used, Text.Size() - Used);
      if (Got == 0) break;
      if (Got < 0) {
        if (errno == EINTR) continue;
        throw TRunError("Cannot open file " + Path);
      }
      Used += static_cast<std::size_t>(Got);
    }
  } catch (...) {
    ::close(Fd);
    throw;
  }
  ::close(Fd);
  Lines.TakeText(std::move(Text), Used);
}

} // namespace tornaline
