#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/LineBegins.h"

using namespace tornaline;

namespace {

// The line rules read byte by byte: a line begins at 0 and after every LF, CR LF or lone CR;
// one past the text closes a last line that has no break.
std::vector<std::uint64_t> BeginsByteByByte(const std::string &Text) {
  std::vector<std::uint64_t> Begins{0};
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r' && Text[I] != '\n') continue;
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Begins.push_back(I + 1);
  }
  if (!Text.empty() && Text.back() != '\r' && Text.back() != '\n') Begins.push_back(Text.size() + 1);
  return Begins;
}

// Each walk, with narrow and with wide offsets, as the input lines call it.
std::vector<std::vector<std::uint64_t>> BeginsOfEveryWalk(const std::string &Text) {
  std::vector<std::uint32_t> Narrow16, Narrow8;
  std::vector<std::uint64_t> Wide16, Wide8;
  FindLineBeginsBy16(Text.data(), Text.size(), Narrow16);
  FindLineBeginsBy8(Text.data(), Text.size(), Narrow8);
  FindLineBeginsBy16(Text.data(), Text.size(), Wide16);
  FindLineBeginsBy8(Text.data(), Text.size(), Wide8);
  return {{Narrow16.begin(), Narrow16.end()}, {Narrow8.begin(), Narrow8.end()}, Wide16, Wide8};
}

void ExpectEveryWalkFollowsTheRules(const std::string &Text) {
  const std::vector<std::uint64_t> Expected = BeginsByteByByte(Text);
  const char *const Walks[] = {"16 bytes, narrow", "8 bytes, narrow", "16 bytes, wide", "8 bytes, wide"};
  const auto Found = BeginsOfEveryWalk(Text);
  for (std::size_t Walk = 0; Walk < Found.size(); ++Walk)
    ASSERT_EQ(Found[Walk], Expected) << Walks[Walk] << ", text of " << Text.size() << " bytes";
}

TEST(LineBegins, EveryWalkFindsTheBreaksOfTheTable) {
  const struct {
    std::string Text;
    std::vector<std::uint64_t> Begins;
  } Cases[] = {
      {"", {0}},
      {"G1", {0, 3}},
      {"G1\r\n", {0, 4}},
      {"a\r\nb\nc\rd", {0, 3, 5, 7, 9}},
      {"a\r\r\nb", {0, 2, 4, 6}},
      {"\r", {0, 1}},
      {std::string(15, 'x') + "\r\n" + "y", {0, 17, 19}},  // a CR LF across two blocks of 16
      {std::string(7, 'x') + "\r\n" + "y", {0, 9, 11}},    // ... and of 8
      {std::string(63, 'x') + "\r\n" + "y", {0, 65, 67}},  // ... and of 64, a mask of four blocks
      {std::string(63, 'x') + "\r" + "y", {0, 64, 66}},     // a lone CR that ends such a mask
      {std::string(64, '\n'), [] {                          // a beginning at every byte of one
         std::vector<std::uint64_t> Every;
         for (std::uint64_t At = 0; At <= 64; ++At) Every.push_back(At);
         return Every;
       }()},
      {std::string(16, 'x') + "\n", {0, 17}},              // a break as the first byte of a block
      {std::string(31, 'x') + "\n", {0, 32}},              // ... and as the last
      {"\x8a\x8d\n", {0, 3}},                              // LF and CR with the top bit set are no breaks
  };
  for (const auto &Case : Cases) {
    EXPECT_EQ(BeginsByteByByte(Case.Text), Case.Begins) << "the reference, on " << Case.Text.size() << " bytes";
    ExpectEveryWalkFollowsTheRules(Case.Text);
  }
}

TEST(LineBegins, EveryWalkAgreesWithTheRulesOnRandomTexts) {
  std::mt19937 Random(20261216);
  const char Bytes[] = {'a', ' ', '\r', '\n', '\r', '\n', 'X', '\x8a', '\x8d', '\x0b', '\x0c', '\xff'};
  for (int Round = 0; Round < 20000; ++Round) {
    std::string Text(Random() % 70, ' ');
    for (char &C : Text) C = Bytes[Random() % sizeof Bytes];
    ExpectEveryWalkFollowsTheRules(Text);
  }
  // Long lines with few breaks, at every offset within the blocks.
  for (int Round = 0; Round < 5000; ++Round) {
    std::string Text(Random() % 300, 'a');
    for (int Break = 0, Breaks = static_cast<int>(Random() % 6); Break < Breaks && !Text.empty(); ++Break)
      Text[Random() % Text.size()] = Bytes[2 + Random() % 4];
    ExpectEveryWalkFollowsTheRules(Text);
  }
}

} // namespace
