#include "base/InputLines.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/LineBegins.h"
#include "base/RunError.h"

namespace tornaline {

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
