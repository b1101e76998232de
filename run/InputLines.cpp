#include "run/InputLines.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/RunError.h"

namespace tornaline {

void TInputLines::SetText(std::string Text) {
  const std::size_t Nul = Text.find('\0');
  if (Nul != std::string::npos) Text.resize(Nul);
  Buffer = std::move(Text);
  Spans.clear();
  const std::size_t N = Buffer.size();
  std::size_t Begin = 0;
  for (std::size_t I = 0; I < N; ++I) {
    const char C = Buffer[I];
    if (C != '\r' && C != '\n') continue;
    Spans.push_back({Begin, I - Begin});
    if (C == '\r' && I + 1 < N && Buffer[I + 1] == '\n') ++I;
    Begin = I + 1;
  }
  if (Begin < N) Spans.push_back({Begin, N - Begin});
}

void LoadLines(const std::string &Path, TInputLines &Lines) {
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) throw TRunError("Cannot open file " + Path);
  std::string Text;
  struct stat Info {};
  if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size > 0)
    Text.reserve(static_cast<std::size_t>(Info.st_size));
  char Chunk[1 << 16];
  for (;;) {
    const ssize_t Got = ::read(Fd, Chunk, sizeof Chunk);
    if (Got == 0) break;
    if (Got < 0) {
      if (errno == EINTR) continue;
      ::close(Fd);
      throw TRunError("Cannot open file " + Path);
    }
    Text.append(Chunk, static_cast<std::size_t>(Got));
  }
  ::close(Fd);
  Lines.SetText(std::move(Text));
}

} // namespace tornaline
