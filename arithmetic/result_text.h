#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "int128.h"
#include "text.h"

namespace longcalc {

// "00" "01" ... "99": two digits per division halves the divisions on the chain.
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

// A result text, written from its last character to its first into a buffer of its own, so that
// showing it in a field needs no allocation. It holds up to 64 characters, more than any text the
// commands and Int128ToText write: a sign and 39 digits at most, or on the digit path a sign, 34
// walked digits and an upper part below 10 times the multiplier (at most 21 digits).
class ResultText {
 public:
  ResultText() = default;
  ResultText(const ResultText&) = delete;
  ResultText& operator=(const ResultText&) = delete;

  TextView View() const { return TextView(front_, std::size_t(chars_ + kRoom - front_)); }

  void Prepend(char32_t c) { *--front_ = c; }

  // The two digits of `pair` (below 100), leading zero included, in one copy of both characters:
  // one load and one store.
  void PrependPair(std::uint32_t pair) {
    front_ -= 2;
    std::memcpy(front_, kDigitPairs.chars + 2 * pair, 2 * sizeof(char32_t));
  }

  // The last `count` decimal digits of `value`, leading zeros included.
  void PrependDigits(std::uint64_t value, std::size_t count);

  // The decimal digits of `magnitude`, without leading zeros; zero gives one "0".
  void PrependDecimal(std::uint64_t magnitude);
  void PrependDecimal(UInt128 magnitude);

  // The decimal text of `value`: a "-" when it is negative, then its magnitude's digits.
  void PrependSignedDecimal(Int128 value);

 private:
  static constexpr std::size_t kRoom = 64;
  char32_t chars_[kRoom];
  char32_t* front_ = chars_ + kRoom;
};

}  // namespace longcalc
