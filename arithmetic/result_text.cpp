#include "result_text.h"

#include <cstring>

namespace longcalc {
namespace {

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
constexpr DigitPairs kDigitPairs;

}  // namespace

void ResultText::PrependPair(std::uint32_t pair) {
  front_ -= 2;
  std::memcpy(front_, kDigitPairs.chars + 2 * pair, 2 * sizeof(char32_t));
}

void ResultText::PrependEight(std::uint32_t eight) {
  // The two halves do not wait for each other.
  const std::uint32_t high = eight / 10'000, low = eight % 10'000;
  PrependPair(low % 100);
  PrependPair(low / 100);
  PrependPair(high % 100);
  PrependPair(high / 100);
}

void ResultText::PrependDigits(std::uint64_t value, std::size_t count) {
  // Invariant: the last `count` digits of `value` are left to write.
  for (; count >= 8; count -= 8, value /= 100'000'000) PrependEight(value % 100'000'000);
  for (; count >= 2; count -= 2, value /= 100) PrependPair(std::uint32_t(value % 100));
  if (count == 1) Prepend(char32_t(U'0' + value % 10));
}

void ResultText::PrependDecimal(std::uint64_t magnitude) {
  // Invariant: `magnitude` holds the digits still to write.
  for (; magnitude >= 100'000'000; magnitude /= 100'000'000) PrependEight(magnitude % 100'000'000);
  for (; magnitude >= 100; magnitude /= 100) PrependPair(std::uint32_t(magnitude % 100));
  if (magnitude >= 10) return PrependPair(std::uint32_t(magnitude));
  Prepend(char32_t(U'0' + magnitude));
}

void ResultText::PrependDecimal(UInt128 magnitude) {
  constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;
  if (magnitude <= UINT64_MAX) return PrependDecimal(std::uint64_t(magnitude));
  // The last 19 digits, zeros included, come off by one 128-bit division; the rest, below 2^128 /
  // 10^19 < 2^65, needs at most one more. Just beyond 64 bits, where the sum of two 19-digit
  // numbers lies, fewer than 20 subtractions do the same for far less.
  UInt128 upper = 0;
  if (magnitude < UInt128(kTen19) * 10) {
    for (; magnitude >= kTen19; magnitude -= kTen19) upper += 1;
    PrependDigits(std::uint64_t(magnitude), 19);
    return PrependDecimal(upper);
  }
  upper = magnitude / kTen19;
  PrependDigits(std::uint64_t(magnitude - upper * kTen19), 19);
  PrependDecimal(upper);
}

void ResultText::PrependSignedDecimal(Int128 value) {
  PrependDecimal(value < 0 ? UInt128(0) - UInt128(value) : UInt128(value));
  if (value < 0) Prepend(U'-');
}

}  // namespace longcalc
