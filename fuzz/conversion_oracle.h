#pragma once

#include <cstddef>

#include "int128.h"

// The results the text conversions must give, computed exactly and without the code under test.
// This file's code is built without coverage instrumentation, so that a run's edges are the
// program's and the harness's, not the oracle's; it takes plain pointers and uses GMP's C
// interface so that it instantiates no template that the program's code also uses, which the
// linker could then take from here, uninstrumented, for the program.
namespace longcalc::fuzz {

// The number text[0..size) reads as, clamped to the range of Int128: leading spaces (U+0020),
// one "-" or "+", then hexadecimal digits after "$", "x", "X", "0x" or "0X", or else decimal
// digits, up to the first character that is not one; no digit reads as 0.
Int128 ExpectedReading(const char32_t* text, std::size_t size);

// Room for the decimal text of any Int128: a sign, 39 digits and GMP's terminating NUL.
inline constexpr std::size_t kDecimalRoom = 41;

// Writes the decimal text of `value` to `out` (kDecimalRoom characters): "-" for a negative
// value, then its digits without leading zeros, "0" for zero. Gives the text's length.
std::size_t ExpectedDecimal(Int128 value, char* out);

}  // namespace longcalc::fuzz
