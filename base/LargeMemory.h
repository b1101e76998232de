#pragma once
// Memory for the buffers whose size follows the input file: the input text, its line index,
// the parsed items and the pass blocks. On virtual machines every 4 KB page fault is dear, so
// large blocks come straight from the system on 2 MB pages where it offers them.
#include <cstddef>
#include <new>

namespace tornaline {

// At least Bytes of memory, aligned for any type; std::bad_alloc when there is none.
void *TakeLargeMemory(std::size_t Bytes);

// The bytes a block taken for Bytes really holds (at least Bytes): a large one fills its
// last huge page. Taking that many costs no more than taking Bytes.
std::size_t LargeMemoryRoom(std::size_t Bytes);

// Gives back a block from TakeLargeMemory; Bytes is the size it was taken with.
void GiveBackLargeMemory(void *Block, std::size_t Bytes) noexcept;


// The allocator of the containers that hold such buffers.
template <class T>
struct TLargeAllocator {
  using value_type = T;

  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U> &) noexcept {}

  T *allocate(std::size_t Count) {
    if (Count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T *>(TakeLargeMemory(Count * sizeof(T)));
  }
  void deallocate(T *Block, std::size_t Count) noexcept { GiveBackLargeMemory(Block, Count * sizeof(T)); }

  template <class U>
  bool operator==(const TLargeAllocator<U> &) const noexcept {
    return true;
  }
};

// A run of bytes from TakeLargeMemory that are not set to anything when it is made (the input
// text is read straight into it), given back when it goes.
class TLargeBytes {
public:
  TLargeBytes() = default;
  explicit TLargeBytes(std::size_t Size) : Bytes(static_cast<char *>(TakeLargeMemory(Size))), Length(Size) {}
  TLargeBytes(TLargeBytes &&Other) noexcept : Bytes(Other.Bytes), Length(Other.Length) {
    Other.Bytes = nullptr;
    Other.Length = 0;
  }
  TLargeBytes &operator=(TLargeBytes &&Other) noexcept {
    if (this != &Other) {
      GiveBackLargeMemory(Bytes, Length);
      Bytes = Other.Bytes;
      Length = Other.Length;
      Other.Bytes = nullptr;
      Other.Length = 0;
    }
    return *this;
  }
  ~TLargeBytes() { GiveBackLargeMemory(Bytes, Length); }

  char *Data() const { return Bytes; }
  std::size_t Size() const { return Length; }

private:
  char *Bytes = nullptr;
  std::size_t Length = 0;
};

} // namespace tornaline
