#include "run/PageWarmer.h"

#include <chrono>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace tornaline {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older systems refuse it and nothing is warmed
#endif

// One huge page at a time: the step is small beside the reading, large beside a call.
constexpr std::size_t Step = std::size_t(2) << 20;

} // namespace

TPageWarmer::TPageWarmer(void *Block, std::size_t Bytes, std::size_t AheadBytes) {
  if (!Block || Bytes < Step) return;
  try {
    Worker = std::thread([this, Block, Bytes, AheadBytes] { Warm(static_cast<char *>(Block), Bytes, AheadBytes); });
  } catch (const std::system_error &) {
    // No thread to be had: the run faults its pages in itself, as it would anyway.
  }
}

TPageWarmer::~TPageWarmer() {
  Stopping.store(true, std::memory_order_relaxed);
  if (Worker.joinable()) Worker.join();
}

void TPageWarmer::Warm(char *Begin, std::size_t Bytes, std::size_t AheadBytes) {
  // madvise wants whole pages; a partial page at either end is left to the run.
  const long Reported = ::sysconf(_SC_PAGESIZE);
  const std::size_t Page = Reported > 0 ? static_cast<std::size_t>(Reported) : 4096;
  const auto Address = reinterpret_cast<std::uintptr_t>(Begin);
  std::size_t Done = static_cast<std::size_t>((Address + Page - 1) / Page * Page - Address);
  while (Done < Bytes && !Stopping.load(std::memory_order_relaxed)) {
    if (Done > FilledBytes.load(std::memory_order_relaxed) + AheadBytes) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    const std::size_t Length = Bytes - Done < Step ? (Bytes - Done) / Page * Page : Step;
    if (Length == 0 || ::madvise(Begin + Done, Length, MADV_POPULATE_WRITE) != 0) return;
    Done += Length;
  }
}

} // namespace tornaline
