#include "base/OutputFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/RunError.h"

namespace tornaline {

namespace {

// Moves From to To unless To exists (a file, a folder or a dangling link alike).
bool MoveWithoutReplacing(const std::string &From, const std::string &To) {
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // File systems without the no-replace rename: link(2) refuses an existing name as well.
  if (::link(From.c_str(), To.c_str()) != 0) return false;
  ::unlink(From.c_str());
  return true;
}

} // namespace

TOutputFile::TOutputFile(std::string Path) : FinalPath(std::move(Path)) {}

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Create() {
  const std::size_t Slash = FinalPath.rfind('/');
  const std::string Folder = Slash == std::string::npos ? std::string() : FinalPath.substr(0, Slash + 1);
  std::string Base = Slash == std::string::npos ? FinalPath : FinalPath.substr(Slash + 1);
  if (Base.size() > 100) Base.resize(100); // leave room for the suffix within NAME_MAX
  const auto Seed = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(::getpid()) << 32));
  for (unsigned Try = 0; Try < 100; ++Try) {
    char Suffix[40];
    std::snprintf(Suffix, sizeof Suffix, ".%08llx.part", (Seed + Try * 0x9E3779B97F4A7C15ULL) & 0xFFFFFFFFULL);
    TempPath = Folder + "." + Base + Suffix;
    // 0666 less the umask, as for any file the user makes.
    Fd = ::open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd >= 0) return true;
    if (errno != EEXIST) break;
  }
  TempPath.clear();
  Broken = true;
  return false;
}

void TOutputFile::Reserve(std::uint64_t Bytes) {
  if (Broken || Fd < 0 || Bytes <= Written) return;
  // The size stays what has been written; a refusal (no room, no support) changes nothing
  // and leaves the writes to find their room as usual.
  if (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(Written), static_cast<off_t>(Bytes - Written)) == 0)
    Reserved = Bytes;
}

bool TOutputFile::Write(std::string_view Data) {
  if (Broken || Fd < 0) {
    Broken = true;
    return false;
  }
  // At most 1 MB a call: larger writes make the system look for larger blocks of memory for
  // the file's cache, and when memory is fragmented that search can cost more than the copy
  // (on one machine a 2.6 MB write now and then took several times as long as 1 MB ones).
  // Cut where the file's offset is a whole megabyte: the cache takes aligned pieces in fewer,
  // larger blocks (190 MB went out some 4% faster).
  constexpr std::size_t MostAtOnce = std::size_t(1) << 20;
  while (!Data.empty()) {
    const std::size_t ToBoundary = MostAtOnce - static_cast<std::size_t>(Written % MostAtOnce);
    const ssize_t Done = ::write(Fd, Data.data(), Data.size() < ToBoundary ? Data.size() : ToBoundary);
    if (Done < 0) {
      if (errno == EINTR) continue;
      Broken = true;
      return false;
    }
    Data.remove_prefix(static_cast<std::size_t>(Done));
    Written += static_cast<std::uint64_t>(Done);
  }
  return true;
}

void TOutputFile::Commit() {
  bool Ok = !Broken && Fd >= 0;
  // Room set aside beyond the end is given back: cutting the file at its own size does it. The
  // file is whole either way, so a refusal here costs disk space only.
  if (Ok && Reserved > Written) (void)::ftruncate(Fd, static_cast<off_t>(Written));
  if (Fd >= 0) {
    if (::close(Fd) != 0) Ok = false;
    Fd = -1;
  }
  if (Ok && MoveWithoutReplacing(TempPath, FinalPath)) {
    TempPath.clear();
    return;
  }
  Discard();
  throw TRunError("Cannot create file " + FinalPath);
}

void TOutputFile::Discard() {
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
  if (!TempPath.empty()) {
    ::unlink(TempPath.c_str());
    TempPath.clear();
  }
  Broken = true;
}

} // namespace tornaline
