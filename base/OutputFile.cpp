#include "base/OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/RunError.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tornaline {

namespace {

#ifdef __EMSCRIPTEN__
// Gives a file in the browser's memory the size Bytes, less than it has, without the copy that
// ftruncate makes of all the rest (its room beyond stays with it until it goes). 0 where the
// file is not one the page holds in memory.
EM_JS(int, CutMemoryFile, (int Fd, double Bytes), {
  var Stream = FS.getStream(Fd);
  if (!Stream || typeof Stream.node.usedBytes != 'number' || Bytes > Stream.node.usedBytes) return 0;
  Stream.node.usedBytes = Bytes;
  return 1;
});
#endif

// Moves From to To unless To exists (a file, a folder or a dangling link alike).
bool MoveWithoutReplacing(const std::string &From, const std::string &To) {
#ifdef __EMSCRIPTEN__
  // The browser's files are the page's own and its one thread makes them: none can appear
  // between the look and the move.
  struct stat Info {};
  if (::lstat(To.c_str(), &Info) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(From.c_str(), To.c_str()) == 0;
#else
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // File systems without the no-replace rename: link(2) refuses an existing name as well.
  if (::link(From.c_str(), To.c_str()) != 0) return false;
  ::unlink(From.c_str());
  return true;
#endif
}

// The temporary file a signal handler removes, kept where a handler may read it: every value
// a volatile sig_atomic_t, the path one character an element. Written only while Armed is 0,
// by the one TOutputFile that holds it: the program writes one output at a time.
constexpr std::size_t SignalledPathRoom = PATH_MAX;
volatile std::sig_atomic_t SignalledPath[SignalledPathRoom];
volatile std::sig_atomic_t SignalledFd = -1;
volatile std::sig_atomic_t Armed = 0;

} // namespace

void RemoveTemporaryOutputNow() noexcept {
  if (!Armed) return;
  Armed = 0;
  // Emptied first: the room set aside goes back even while the descriptor stays open.
  if (SignalledFd >= 0) (void)::ftruncate(SignalledFd, 0);
  char Path[SignalledPathRoom];
  std::size_t Length = 0;
  while (Length + 1 < SignalledPathRoom && SignalledPath[Length] != 0) {
    Path[Length] = static_cast<char>(SignalledPath[Length]);
    ++Length;
  }
  Path[Length] = '\0';
  ::unlink(Path);
}

namespace {

extern "C" void EndOnSignal(int Signal) {
  RemoveTemporaryOutputNow();
  std::signal(Signal, SIG_DFL);
  std::raise(Signal); // delivered as the handler returns, the signal then no longer blocked
}

} // namespace

void RemoveTemporaryOutputOnEndingSignals() {
  const int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction Action {};
  Action.sa_handler = EndOnSignal;
  sigemptyset(&Action.sa_mask);
  for (int Signal : Signals) sigaddset(&Action.sa_mask, Signal);
  for (int Signal : Signals) {
    struct sigaction Before {};
    if (::sigaction(Signal, nullptr, &Before) == 0 && Before.sa_handler == SIG_IGN) continue;
    ::sigaction(Signal, &Action, nullptr);
  }
}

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
    // Signals wait while the file is made and handed over: one that ended the process between
    // the two would leave the file behind.
    sigset_t All, Before;
    sigfillset(&All);
    sigprocmask(SIG_BLOCK, &All, &Before);
    // 0666 less the umask, as for any file the user makes.
    Fd = ::open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int OpenError = errno;
    if (Fd >= 0) HandOverToSignals();
    sigprocmask(SIG_SETMASK, &Before, nullptr);
    if (Fd >= 0) return true;
    errno = OpenError;
    if (errno != EEXIST) break;
  }
  Fail(errno);
  TempPath.clear();
  return false;
}

void TOutputFile::Fail(int Error) {
  if (!Broken) Reason = Error;
  Broken = true;
}

// Puts the temporary file within a signal handler's reach, unless another output holds it.
void TOutputFile::HandOverToSignals() {
  if (Armed || TempPath.size() >= SignalledPathRoom) return;
  for (std::size_t I = 0; I < TempPath.size(); ++I) SignalledPath[I] = static_cast<unsigned char>(TempPath[I]);
  SignalledPath[TempPath.size()] = 0;
  SignalledFd = Fd;
  Armed = 1;
  HeldBySignals = true;
}

// Takes the temporary file out of a signal handler's reach: its descriptor before it closes,
// its path before that is renamed or removed.
void TOutputFile::Disown(bool PathToo) {
  if (!HeldBySignals) return;
  SignalledFd = -1;
  if (!PathToo) return;
  Armed = 0;
  HeldBySignals = false;
}

void TOutputFile::Reserve(std::uint64_t Bytes) {
  if (Broken || Fd < 0 || Bytes <= Written) return;
  // The size stays what has been written; a refusal (no room, no support) changes nothing
  // and leaves the writes to find their room as usual.
#ifdef __EMSCRIPTEN__
  // A browser's file in memory grows by an eighth at a time, copying all it holds at each step:
  // room for the whole output at once. The file's size grows with it; Commit cuts it back.
  if (::posix_fallocate(Fd, static_cast<off_t>(Written), static_cast<off_t>(Bytes - Written)) == 0) Reserved = Bytes;
#else
  if (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(Written), static_cast<off_t>(Bytes - Written)) == 0)
    Reserved = Bytes;
#endif
}

bool TOutputFile::Write(std::string_view Data) {
  if (Broken || Fd < 0) {
    Fail(EBADF);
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
      Fail(errno);
      return false;
    }
    Data.remove_prefix(static_cast<std::size_t>(Done));
    Written += static_cast<std::uint64_t>(Done);
  }
  return true;
}

void TOutputFile::Commit() {
  if (Fd < 0) Fail(EBADF);
  // Room set aside beyond the end is given back: cutting the file at its own size does it. The
  // file is whole either way, so a refusal here costs disk space only.
#ifdef __EMSCRIPTEN__
  if (!Broken && Reserved > Written && !CutMemoryFile(Fd, static_cast<double>(Written)))
#else
  if (!Broken && Reserved > Written)
#endif
    (void)::ftruncate(Fd, static_cast<off_t>(Written));
  if (Fd >= 0) {
    Disown(false);
    if (::close(Fd) != 0) Fail(errno);
    Fd = -1;
  }
  if (!Broken) {
    if (MoveWithoutReplacing(TempPath, FinalPath)) {
      Disown(true);
      TempPath.clear();
      return;
    }
    Fail(errno);
  }
  const int Error = Reason;
  Discard();
  throw TRunError("Cannot create file " + FinalPath + (Error != 0 ? "\n" + std::string(std::strerror(Error)) : ""));
}

void TOutputFile::Discard() {
  if (Fd >= 0) {
    Disown(false);
    ::close(Fd);
    Fd = -1;
  }
  if (!TempPath.empty()) {
    ::unlink(TempPath.c_str());
    Disown(true);
    TempPath.clear();
  }
  Broken = true;
}

} // namespace tornaline
