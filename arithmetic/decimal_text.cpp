#include "decimal_text.h"

#include <cstdint>
#include <cstring>

namespace longcalc {
namespace {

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
constexpr DigitPairs kPairs;

constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;

// One copy of both characters, so that a pair costs one load and one store.
char32_t* WritePair(std::uint32_t pair, char32_t* end) {
  end -= 2;
  std::memcpy(end, kPairs.chars + 2 * pair, 2 * sizeof(char32_t));
  return end;
}

constexpr std::uint32_t kTen8 = 100'000'000;

// Writes exactly 8 digits of `chunk` (below 10^8), leading zeros included. The two halves and
// their pairs are independent, so the divisions do not wait for each other.
char32_t* WriteEightDigits(std::uint32_t chunk, char32_t* end) {
  const std::uint32_t high = chunk / 10'000;
  const std::uint32_t low = chunk % 10'000;
  end = WritePair(low % 100, end);
  end = WritePair(low / 100, end);
  end = WritePair(high % 100, end);
  return WritePair(high / 100, end);
}

// Writes exactly 19 digits of `chunk` (below 10^19), leading zeros included.
char32_t* WriteNineteenDigits(std::uint64_t chunk, char32_t* end) {
  const std::uint64_t upper = chunk / kTen8;
  end = WriteEightDigits(std::uint32_t(chunk - upper * kTen8), end);
  const std::uint64_t top = upper / kTen8;
  end = WriteEightDigits(std::uint32_t(upper - top * kTen8), end);
  // top < 1000
  *--end = char32_t(U'0' + top % 10);
  return WritePair(std::uint32_t(top / 10), end);
}

}  // namespace

char32_t* WriteDecimal(std::uint64_t magnitude, char32_t* end) {
  while (magnitude >= kTen8) {
    const std::uint64_t quotient = magnitude / kTen8;
    end = WriteEightDigits(std::uint32_t(magnitude - quotient * kTen8), end);
    magnitude = quotient;
  }
  auto rest = std::uint32_t(magnitude);
  while (rest >= 100) {
    end = WritePair(rest % 100, end);
    rest /= 100;
  }
  if (rest >= 10) return WritePair(rest, end);
  *--end = char32_t(U'0' + rest);
  return end;
}

char32_t* WriteDecimal(UInt128 magnitude, char32_t* end) {
  // A 128-bit division is slow, so it only splits off 19-digit chunks; the rest is 64-bit.
  while (magnitude > UINT64_MAX) {
    const UInt128 quotient = magnitude / kTen19;
    end = WriteNineteenDigits(static_cast<std::uint64_t>(magnitude - quotient * kTen19), end);
    magnitude = quotient;
  }
  return WriteDecimal(static_cast<std::uint64_t>(magnitude), end);
}

DecimalText::DecimalText(Int128 value) {
  const UInt128 magnitude =
      value < 0 ? UInt128{0} - static_cast<UInt128>(value) : static_cast<UInt128>(value);
  char32_t* front = WriteDecimal(magnitude, chars_ + kDecimalRoom);
  if (value < 0) *--front = U'-';
  front_ = std::size_t(front - chars_);
}

}  // namespace longcalc
