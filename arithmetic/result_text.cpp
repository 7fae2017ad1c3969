#include "result_text.h"

namespace longcalc {
namespace {

// The number of decimal digits of `magnitude`; zero has one.
template <typename Magnitude>
[[maybe_unused]] std::size_t DecimalLength(Magnitude magnitude) {
  std::size_t length = 1;
  for (; magnitude >= 10; magnitude /= 10) ++length;
  return length;
}

// The writers below step back from `front`, a local pointer that stays in a register, and give
// the new front.

// As ResultText::PrependPair.
char32_t* WritePair(std::uint32_t pair, char32_t* front) {
  front -= 2;
  std::memcpy(front, kDigitPairs.chars + 2 * pair, 2 * sizeof(char32_t));
  return front;
}

// The eight digits of `eight` (below 10^8), leading zeros included. The two halves do not wait
// for each other.
char32_t* WriteEight(std::uint32_t eight, char32_t* front) {
  const std::uint32_t high = eight / 10'000, low = eight % 10'000;
  front = WritePair(low % 100, front);
  front = WritePair(low / 100, front);
  front = WritePair(high % 100, front);
  return WritePair(high / 100, front);
}

// The last `count` digits of `value`, leading zeros included.
char32_t* WriteDigits(std::uint64_t value, std::size_t count, char32_t* front) {
  // Invariant: the last `count` digits of `value` are left to write.
  for (; count >= 8; count -= 8, value /= 100'000'000) {
    front = WriteEight(std::uint32_t(value % 100'000'000), front);
  }
  for (; count >= 2; count -= 2, value /= 100) {
    front = WritePair(std::uint32_t(value % 100), front);
  }
  if (count == 1) *--front = char32_t(U'0' + value % 10);
  return front;
}

char32_t* WriteDecimal(std::uint64_t magnitude, char32_t* front) {
  // Invariant: `magnitude` holds the digits still to write.
  for (; magnitude >= 100'000'000; magnitude /= 100'000'000) {
    front = WriteEight(std::uint32_t(magnitude % 100'000'000), front);
  }
  for (; magnitude >= 100; magnitude /= 100) {
    front = WritePair(std::uint32_t(magnitude % 100), front);
  }
  if (magnitude >= 10) return WritePair(std::uint32_t(magnitude), front);
  *--front = char32_t(U'0' + magnitude);
  return front;
}

char32_t* WriteDecimal(UInt128 magnitude, char32_t* front) {
  constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;
  if (magnitude <= UINT64_MAX) return WriteDecimal(std::uint64_t(magnitude), front);
  // Below 10 × 2^64, as a sum of two 19-digit parts is: fewer than 20 subtractions take off
  // the last 19 digits, far cheaper than a 128-bit division.
  if (magnitude < MakeUInt128(10, 0)) {
    std::uint64_t upper = 0;
    for (; magnitude >= kTen19; magnitude -= kTen19) ++upper;
    front = WriteDigits(std::uint64_t(magnitude), 19, front);
    return WriteDecimal(upper, front);  // upper >= 1, as magnitude >= 2^64 > 10^19
  }
  // Beyond that, one 128-bit division takes off the last 19 digits, zeros included; the rest, below
  // 2^128 / 10^19 < 2^65, needs at most one more.
  const UInt128 upper = magnitude / kTen19;
  front = WriteDigits(std::uint64_t(magnitude - upper * kTen19), 19, front);
  return WriteDecimal(upper, front);
}

}  // namespace

void ResultText::PrependDigits(std::uint64_t value, std::size_t count) {
  assert(Room() >= count);
  front_ = WriteDigits(value, count, front_);
}

void ResultText::PrependDecimal(std::uint64_t magnitude) {
  assert(Room() >= DecimalLength(magnitude));
  front_ = WriteDecimal(magnitude, front_);
}

void ResultText::PrependDecimal(UInt128 magnitude) {
  assert(Room() >= DecimalLength(magnitude));
  front_ = WriteDecimal(magnitude, front_);
}

void ResultText::PrependSignedDecimal(Int128 value) {
  PrependDecimal(value < 0 ? UInt128(0) - UInt128(value) : UInt128(value));
  if (value < 0) Prepend(U'-');
}

}  // namespace longcalc
