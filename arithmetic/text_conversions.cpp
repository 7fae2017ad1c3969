#include "text_conversions.h"

#include <cstdint>

namespace longcalc {
namespace {

constexpr UInt128 kPositiveLimit = static_cast<UInt128>(kInt128Max);
constexpr UInt128 kNegativeLimit = kPositiveLimit + 1;

int HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  return -1;
}

int DecimalDigitValue(char32_t c) { return c >= U'0' && c <= U'9' ? int(c - U'0') : -1; }

std::size_t SkipSpaces(TextView text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return i;
}

bool IsHexMarker(char32_t c) { return c == U'$' || c == U'x' || c == U'X'; }

}  // namespace

bool ReadsAsNegative(TextView text) {
  const std::size_t i = SkipSpaces(text);
  return i < text.size() && text[i] == U'-';
}

Int128 TextToInt128(TextView text) {
  std::size_t i = SkipSpaces(text);
  bool negative = false;
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) {
    negative = text[i] == U'-';
    ++i;
  }
  unsigned base = 10;
  int (*digit_value)(char32_t) = DecimalDigitValue;
  if (i < text.size() && IsHexMarker(text[i])) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == U'0' &&
             (text[i + 1] == U'x' || text[i + 1] == U'X')) {
    base = 16;
    i += 2;
  }
  if (base == 16) digit_value = HexDigitValue;

  // Invariant: magnitude <= limit, the largest magnitude the result's sign can hold.
  const UInt128 limit = negative ? kNegativeLimit : kPositiveLimit;
  UInt128 magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = digit_value(text[i]);
    if (d < 0) break;
    if (magnitude > (limit - unsigned(d)) / base) {
      magnitude = limit;
    } else {
      magnitude = magnitude * base + unsigned(d);
    }
  }
  if (!negative) return static_cast<Int128>(magnitude);
  return magnitude == kNegativeLimit ? kInt128Min : -static_cast<Int128>(magnitude);
}

Text Int128ToText(Int128 value) {
  UInt128 magnitude = value < 0 ? UInt128{0} - static_cast<UInt128>(value) : UInt128(value);
  char32_t digits[40];  // 2^127 has 39 decimal digits, plus the sign
  char32_t* front = digits + sizeof digits / sizeof *digits;
  constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;
  // 128-bit division is slow, so it only splits off 19-digit chunks; the rest is 64-bit.
  while (magnitude > UINT64_MAX) {
    std::uint64_t chunk = static_cast<std::uint64_t>(magnitude % kTen19);
    magnitude /= kTen19;
    for (int k = 0; k < 19; ++k, chunk /= 10) *--front = char32_t(U'0' + chunk % 10);
  }
  std::uint64_t rest = static_cast<std::uint64_t>(magnitude);
  do {
    *--front = char32_t(U'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--front = U'-';
  return Text(front, digits + sizeof digits / sizeof *digits);
}

Text CharText(TextView text, std::size_t position) { return Text(1, text[position - 1]); }

}  // namespace longcalc
