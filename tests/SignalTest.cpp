// Ctrl-C, a shutdown or a closed terminal while the output is being written: the process ends
// as the signal says, and the folder holds nothing of the run, hidden files included. Each case
// interrupts a real conversion the moment its temporary file appears; the test runs under a
// ctest TIMEOUT, since a process that ignored the signal would never end.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/TestSupport.h"

namespace {

using namespace tornaline;

// A wavy profile of 40,000 moves: at a step of 0.5 degrees its output is some 600 MB, a good
// second of writing, long enough to be caught in the middle.
std::string LargeFragment() {
  std::string Text = "G0 X0 Y10\nG1 X0 Y5 F300\n";
  char Line[64];
  for (int I = 1; I <= 40000; ++I) {
    std::snprintf(Line, sizeof Line, "G1 X%.3f Y%.3f\n", I * 0.01, 5 + std::sin(I / 50.0));
    Text += Line;
  }
  return Text;
}

// Waits until a file whose name ends in ".part" is created in the folder Watch follows.
bool WaitForTemporaryFile(int Watch) {
  alignas(inotify_event) char Events[4096];
  for (;;) {
    pollfd Ready{Watch, POLLIN, 0};
    if (::poll(&Ready, 1, 20000) <= 0) return false;
    const ssize_t Got = ::read(Watch, Events, sizeof Events);
    if (Got <= 0) return false;
    for (ssize_t At = 0; At < Got;) {
      const auto *Event = reinterpret_cast<const inotify_event *>(Events + At);
      const std::string Name = Event->len ? Event->name : "";
      if (Name.size() > 5 && Name.compare(Name.size() - 5, 5, ".part") == 0) return true;
      At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
    }
  }
}

struct TInterrupted {
  bool Caught = false; // the temporary file appeared and the signal went out
  int Status = 0;      // as waitpid gives it
  std::vector<std::string> Entries;
};

// Converts a large fragment in a child, sends Signal the moment the temporary output appears,
// and lists the folder once the child has ended. Ignored: the child starts with Signal ignored.
TInterrupted InterruptRun(const std::string &Fragment, int Signal, bool Ignored) {
  TInterrupted Outcome;
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Fragment);
  const int Watch = ::inotify_init1(IN_CLOEXEC);
  if (Watch < 0 || ::inotify_add_watch(Watch, Folder.Root().c_str(), IN_CREATE) < 0) return Outcome;
  const std::string In = Folder.Path("in.nc"), Out = Folder.Path("out.nc");
  const pid_t Child = ::fork();
  if (Child == 0) {
    const int Null = ::open("/dev/null", O_RDWR);
    ::dup2(Null, STDOUT_FILENO);
    ::dup2(Null, STDERR_FILENO);
    const rlimit NoCore{0, 0}; // SIGQUIT would dump a core
    ::setrlimit(RLIMIT_CORE, &NoCore);
    if (Ignored) std::signal(Signal, SIG_IGN);
    ::execl(TORNALINE_CLI, TORNALINE_CLI, "--step-angle", "0.5", "--clearance", "30", "--header", "F300", In.c_str(), Out.c_str(),
            static_cast<char *>(nullptr));
    ::_exit(127);
  }
  Outcome.Caught = WaitForTemporaryFile(Watch);
  ::close(Watch);
  if (Outcome.Caught) ::kill(Child, Signal);
  ::waitpid(Child, &Outcome.Status, 0);
  Outcome.Entries = Folder.Entries();
  return Outcome;
}

TEST(Signals, EndTheRunWithoutLeavingItsTemporaryFile) {
  const std::string Fragment = LargeFragment();
  for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(Signal));
    const TInterrupted Outcome = InterruptRun(Fragment, Signal, false);
    ASSERT_TRUE(Outcome.Caught) << "no temporary file appeared";
    ASSERT_TRUE(WIFSIGNALED(Outcome.Status)) << "the run ended before the signal, status " << Outcome.Status;
    EXPECT_EQ(WTERMSIG(Outcome.Status), Signal);
    EXPECT_EQ(Outcome.Entries, std::vector<std::string>{"in.nc"});
  }
}

// A signal that whoever started the tool ignores (nohup ignores SIGHUP) stays ignored: the
// run goes on to its end and writes the whole output.
TEST(Signals, AnIgnoredSignalStaysIgnored) {
  const TInterrupted Outcome = InterruptRun(LargeFragment(), SIGHUP, true);
  ASSERT_TRUE(Outcome.Caught) << "no temporary file appeared";
  ASSERT_TRUE(WIFEXITED(Outcome.Status)) << "status " << Outcome.Status;
  EXPECT_EQ(WEXITSTATUS(Outcome.Status), 0);
  EXPECT_EQ(Outcome.Entries, (std::vector<std::string>{"in.nc", "out.nc"}));
}

} // namespace
