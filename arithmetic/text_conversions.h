#pragma once

#include <cstddef>

#include "int128.h"
#include "text.h"

namespace longcalc {

// Reads a number from the start of `text`, ignoring whatever follows it:
//   leading spaces (U+0020 only) are skipped; then one "-" (negative) or "+";
//   then either a hexadecimal number after "$", "x", "X", "0x" or "0X" (digits 0-9, A-F, a-f),
//   or a decimal number. Text holding no digit where digits are expected reads as 0.
// Never fails: a value beyond the range of Int128 saturates to kInt128Max or kInt128Min.
Int128 TextToInt128(TextView text);

// TextToInt128 as a sign and a magnitude, for callers that need the magnitude alone.
struct SignedMagnitude {
  UInt128 magnitude;  // at most 2^127 when negative, below it otherwise
  bool negative;      // the text reads with a "-", even when the magnitude is 0
};
SignedMagnitude ReadSignedMagnitude(TextView text);

// Whether TextToInt128 reads `text` with a minus sign (its first character after leading spaces).
bool ReadsAsNegative(TextView text);

// The decimal text of `value`: "-" for negative values, then the digits without leading zeros;
// zero gives "0".
Text Int128ToText(Int128 value);

// The one-character text at `position` (counted from 1). Requires 1 <= position <= text.size().
Text CharText(TextView text, std::size_t position);

// The value TextToInt128 gives for the one-character text `c`: the digit's value, else 0.
constexpr int DigitValue(char32_t c) { return c >= U'0' && c <= U'9' ? int(c - U'0') : 0; }

}  // namespace longcalc
