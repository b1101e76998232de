// Input files as accidents hand them over: a FIFO, a socket or a device named as the input, a
// NUL byte, a huge sparse file, a byte-order mark. A wrong answer here hangs or eats memory, so
// these tests run under a ctest TIMEOUT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "base/InputLines.h"
#include "base/RunError.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

const std::string Motion = "G0 X0 Y10\r\nG1 X20 Y5 F250\r\nG1 X40 Y5\r\n";
const std::string NotPlain = "The input file is not a plain file\n\nPlease check";

// A Unix socket bound at Path, as a running program leaves one; closed with the test.
struct TBoundSocket {
  int Fd = -1;
  explicit TBoundSocket(const std::string &Path) {
    Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (Fd < 0 || ::bind(Fd, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0)
      throw std::runtime_error("cannot bind a socket at " + Path);
  }
  ~TBoundSocket() { ::close(Fd); }
};

struct TSpecialFile {
  const char *Kind;
  std::string Path; // "fifo" and "socket" are made in the scratch folder
};

// Each would hang a reader or never let it finish: a FIFO no one writes to, endless devices.
std::vector<TSpecialFile> SpecialFiles(const test::TScratchFolder &Folder) {
  return {{"FIFO without a writer", Folder.Path("fifo")},
          {"socket", Folder.Path("socket")},
          {"endless zeros", "/dev/zero"},
          {"endless random bytes", "/dev/urandom"}};
}

struct TSpecialFolder {
  test::TScratchFolder Folder;
  std::unique_ptr<TBoundSocket> Socket;
  TSpecialFolder() {
    if (::mkfifo(Folder.Path("fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    Socket = std::make_unique<TBoundSocket>(Folder.Path("socket"));
    test::WriteFile(Folder.Path("taken.nc"), "someone's program");
  }
};

TEST(InputFile, WhatIsNoPlainFileIsRefusedAtOnce) {
  TSpecialFolder Setup;
  const std::vector<std::string> Before = Setup.Folder.Entries();
  for (const TSpecialFile &Special : SpecialFiles(Setup.Folder)) {
    SCOPED_TRACE(Special.Kind);
    // Converting, checking, and converting onto an existing output: the input is refused first.
    const std::vector<std::vector<std::string>> Runs = {
        {Special.Path, Setup.Folder.Path("out.nc")},
        {"--check", Special.Path},
        {Special.Path, Setup.Folder.Path("taken.nc")},
    };
    for (const auto &Arguments : Runs) {
      const test::TCommandResult Result = test::RunCli(Arguments);
      EXPECT_EQ(Result.ExitStatus, 1) << Arguments[0];
      EXPECT_EQ(Result.Stderr, NotPlain + "\n") << Arguments[0];
      EXPECT_EQ(Result.Stdout, "") << Arguments[0];
    }
    // The window's run shows the same refusal; its preview raises it.
    test::TRecordingWindow Window;
    const TRunFields Fields{Special.Path, Setup.Folder.Path("out.nc"), "360", "5", "10.0", "", "M2"};
    const TRunResult Result = ProfileRun(Fields, Window);
    EXPECT_EQ(Result.Outcome, roRefused);
    EXPECT_EQ(Window.Calls, (std::vector<std::string>{"box:Warning:" + NotPlain, "status:Conversion Aborted"}));
    try {
      PreviewInput(Fields);
      ADD_FAILURE() << "the preview read it";
    } catch (const TRunError &Error) {
      EXPECT_EQ(std::string(Error.what()), NotPlain);
    }
    EXPECT_EQ(Setup.Folder.Entries(), Before);
  }
}

// A file swapped for a FIFO or a device after the checks: the load itself never waits on it.
TEST(InputFile, TheLoadNeverReadsWhatIsNoPlainFile) {
  TSpecialFolder Setup;
  std::vector<TSpecialFile> Cases = SpecialFiles(Setup.Folder);
  Cases.push_back({"folder", Setup.Folder.Root()});
  for (const TSpecialFile &Special : Cases) {
    TInputLines Lines;
    try {
      LoadLines(Special.Path, Lines);
      ADD_FAILURE() << Special.Kind << ": loaded";
    } catch (const TRunError &Error) {
      EXPECT_EQ(std::string(Error.what()), "Cannot open file " + Special.Path) << Special.Kind;
    }
  }
}

struct TNulCase {
  std::string Text;
  std::vector<std::string> Lines;
  std::size_t NulLine;
  std::uint64_t Unread;
};

TEST(InputFile, ANulByteEndsTheTextAndSaysWhereAndHowMuchWasLeft) {
  const TNulCase Cases[] = {
      {std::string("G1 X1\nG1\0 X2\nG1 X3", 17), {"G1 X1", "G1"}, 2, 9}, // in the middle of a line
      {std::string("G1 X1\r\n\0\0\0", 10), {"G1 X1"}, 2, 3},                 // on a line of its own
      {std::string("\0G1 X1", 6), {}, 1, 6},                                   // the very first byte
      {std::string("G1 X1\0", 6), {"G1 X1"}, 1, 1},                            // the very last byte
      {std::string("\xEF\xBB\xBFG1\0", 6), {"G1"}, 1, 1},                     // behind a byte-order mark
      {"G1 X1\nG1 X2\n", {"G1 X1", "G1 X2"}, 0, 0},                            // none: all read
  };
  for (const TNulCase &C : Cases) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), C.Text);
    TInputLines Set, Loaded;
    Set.SetText(C.Text);
    LoadLines(Folder.Path("in.nc"), Loaded);
    for (const TInputLines *Lines : {&Set, &Loaded}) {
      std::vector<std::string> Got;
      for (std::size_t I = 0; I < Lines->Count(); ++I) Got.emplace_back((*Lines)[I]);
      EXPECT_EQ(Got, C.Lines);
      EXPECT_EQ(Lines->NulLine(), C.NulLine);
      EXPECT_EQ(Lines->UnreadBytes(), C.Unread);
    }
  }
}

TEST(InputFile, TheRunAndTheCheckNameTheNul) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Motion + std::string("G1 X60\0 Y0\r\nG1 X80 Y0\r\n", 23));
  const std::string Finding =
      "4: a NUL byte ends the text here: the rest of the file, 17 bytes from the NUL on, was not read";
  // The window's run and the preview list it with the other findings.
  test::TRecordingWindow Window;
  const TRunFields Fields{Folder.Path("in.nc"), Folder.Path("out.nc"), "360", "5", "30", "F300", "M2"};
  const TRunResult Result = ProfileRun(Fields, Window);
  ASSERT_EQ(Result.Findings.size(), 1u);
  EXPECT_EQ(Result.Findings[0].Kind, fkStoppedAtNul);
  EXPECT_EQ(FindingText(Result.Findings[0]), Finding);
  const TInputPreview Preview = PreviewInput(Fields);
  ASSERT_EQ(Preview.Findings.size(), 1u);
  EXPECT_EQ(FindingText(Preview.Findings[0]), Finding);
  // The command line's check says it and counts it.
  const test::TCommandResult Check = test::RunCli({"--check", "--clearance", "30", "--header", "F300", Folder.Path("in.nc")});
  EXPECT_EQ(Check.ExitStatus, 2);
  EXPECT_EQ(Check.Stdout.rfind(Finding + "\n1 finding: reading stopped at a NUL byte (1)\n", 0), 0u) << Check.Stdout;
}

