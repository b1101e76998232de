#pragma once
// The output file is written into a temporary file beside it and moved into place only when
// complete, by an operation that refuses to replace an existing file. A user's file is thus
// never overwritten, and never left half-written: on any failure the temporary file goes, and
// a signal that ends the process can take it too (RemoveTemporaryOutputNow).
#include <cstdint>
#include <string>
#include <string_view>

namespace tornaline {

// The largest output file written, and where that limit comes from, for the refusal of a larger job.
struct TOutputLimit {
  std::uint64_t Bytes;
  const char *Reason;
};
#ifdef __EMSCRIPTEN__
// A browser holds the file in memory, then a copy of it for the download: past 1 GiB a page
// risks running out of memory halfway.
constexpr TOutputLimit OutputFileLimit{1073741824ULL, "the 1 GB a browser page can write"};
#else
// One byte less than 4 GiB, the most one file can hold on the FAT32 USB sticks that carry
// programs to most controllers.
constexpr TOutputLimit OutputFileLimit{4294967295ULL, "the 4 GB one file can have on a USB stick"};
#endif

class TOutputFile {
public:
  explicit TOutputFile(std::string Path);
  ~TOutputFile();
  TOutputFile(const TOutputFile &) = delete;
  TOutputFile &operator=(const TOutputFile &) = delete;

  // Creates the temporary file in the output's folder. False when it cannot.
  bool Create();
  // Sets aside room on disk for about Bytes of output, so that the writes need not look for
  // it block by block; what is left unused is given back on Commit. Only a hint: it does
  // nothing where the file system cannot.
  void Reserve(std::uint64_t Bytes);
  // Appends bytes; false (and remembered) on a short or failed write.
  bool Write(std::string_view Data);
  bool Failed() const { return Broken; }
  // Closes the temporary file and gives it the output's name. Raises TRunError
  // "Cannot create file <Path>" on any failure, the temporary file removed, with the system's
  // reason on a second line ("No space left on device").
  void Commit();
  // Removes the temporary file, if any. Safe to call twice.
  void Discard();

  const std::string &TemporaryPath() const { return TempPath; }

private:
  void Fail(int Error);
  void HandOverToSignals();
  void Disown(bool PathToo);

  std::string FinalPath;
  std::string TempPath;
  int Fd = -1;
  bool Broken = false;
  int Reason = 0; // errno of the first failure
  bool HeldBySignals = false;
  std::uint64_t Written = 0;
  std::uint64_t Reserved = 0;
};

// Removes the temporary file of the output being written, if any, and gives its disk room
// back: for the handler of a signal that ends the process, which may call nothing else of the
// program. Async-signal-safe.
void RemoveTemporaryOutputNow() noexcept;

// Has SIGINT, SIGTERM, SIGHUP and SIGQUIT end the process as they would have, the temporary
// output of a running conversion removed first. A signal ignored by whoever started the process
// (nohup, a background job) stays ignored. For a program's start.
void RemoveTemporaryOutputOnEndingSignals();

} // namespace tornaline
