#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "back_filled_text.h"
#include "int128.h"
#include "text.h"

namespace longcalc {

// Room for the decimal digits of any UInt128 (2^128 - 1 has 39) and a sign.
inline constexpr std::size_t kDecimalRoom = 40;

// "00" "01" ... "99": two digits per division halves the divisions.
struct DigitPairs {
  char32_t chars[200];
  constexpr DigitPairs() : chars{} {
    for (int i = 0; i < 100; ++i) {
      chars[2 * i] = char32_t(U'0' + i / 10);
      chars[2 * i + 1] = char32_t(U'0' + i % 10);
    }
  }
};
inline constexpr DigitPairs kDigitPairs;

// Writes the two digits of `pair` (below 100), leading zero included, just before `end`, and
// returns where the first one landed. One copy of both characters: one load and one store.
inline char32_t* WriteTwoDigits(std::uint32_t pair, char32_t* end) {
  end -= 2;
  std::memcpy(end, kDigitPairs.chars + 2 * pair, 2 * sizeof(char32_t));
  return end;
}

// Writes the decimal digits of `magnitude`, without leading zeros (zero gives one "0"), so that
// the last digit lands just before `end`, and returns where the first one landed. Needs room for
// exactly the value's digits before `end`.
char32_t* WriteDecimal(std::uint64_t magnitude, char32_t* end);

// As above, for any 128-bit magnitude.
char32_t* WriteDecimal(UInt128 magnitude, char32_t* end);

// The decimal text of a value exactly as Int128ToText gives it, held in place so that writing
// it into a field needs no allocation.
class DecimalText : public BackFilledText<kDecimalRoom> {
 public:
  explicit DecimalText(Int128 value);
};

}  // namespace longcalc
