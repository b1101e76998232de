// File faults that need another user or a resource limit: each runs the conversion in a child
// process, so the limits and the dropped privileges stay there.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "run/ConversionRun.h"
#include "base/RunError.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

std::string Motion() {
  std::string Text = "G0 X0 Y10\r\n";
  for (int I = 1; I <= 200; ++I) Text += "G1 X" + std::to_string(I) + " Y" + std::to_string(10 - I % 7) + " F250\r\n";
  return Text;
}

constexpr uid_t Nobody = 65534;

struct TChildOutcome {
  bool Threw = false;
  std::string Message;
  std::string LastStatus;
  bool UnlockedLast = false;
};

// Between the parts of the child's report: a message may hold line breaks.
const std::string Separator = "\x1f";

// Runs ProfileRun in a child after Prepare (which may drop privileges or set limits).
TChildOutcome RunInChild(const TRunFields &Fields, const std::function<bool()> &Prepare) {
  int Pipe[2];
  if (::pipe(Pipe) != 0) return {};
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::close(Pipe[0]);
    std::string Report;
    if (!Prepare()) {
      Report = "prepare-failed";
    } else {
      test::TRecordingWindow Window;
      try {
        ProfileRun(Fields, Window);
        Report = "0" + Separator;
      } catch (const TRunError &Error) {
        Report = "1" + Separator + Error.what();
      }
      Report += Separator + Window.Status + Separator +
                (Window.Calls.size() >= 2 && Window.Calls[Window.Calls.size() - 2] == "enabled:1" ? "1" : "0");
    }
    (void)!::write(Pipe[1], Report.data(), Report.size());
    ::_exit(0);
  }
  ::close(Pipe[1]);
  std::string Report;
  char Buffer[512];
  ssize_t Got;
  while ((Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0) Report.append(Buffer, static_cast<std::size_t>(Got));
  ::close(Pipe[0]);
  ::waitpid(Child, nullptr, 0);
  TChildOutcome Outcome;
  if (Report == "prepare-failed") {
    Outcome.Message = Report;
    return Outcome;
  }
  std::vector<std::string> Parts;
  std::size_t Begin = 0, End;
  while ((End = Report.find(Separator, Begin)) != std::string::npos) {
    Parts.push_back(Report.substr(Begin, End - Begin));
    Begin = End + 1;
  }
  Parts.push_back(Report.substr(Begin));
  if (Parts.size() >= 4) {
    Outcome.Threw = Parts[0] == "1";
    Outcome.Message = Parts[1];
    Outcome.LastStatus = Parts[2];
    Outcome.UnlockedLast = Parts[3] == "1";
  }
  return Outcome;
}

// Root reads and writes whatever the permission bits say: permission faults are only real
// for an ordinary user, so a root test run drops to "nobody" in the child.
bool DropToNobody() {
  if (::geteuid() != 0) return true; // already an ordinary user
  return ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

struct TFaultSetup {
  test::TScratchFolder Folder;
  TRunFields Fields;
  TFaultSetup() {
    ::chmod(Folder.Root().c_str(), 0777); // the unprivileged child must get in
    test::WriteFile(Folder.Path("in.nc"), Motion());
    ::chmod(Folder.Path("in.nc").c_str(), 0644);
    Fields = {Folder.Path("in.nc"), Folder.Path("out.nc"), "360", "5", "20", "", "M2"};
  }
};

TEST(FileFaults, UnreadableInput) {
  TFaultSetup Setup;
  ::chmod(Setup.Fields.InputPath.c_str(), 0000);
  if (::geteuid() == 0) ::chown(Setup.Fields.InputPath.c_str(), 0, 0);
  const auto Outcome = RunInChild(Setup.Fields, DropToNobody);
  if (Outcome.Message == "prepare-failed") GTEST_SKIP() << "no unprivileged user to run as: permission case not tried";
  EXPECT_TRUE(Outcome.Threw);
  EXPECT_EQ(Outcome.Message, "Cannot open file " + Setup.Fields.InputPath);
  EXPECT_EQ(Outcome.LastStatus, "Opening File");
  EXPECT_TRUE(Outcome.UnlockedLast);
  EXPECT_EQ(Setup.Folder.Entries(), std::vector<std::string>{"in.nc"});
}

TEST(FileFaults, ReadOnlyOutputFolder) {
  TFaultSetup Setup;
  ::mkdir(Setup.Folder.Path("locked").c_str(), 0555);
  ::chmod(Setup.Folder.Path("locked").c_str(), 0555);
  Setup.Fields.OutputPath = Setup.Folder.Path("locked/out.nc");
  const auto Outcome = RunInChild(Setup.Fields, DropToNobody);
  if (Outcome.Message == "prepare-failed") GTEST_SKIP() << "no unprivileged user to run as: permission case not tried";
  EXPECT_TRUE(Outcome.Threw);
  EXPECT_EQ(Outcome.Message, "Cannot create file " + Setup.Fields.OutputPath + "\nPermission denied");
  EXPECT_EQ(Outcome.LastStatus, "Saving File");
  EXPECT_TRUE(Outcome.UnlockedLast);
  ::chmod(Setup.Folder.Path("locked").c_str(), 0755);
  EXPECT_TRUE(test::TScratchFolder::ListFolder(Setup.Folder.Path("locked")).empty());
}

TEST(FileFaults, DiskFullDuringTheWrite) {
  TFaultSetup Setup;
  // A file size limit makes every write past it fail as a full disk would.
  const auto Outcome = RunInChild(Setup.Fields, [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit Limit{300, 300};
    return ::setrlimit(RLIMIT_FSIZE, &Limit) == 0;
  });
  EXPECT_TRUE(Outcome.Threw);
  // Past the limit a write fails with EFBIG where a full disk gives ENOSPC: the reason is the system's.
  EXPECT_EQ(Outcome.Message, "Cannot create file " + Setup.Fields.OutputPath + "\nFile too large");
  EXPECT_EQ(Outcome.LastStatus, "Saving File");
  EXPECT_TRUE(Outcome.UnlockedLast);
  EXPECT_EQ(Setup.Folder.Entries(), std::vector<std::string>{"in.nc"});
}

} // namespace
