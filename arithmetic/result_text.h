#pragma once

#include <cstddef>
#include <cstdint>

#include "int128.h"
#include "text.h"

namespace longcalc {

// A result text, written from its last character to its first into a buffer of its own, so that
// showing it in a field needs no allocation. It holds up to 64 characters: every text the
// commands and Int128ToText write (at most a sign and 39 digits, or 34 walked digits and the rest
// of a product below 2^71) fits.
class ResultText {
 public:
  ResultText() = default;
  ResultText(const ResultText&) = delete;
  ResultText& operator=(const ResultText&) = delete;

  TextView View() const { return TextView(front_, std::size_t(chars_ + kRoom - front_)); }

  void Prepend(char32_t c) { *--front_ = c; }

  // The two digits of `pair` (below 100), leading zero included.
  void PrependPair(std::uint32_t pair);

  // The eight digits of `eight` (below 10^8), leading zeros included.
  void PrependEight(std::uint32_t eight);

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
