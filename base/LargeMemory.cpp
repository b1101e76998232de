#include "base/LargeMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tornaline {

#ifdef __EMSCRIPTEN__
// A browser's memory is one growing array: no pages to map, so every block comes from the heap.
void *TakeLargeMemory(std::size_t Bytes) { return ::operator new(Bytes); }

std::size_t LargeMemoryRoom(std::size_t Bytes) { return Bytes; }

void GiveBackLargeMemory(void *Block, std::size_t) noexcept { ::operator delete(Block); }
#else

namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t(1) << 21;
// Below this the heap serves. From here on a block is cheaper on huge pages: a 2 MB page
// costs about as much as a dozen 4 KB page faults on a virtual machine, and a block this
// size would take sixty-four of them.
constexpr std::size_t OwnMapping = std::size_t(256) << 10;

std::uintptr_t RoundUp(std::uintptr_t Value, std::uintptr_t Step) { return (Value + Step - 1) / Step * Step; }

std::size_t PageSize() {
  static const std::size_t Size = [] {
    const long Reported = ::sysconf(_SC_PAGESIZE);
    return Reported > 0 ? static_cast<std::size_t>(Reported) : std::size_t(4096);
  }();
  return Size;
}

// The length of the mapping behind a block of Bytes: whole huge pages, so that its last part
// is not left to small pages. Pages never touched cost nothing.
std::size_t MappedLength(std::size_t Bytes) { return RoundUp(RoundUp(Bytes, PageSize()), HugePage); }

} // namespace

void *TakeLargeMemory(std::size_t Bytes) {
  if (Bytes < OwnMapping) return ::operator new(Bytes);
  const std::size_t Length = MappedLength(Bytes);
  if (Length < Bytes || Length + HugePage < Length) throw std::bad_alloc();
  // A huge page's worth to spare, cut off again on either side so that the block starts on a
  // 2 MB boundary: only whole aligned 2 MB stretches can be backed by a huge page.
  const std::size_t Spare = Length + HugePage;
  void *Mapped = ::mmap(nullptr, Spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Mapped == MAP_FAILED) throw std::bad_alloc();
  const auto Begin = reinterpret_cast<std::uintptr_t>(Mapped);
  const std::uintptr_t Start = RoundUp(Begin, HugePage);
  if (Start > Begin) ::munmap(Mapped, Start - Begin);
  const std::uintptr_t End = Start + Length;
  if (Begin + Spare > End) ::munmap(reinterpret_cast<void *>(End), Begin + Spare - End);
  // Refused where huge pages are off; the block then works on small pages as before.
  ::madvise(reinterpret_cast<void *>(Start), Length, MADV_HUGEPAGE);
  return reinterpret_cast<void *>(Start);
}

std::size_t LargeMemoryRoom(std::size_t Bytes) {
  if (Bytes < OwnMapping) return Bytes;
  const std::size_t Length = MappedLength(Bytes);
  return Length < Bytes ? Bytes : Length;
}

void GiveBackLargeMemory(void *Block, std::size_t Bytes) noexcept {
  if (!Block) return;
  if (Bytes < OwnMapping) {
    ::operator delete(Block);
    return;
  }
  ::munmap(Block, MappedLength(Bytes));
}
#endif

} // namespace tornaline