// A 5 GB file whose text ends at byte 35, the rest a hole: reading stops at the NUL behind the
// text, so the tool never needs the file's size in memory. Its address space is held to 1 GB.
TEST(InputFile, ASparseFileIsReadOnlyUpToItsText) {
  test::TScratchFolder Folder;
  const std::string Path = Folder.Path("sparse.nc");
  const std::string Text = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n";
  ASSERT_EQ(Text.size(), 35u);
  test::WriteFile(Path, Text);
  ASSERT_EQ(::truncate(Path.c_str(), 5'000'000'000), 0);
  const auto OneGigabyte = [] {
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer sets terabytes of address space aside for itself: no limit there.
    const rlimit Limit{1u << 30, 1u << 30};
    ::setrlimit(RLIMIT_AS, &Limit);
#endif
  };
  const std::string Finding =
      "4: a NUL byte ends the text here: the rest of the file, 4999999965 bytes from the NUL on, was not read\n";
  const test::TCommandResult Check = test::RunCli({"--check", "--clearance", "30", Path}, OneGigabyte);
  EXPECT_EQ(Check.ExitStatus, 2) << Check.Stderr;
  EXPECT_EQ(Check.Stdout.rfind(Finding, 0), 0u) << Check.Stdout;
  const test::TCommandResult Run =
      test::RunCli({"--verbose", "--clearance", "30", "--header", "F300", Path, Folder.Path("out.nc")}, OneGigabyte);
  EXPECT_EQ(Run.ExitStatus, 0) << Run.Stderr;
  EXPECT_NE(Run.Stderr.find(Finding), std::string::npos) << Run.Stderr;
  EXPECT_NE(test::ReadFile(Folder.Path("out.nc")).find("G1 F250.0000 X20.0000 Z5.0000"), std::string::npos);
}

// An editor's UTF-8 mark in front of "G20" must not take the G20 with it: the inch program would
// come out 25.4 times too small.
TEST(InputFile, AByteOrderMarkAtTheStartIsSkippedInBothReadings) {
  const std::string Inches = "G20\r\nG0 X0 Y1\r\nG1 X1 Y0.5 F10\r\nG1 X2 Y0.5\r\n";
  for (const char *Reading : {"exact", "cam"}) {
    SCOPED_TRACE(Reading);
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("plain.nc"), Inches);
    test::WriteFile(Folder.Path("marked.nc"), "\xEF\xBB\xBF" + Inches);
    for (const char *Name : {"plain", "marked"}) {
      const std::string In = Folder.Path(std::string(Name) + ".nc");
      const std::string Out = Folder.Path(std::string(Name) + ".out");
      ASSERT_EQ(test::RunCli({"--reading", Reading, "--clearance", "30", "--header", "F300", In, Out}).ExitStatus, 0);
    }
    const std::string Marked = test::ReadFile(Folder.Path("marked.out"));
    EXPECT_EQ(Marked, test::ReadFile(Folder.Path("plain.out")));
    EXPECT_NE(Marked.find("X50.8000"), std::string::npos); // 2 inches
    EXPECT_EQ(test::RunCli({"--reading", Reading, "--clearance", "30", "--check", Folder.Path("marked.nc")}).Stdout,
              test::RunCli({"--reading", Reading, "--clearance", "30", "--check", Folder.Path("plain.nc")}).Stdout);
  }
}

} // namespace
