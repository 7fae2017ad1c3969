#pragma once

#include <cassert>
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

// An upper bound on the decimal digits of a magnitude read from `chars` characters: each character
// adds at most one hexadecimal digit, which is below 5/4 of a decimal digit.
constexpr std::size_t MaxDecimalDigits(std::size_t chars) { return (5 * chars + 3) / 4; }

// A result text, written from its last character to its first into a buffer of its own, so that
// showing it in a field needs no allocation. Each command states with a static_assert that its
// longest text fits kCapacity; every Prepend checks its room where assertions are on.
class ResultText {
 public:
  static constexpr std::size_t kCapacity = 64;

  ResultText() = default;
  ResultText(const ResultText&) = delete;
  ResultText& operator=(const ResultText&) = delete;

  TextView View() const { return TextView(front_, std::size_t(chars_ + kCapacity - front_)); }

  void Prepend(char32_t c) {
    assert(Room() >= 1);
    *--front_ = c;
  }

  // The two digits of `pair` (below 100), leading zero included, in one copy of both characters:
  // one load and one store.
  void PrependPair(std::uint32_t pair) {
    assert(Room() >= 2);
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
  std::size_t Room() const { return std::size_t(front_ - chars_); }

  char32_t chars_[kCapacity];
  char32_t* front_ = chars_ + kCapacity;
};

// Int128ToText and the commands' short paths write a sign and the 39 digits of 2^127 at most.
static_assert(ResultText::kCapacity >= 1 + 39);

}  // namespace longcalc
