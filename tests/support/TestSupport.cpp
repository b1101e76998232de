/*
 * Records window calls as strings, manages temporary folders and runs the command-line tool as a
 * child process. RunCli builds on the other helpers: the child writes its output into files in a
 * TScratchFolder, and once it has ended ReadFile fetches them, before the folder goes.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tornaline::test {

void TRecordingWindow::ShowMessageBox(const std::string &Text, const std::string &Caption) {
  Calls.push_back("box:" + Caption + ":" + Text);
}
void TRecordingWindow::SetStatus(const std::string &Text) {
  Status = Text;
  Calls.push_back("status:" + Text);
}
void TRecordingWindow::RefreshWindow() { Calls.push_back("refresh"); }
void TRecordingWindow::RefreshStatus() { Calls.push_back("refresh-status"); }
void TRecordingWindow::SetInputsEnabled(bool Enabled) { Calls.push_back(Enabled ? "enabled:1" : "enabled:0"); }

std::vector<std::string> TRecordingWindow::Statuses() const {
  std::vector<std::string> Texts;
  // Searching back from position 0 tests the prefix alone, so "refresh-status" is passed over;
  // "status:Opening File" loses its 7 characters and gives "Opening File".
  for (const auto &Call : Calls)
    if (Call.rfind("status:", 0) == 0) Texts.push_back(Call.substr(7));
  return Texts;
}

TScratchFolder::TScratchFolder() {
  // mkdtemp writes the real name over the X's, so it needs this writable string, which afterwards
  // holds the folder's path.
  std::string Pattern = (std::filesystem::temp_directory_path() / "tornaline-test.XXXXXX").string();
  if (!::mkdtemp(Pattern.data())) throw std::runtime_error("mkdtemp failed");
  RootFolder = Pattern;
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;
  // Give back write permission first: some tests make folders read-only.
  for (auto &Entry : std::filesystem::recursive_directory_iterator(RootFolder, Ignored))
    if (Entry.is_directory(Ignored))
      std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, Ignored);
  // The loop above does not yield the root itself, and without write permission there its entries
  // could not be removed.
  std::filesystem::permissions(RootFolder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               Ignored);
  std::filesystem::remove_all(RootFolder, Ignored);
}

std::vector<std::string> TScratchFolder::Entries() const { return ListFolder(RootFolder); }

std::vector<std::string> TScratchFolder::ListFolder(const std::string &Folder) {
  std::vector<std::string> Names;
  for (const auto &Entry : std::filesystem::directory_iterator(Folder))
    Names.push_back(Entry.path().filename().string());
  // The iterator's order is unspecified; sorting lets tests compare whole lists.
  std::sort(Names.begin(), Names.end());
  return Names;
}

std::string ReadFile(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + Path);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

void WriteFile(const std::string &Path, const std::string &Text) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Text;
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

TCommandResult RunCli(const std::vector<std::string> &Arguments, const std::function<void()> &InChild) {
  TScratchFolder Capture;
  const std::string OutPath = Capture.Path("stdout"), ErrPath = Capture.Path("stderr");
  const pid_t Child = ::fork();
  if (Child == 0) {
    FILE *Out = std::freopen(OutPath.c_str(), "w", stdout);
    FILE *Err = std::freopen(ErrPath.c_str(), "w", stderr);
    // _exit leaves without flushing stdio buffers copied from the parent or running its exit
    // handlers, which would act a second time here.
    if (!Out || !Err) ::_exit(127);
    if (InChild) InChild();
    std::vector<char *> Argv;
    std::string Program = TORNALINE_CLI;
    Argv.push_back(Program.data());
    // execv wants pointers to non-const characters and a closing null, hence the copies, which
    // must outlive Argv.
    std::vector<std::string> Copies = Arguments;
    for (auto &A : Copies) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    ::execv(Program.c_str(), Argv.data());
    ::_exit(127);
  }
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  TCommandResult Result;
  // A child ended by a signal has no exit status and gives -1.
  Result.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  Result.Stdout = ReadFile(OutPath);
  Result.Stderr = ReadFile(ErrPath);
  return Result;
}

// "a\r\n\r\nb" gives "a", "" and "b"; "a\r\n" gives just "a", and empty text no lines. A lone CR
// or LF stays inside its line.
std::vector<std::string> CrLfLines(std::string_view Text) {
  std::vector<std::string> Lines;
  std::size_t Begin = 0;
  for (;;) {
    const std::size_t End = Text.find("\r\n", Begin);
    if (End == std::string_view::npos) break;
    Lines.emplace_back(Text.substr(Begin, End - Begin));
    Begin = End + 2;
  }
  if (Begin < Text.size()) Lines.emplace_back(Text.substr(Begin)); // unterminated rest, shown as is
  return Lines;
}

} // namespace tornaline::test

namespace tornaline::test {
bool FileExistsForTest(const std::string &Path) {
  // lstat looks at a link itself, so one whose target is gone still counts as existing.
  struct stat Info {};
  return ::lstat(Path.c_str(), &Info) == 0;
}
} // namespace tornaline::test
