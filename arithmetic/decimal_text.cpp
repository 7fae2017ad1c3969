#include "decimal_text.h"

#include <cstdint>

namespace longcalc {
namespace {

constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;

constexpr std::uint32_t kTen8 = 100'000'000;

// Writes exactly 8 digits of `chunk` (below 10^8), leading zeros included. The two halves and
// their pairs are independent, so the divisions do not wait for each other.
char32_t* WriteEightDigits(std::uint32_t chunk, char32_t* end) {
  const std::uint32_t high = chunk / 10'000;
  const std::uint32_t low = chunk % 10'000;
  end = WriteTwoDigits(low % 100, end);
  end = WriteTwoDigits(low / 100, end);
  end = WriteTwoDigits(high % 100, end);
  return WriteTwoDigits(high / 100, end);
}

// Writes exactly 19 digits of `chunk` (below 10^19), leading zeros included.
char32_t* WriteNineteenDigits(std::uint64_t chunk, char32_t* end) {
  const std::uint64_t upper = chunk / kTen8;
  end = WriteEightDigits(std::uint32_t(chunk - upper * kTen8), end);
  const std::uint64_t top = upper / kTen8;
  end = WriteEightDigits(std::uint32_t(upper - top * kTen8), end);
  // top < 1000
  *--end = char32_t(U'0' + top % 10);
  return WriteTwoDigits(std::uint32_t(top / 10), end);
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
    end = WriteTwoDigits(rest % 100, end);
    rest /= 100;
  }
  if (rest >= 10) return WriteTwoDigits(rest, end);
  *--end = char32_t(U'0' + rest);
  return end;
}

char32_t* WriteDecimal(UInt128 magnitude, char32_t* end) {
  if (magnitude <= UINT64_MAX) return WriteDecimal(static_cast<std::uint64_t>(magnitude), end);
  // Just beyond 64 bits, as the sum of two 19-digit numbers is: fewer than 20 subtractions split
  // off the last 19 digits, far cheaper than a 128-bit division.
  if ((magnitude >> 64) < 10) {
    std::uint32_t upper = 0;
    for (; magnitude >= kTen19; magnitude -= kTen19) ++upper;
    end = WriteNineteenDigits(static_cast<std::uint64_t>(magnitude), end);
    return upper == 0 ? end : WriteDecimal(std::uint64_t{upper}, end);
  }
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
  char32_t* front = WriteDecimal(magnitude, End());
  if (value < 0) *--front = U'-';
  StartAt(front);
}

}  // namespace longcalc
