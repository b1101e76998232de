#include "base/InputLines.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/LineBegins.h"
#include "base/RunError.h"

namespace tornaline {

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
