// Fuzzes the number texts: TextToValue on arbitrary bytes, FixedText and GeneralText on
// arbitrary doubles, checking what holds without an oracle.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/TextNumbers.h"

using namespace tornaline;

namespace {

[[noreturn]] void Fail(const char *What, double Value, const std::string &Text) {
  std::fprintf(stderr, "%s: value %.17g text '%s'\n", What, Value, Text.c_str());
  std::abort();
}

bool FourDecimals(const std::string &Text) {
  std::size_t I = Text[0] == '-' ? 1 : 0;
  const std::size_t Point = Text.find('.');
  if (Point == std::string::npos || Point == I || Text.size() - Point - 1 != 4) return false;
  for (; I < Text.size(); ++I)
    if (I != Point && (Text[I] < '0' || Text[I] > '9')) return false;
  return true;
}

void CheckFormats(double Value) {
  if (!std::isfinite(Value)) return;
  const std::string Fixed = FixedText(4, Value);
  const std::string General = GeneralText(Value);
  if (Fixed.find("NAN") != std::string::npos || Fixed.find("INF") != std::string::npos) Fail("fixed", Value, Fixed);
  if (General.find("NAN") != std::string::npos || General.find("INF") != std::string::npos)
    Fail("general", Value, General);
  // Fifteen significant digits at most: from 999999999999999.5 on, the value rounds to 10^15,
  // which has sixteen digits before the point, and the text turns general ("1E15").
  if (std::fabs(Value) < 999999999999999.5) {
    if (!FourDecimals(Fixed)) Fail("fixed text without four decimals", Value, Fixed);
    if (Fixed == "-0.0000") Fail("negative zero", Value, Fixed);
    // At most 15 significant digits are written: beyond 10^11 the fourth decimal is not kept.
    const double Unit = std::fabs(Value) < 1e11 ? 0.00005 : std::fabs(Value) * 5e-15;
    const double Back = TextToValue(Fixed, NAN);
    if (!(std::fabs(Back - Value) <= Unit * (1 + 1e-9) + std::fabs(Value) * 1e-15))
      Fail("fixed text does not read back", Value, Fixed);
  }
  // Fifteen digits of a value next to the largest double round to a text beyond it, which no
  // double can hold: that text cannot read back, and no coordinate comes near it.
  if (std::fabs(Value) >= 1.797693134862315e308) return;
  const double Back = TextToValue(General, NAN);
  if (!(std::fabs(Back - Value) <= std::fabs(Value) * 1e-14 + 1e-300)) Fail("general text does not read back", Value, General);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char *>(Data), Size);
  const double Read = TextToValue(Text, 7.0);
  if (!std::isfinite(Read)) Fail("TextToValue gave a value that is not finite", Read, std::string(Text));
  CheckFormats(Read);
  if (Size >= sizeof(double)) {
    double Raw;
    std::memcpy(&Raw, Data, sizeof Raw);
    CheckFormats(Raw);
  }
  return 0;
}
