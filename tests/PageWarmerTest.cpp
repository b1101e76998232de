// The page warmer runs beside the code that fills a block: it must never change a byte of it,
// and it must stop at once when it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "run/LargeMemory.h"
#include "run/PageWarmer.h"

using namespace tornaline;

namespace {

TEST(PageWarmer, LeavesWhatIsWrittenBesideItAlone) {
  const std::size_t Size = std::size_t(24) << 20;
  auto *Block = static_cast<unsigned char *>(TakeLargeMemory(Size));
  {
    TPageWarmer Warmer(Block, Size, std::size_t(4) << 20);
    // Written front to back in odd steps, as items are, with the filled mark now and then.
    for (std::size_t At = 0; At < Size; At += 4099) {
      const std::size_t Stop = At + 4099 < Size ? At + 4099 : Size;
      for (std::size_t I = At; I < Stop; ++I) Block[I] = static_cast<unsigned char>(I * 31 + 7);
      if (At % (std::size_t(1) << 20) < 4099) Warmer.Filled(Stop);
    }
  }
  std::size_t Wrong = 0;
  for (std::size_t I = 0; I < Size; ++I) Wrong += Block[I] != static_cast<unsigned char>(I * 31 + 7);
  EXPECT_EQ(Wrong, 0u);
  GiveBackLargeMemory(Block, Size);
}

TEST(PageWarmer, StopsWhenItGoesAndLeavesTheBlockEmpty) {
  const std::size_t Size = std::size_t(64) << 20;
  auto *Block = static_cast<unsigned char *>(TakeLargeMemory(Size));
  { TPageWarmer Warmer(Block, Size); } // gone before anything is filled
  // Warmed or not, fresh memory reads as zeros.
  const unsigned char Zeros[4096] = {};
  for (std::size_t At = 0; At < Size; At += std::size_t(1) << 20) EXPECT_EQ(std::memcmp(Block + At, Zeros, sizeof Zeros), 0);
  GiveBackLargeMemory(Block, Size);
}

} // namespace
