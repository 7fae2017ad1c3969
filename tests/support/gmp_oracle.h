#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "int128.h"
#include "result_format.h"
#include "text.h"

// Independent checks for the tests and fuzz targets, computed with GMP, never with the code under
// test.
namespace longcalc::test_support {

inline mpz_class ToMpz(Int128 value) {
  const UInt128 magnitude = value < 0 ? UInt128{0} - UInt128(value) : UInt128(value);
  const UInt128 two_to_64 = UInt128(UINT64_MAX) + 1;
  mpz_class result = static_cast<unsigned long>(std::uint64_t(magnitude / two_to_64));
  result <<= 64;
  result += static_cast<unsigned long>(std::uint64_t(magnitude % two_to_64));
  return value < 0 ? mpz_class(-result) : result;
}

inline const mpz_class& Int128MaxMpz() {
  static const mpz_class max = ToMpz(kInt128Max);
  return max;
}

inline const mpz_class& Int128MinMpz() {
  static const mpz_class min = ToMpz(kInt128Min);
  return min;
}

inline int HexValue(char32_t c) {
  if (IsDecimalDigit(c)) return int(c - U'0');
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}

// The number a text reads as: leading spaces, one "-" or "+", then hexadecimal digits after "$",
// "x", "X", "0x" or "0X", or else decimal digits, up to the first character that is not one.
// Once the magnitude passes 2^128 it stops growing: more digits could only make it larger, and
// every use clamps it to the 128-bit range or meets only short texts (this keeps huge texts cheap).
inline mpz_class ReadAsNumber(TextView text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) negative = text[i++] == U'-';
  int base = 10;
  if (i < text.size() && (text[i] == U'$' || text[i] == U'x' || text[i] == U'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == U'0' &&
             (text[i + 1] == U'x' || text[i + 1] == U'X')) {
    base = 16;
    i += 2;
  }
  static const mpz_class cap = mpz_class(1) << 128;
  mpz_class magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16                ? HexValue(text[i])
                      : IsDecimalDigit(text[i]) ? int(text[i] - U'0')
                                                : -1;
    if (digit < 0) break;
    if (magnitude <= cap) magnitude = magnitude * base + digit;
  }
  return negative ? mpz_class(-magnitude) : magnitude;
}

inline mpz_class ClampToInt128(const mpz_class& value) {
  return std::clamp(value, Int128MinMpz(), Int128MaxMpz());
}

// Whether the text starts with "-", leading spaces aside: the sign the split path gives a long
// addend and the digit path gives the product for its walked operand.
inline bool StartsNegative(TextView text) {
  const std::size_t first = text.find_first_not_of(U' ');
  return first != TextView::npos && text[first] == U'-';
}

// Requires IsWellFormedResult(result).
inline mpz_class ResultValue(TextView result) {
  return mpz_class(std::string(result.begin(), result.end()), 10);
}

// The number of decimal digits of |value| with no leading zeros; zero has one.
inline std::size_t SignificantDigits(const mpz_class& value) {
  return value == 0 ? 1 : mpz_class(abs(value)).get_str().size();
}

// A printable form of a text for failure reports: printable ASCII as it is, every other
// character as \u{...}; long texts are cut in the middle.
inline std::string Describe(TextView text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.size() > 200 && i == 80) {
      out += "...(" + std::to_string(text.size()) + " characters)...";
      i = text.size() - 80;
    }
    const char32_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\u{%X}", unsigned(c));
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace longcalc::test_support
