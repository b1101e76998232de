#include "base/InputLines.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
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

// The UTF-8 byte-order mark some editors put in front of a text: no G-code, but read as words
// it would take the first line's G20 or G21 with it.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

void TInputLines::TakeText(TLargeBytes Read, std::size_t Used, bool EndsAtNul, std::uint64_t UnreadFromNul) {
  Buffer = std::move(Read);
  const std::size_t Skip = std::string_view(Buffer.Data(), Used).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  Text = Buffer.Data() + Skip;
  Length = Used - Skip;
  NarrowBegins.clear();
  WideBegins.clear();
  if (Length + 1 <= UINT32_MAX) {
    FindLineBegins(Text, Length, NarrowBegins);
    LineCount = NarrowBegins.size() - 1;
  } else {
    FindLineBegins(Text, Length, WideBegins);
    LineCount = WideBegins.size() - 1;
  }
  // The NUL stands on the last line, or opens a line of its own behind a final break.
  const bool AfterBreak = Length == 0 || Text[Length - 1] == '\n' || Text[Length - 1] == '\r';
  StoppedAtLine = EndsAtNul ? LineCount + (AfterBreak ? 1 : 0) : 0;
  Unread = EndsAtNul ? UnreadFromNul : 0;
}

void TInputLines::SetText(std::string_view Whole) {
  const std::size_t Used = std::min(Whole.find('\0'), Whole.size());
  TLargeBytes Copy(Used);
  if (Used > 0) std::memcpy(Copy.Data(), Whole.data(), Used);
  TakeText(std::move(Copy), Used, Used < Whole.size(), Whole.size() - Used);
}

namespace {

// Files up to this size get a buffer of their size at once (address space only until read);
// a larger one starts here and grows as text arrives, so a file of zeros never takes its size.
constexpr std::size_t WholeFileRoom = std::size_t(256) << 20;
// The read goes piece by piece, each looked through for a NUL before the next is read.
constexpr std::size_t ReadPiece = std::size_t(1) << 20;

} // namespace

void LoadLines(const std::string &Path, TInputLines &Lines) {
  // Without waiting for a writer: a FIFO is refused below, not read.
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd < 0) throw TRunError("Cannot open file " + Path);
  struct stat Info {};
  // A FIFO or a device could block the read or never end it.
  if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    ::close(Fd);
    throw TRunError("Cannot open file " + Path);
  }
  const auto FileSize = static_cast<std::uint64_t>(Info.st_size > 0 ? Info.st_size : 0);
  // One byte more than the file, so the read that finds the end needs no other room.
  // A size of 0 may only mean the system gives none (files under /proc): the buffer grows as read.
  std::size_t Capacity = FileSize == 0              ? std::size_t(1) << 16
                         : FileSize < WholeFileRoom ? static_cast<std::size_t>(FileSize) + 1
                                                    : WholeFileRoom;
  TLargeBytes Read;
  std::size_t Used = 0;
  const char *Nul = nullptr;
  try {
    Read = TLargeBytes(Capacity);
    while (!Nul) {
      if (Used == Read.Size()) {
        TLargeBytes Larger(Read.Size() * 2);
        std::memcpy(Larger.Data(), Read.Data(), Used);
        Read = std::move(Larger);
      }
      const std::size_t Room = std::min(Read.Size() - Used, ReadPiece);
      const ssize_t Got = ::read(Fd, Read.Data() + Used, Room);
      if (Got == 0) break;
      if (Got < 0) {
        if (errno == EINTR) continue;
        throw TRunError("Cannot open file " + Path);
      }
      Nul = static_cast<const char *>(std::memchr(Read.Data() + Used, '\0', static_cast<std::size_t>(Got)));
      Used += static_cast<std::size_t>(Got);
    }
  } catch (...) {
    ::close(Fd);
    throw;
  }
  ::close(Fd);
  if (!Nul) {
    Lines.TakeText(std::move(Read), Used, false, 0);
    return;
  }
  const auto Text = static_cast<std::size_t>(Nul - Read.Data());
  const std::uint64_t Known = std::max<std::uint64_t>(FileSize, Used);
  Lines.TakeText(std::move(Read), Text, true, Known - Text);
}

} // namespace tornaline
