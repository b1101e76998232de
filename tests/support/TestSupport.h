#pragma once
// Small helpers shared by the engine tests: a window double that records what a run asks of
// it, a scratch folder, whole-file reads and writes, and running the command-line tool.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WindowOperations.h"

namespace tornaline::test {

// Records every window operation as one text: "status:Opening File", "box:Warning:<text>",
// "refresh", "refresh-status", "enabled:0" ...
class TRecordingWindow : public TWindowOperations {
public:
  void ShowMessageBox(const std::string &Text, const std::string &Caption) override;
  void SetStatus(const std::string &Text) override;
  void RefreshWindow() override;
  void RefreshStatus() override;
  void SetInputsEnabled(bool Enabled) override;

  std::vector<std::string> Calls;
  std::vector<std::string> Statuses() const; // the status texts alone, in order
  std::string Status;                        // the last status text
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TScratchFolder {
public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder &) = delete;
  TScratchFolder &operator=(const TScratchFolder &) = delete;
  std::string Path(const std::string &Name) const { return RootFolder + "/" + Name; }
  const std::string &Root() const { return RootFolder; }
  std::vector<std::string> Entries() const; // names in the folder, sorted
  static std::vector<std::string> ListFolder(const std::string &Folder);

private:
  std::string RootFolder;
};

std::string ReadFile(const std::string &Path);
void WriteFile(const std::string &Path, const std::string &Text);

struct TCommandResult {
  int ExitStatus = -1;
  std::string Stdout;
  std::string Stderr;
};

// Runs tornaline-cli with Arguments (no shell involved); InChild, when given, runs in the child
// just before the tool starts (to set a resource limit, say).
TCommandResult RunCli(const std::vector<std::string> &Arguments, const std::function<void()> &InChild = {});

// Splits CR LF terminated text into its lines.
std::vector<std::string> CrLfLines(std::string_view Text);

} // namespace tornaline::test

namespace tornaline::test {
// True when Path exists as anything (file, folder, link).
bool FileExistsForTest(const std::string &Path);
} // namespace tornaline::test
