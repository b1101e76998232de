#include "run/InputLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/RunError.h"

namespace tornaline {

namespace {

// Where Byte first occurs in Text[From, Length), else Length. memchr skips the bytes of a
// line many at a time: at a million lines, a byte-by-byte walk is a noticeable share of the
// whole reading.
std::size_t Find(const char *Text, std::size_t From, std::size_t Length, char Byte) {
  const void *At = From < Length ? std::memchr(Text + From, Byte, Length - From) : nullptr;
  return At ? static_cast<std::size_t>(static_cast<const char *>(At) - Text) : Length;
}

// Calls Visit(Begin) with where each line after a break begins: after an LF, after a CR LF,
// after a lone CR.
template <class TVisit>
void ForEachBreak(const char *Text, std::size_t Length, TVisit Visit) {
  std::size_t LineFeed = Find(Text, 0, Length, '\n');
  std::size_t Return = Find(Text, 0, Length, '\r');
  while (LineFeed < Length || Return < Length) {
    if (LineFeed < Return) {
      Visit(LineFeed + 1);
      LineFeed = Find(Text, LineFeed + 1, Length, '\n');
    } else if (Return + 1 == LineFeed && LineFeed < Length) {
      Visit(LineFeed + 1);
      Return = Find(Text, LineFeed + 1, Length, '\r');
      LineFeed = Find(Text, LineFeed + 1, Length, '\n');
    } else {
      Visit(Return + 1);
      Return = Find(Text, Return + 1, Length, '\r');
    }
  }
}

// Appends where each line begins and, last, one past the final line's break (or one past the
// text when that line has none).
template <class TBegins>
void FindLineBegins(const char *Text, std::size_t Length, TBegins &Begins) {
  using TOffset = typename TBegins::value_type;
  Begins.push_back(0);
  ForEachBreak(Text, Length, [&](std::size_t Begin) { Begins.push_back(static_cast<TOffset>(Begin)); });
  if (Length > 0 && Text[Length - 1] != '\n' && Text[Length - 1] != '\r') Begins.push_back(static_cast<TOffset>(Length + 1));
}

} // namespace

void TInputLines::TakeText(TLargeBytes Text, std::size_t Used) {
  Buffer = std::move(Text);
  const void *Nul = Used ? std::memchr(Buffer.Data(), '\0', Used) : nullptr;
  Length = Nul ? static_cast<std::size_t>(static_cast<const char *>(Nul) - Buffer.Data()) : Used;
  std::size_t Breaks = 0;
  ForEachBreak(Buffer.Data(), Length, [&](std::size_t) { ++Breaks; });
  const bool LastLineOpen = Length > 0 && Buffer.Data()[Length - 1] != '\n' && Buffer.Data()[Length - 1] != '\r';
  LineCount = Breaks + (LastLineOpen ? 1 : 0);
  NarrowBegins.clear();
  WideBegins.clear();
  // Counted first, so the index is laid out once at its final size.
  if (Length + 1 <= UINT32_MAX) {
    NarrowBegins.reserve(LineCount + 1);
    FindLineBegins(Buffer.Data(), Length, NarrowBegins);
  } else {
    WideBegins.reserve(LineCount + 1);
    FindLineBegins(Buffer.Data(), Length, WideBegins);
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
