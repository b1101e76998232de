#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/LargeMemory.h"

using namespace tornaline;

namespace {

constexpr std::size_t KB = 1024, MB = 1024 * KB;

// Blocks under 256 KB come from the heap; from there on from a mapping of whole 2 MB pages,
// started on a 2 MB boundary so that the system can back it with huge pages. Either way every
// byte of the room the block reports can be written and the block is given back as taken.
TEST(LargeMemory, BlocksOnEitherSideOfTheMappingBoundary) {
  const struct {
    std::size_t Bytes;
    std::size_t Room;
    bool OnHugePageBoundary;
  } Cases[] = {
      {1, 1, false},
      {256 * KB - 1, 256 * KB - 1, false},
      {256 * KB, 2 * MB, true},
      {2 * MB - 1, 2 * MB, true},
      {2 * MB, 2 * MB, true},
      {2 * MB + 1, 4 * MB, true},
  };
  for (const auto &Case : Cases) {
    EXPECT_EQ(LargeMemoryRoom(Case.Bytes), Case.Room) << Case.Bytes << " bytes";
    void *const Block = TakeLargeMemory(Case.Bytes);
    ASSERT_NE(Block, nullptr);
    const auto Address = reinterpret_cast<std::uintptr_t>(Block);
    EXPECT_EQ(Address % alignof(std::max_align_t), 0u) << Case.Bytes << " bytes";
    if (Case.OnHugePageBoundary) {
      EXPECT_EQ(Address % (2 * MB), 0u) << Case.Bytes << " bytes";
    }
    std::memset(Block, 0x5a, LargeMemoryRoom(Case.Bytes));
    GiveBackLargeMemory(Block, Case.Bytes);
  }
}

TEST(LargeMemory, SizesNoBlockCanHaveAreRefused) {
  EXPECT_THROW(TakeLargeMemory(SIZE_MAX), std::bad_alloc);
  EXPECT_THROW(TakeLargeMemory(SIZE_MAX - 4 * MB), std::bad_alloc);
  TLargeAllocator<double> Allocator;
  EXPECT_THROW((void)Allocator.allocate(SIZE_MAX / sizeof(double) + 1), std::bad_array_new_length);
  GiveBackLargeMemory(nullptr, 0); // nothing to give back is no fault
}

TEST(LargeMemory, ContainersGrowAcrossTheBoundaryKeepingTheirContents) {
  std::vector<std::uint32_t, TLargeAllocator<std::uint32_t>> Values;
  for (std::uint32_t Value = 0; Value < 3 * MB / sizeof(std::uint32_t); ++Value) Values.push_back(Value);
  for (std::uint32_t Value = 0; Value < Values.size(); Value += 4099) ASSERT_EQ(Values[Value], Value);
}

} // namespace
