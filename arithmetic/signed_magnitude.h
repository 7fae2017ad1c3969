#pragma once

#include "int128.h"
#include "text.h"

namespace longcalc {

// A number read by the rules of TextToInt128, kept as its sign and its magnitude, so that a
// caller that needs only the magnitude, or wants it in 64 bits, does not take a 128-bit value
// apart again.
struct SignedMagnitude {
  UInt128 magnitude;  // at most 2^127 when negative, below it otherwise
  bool negative;      // the text reads with a "-", even when the magnitude is 0
};

// TextToInt128(text) is -magnitude when negative, else magnitude.
SignedMagnitude ReadSignedMagnitude(TextView text);

}  // namespace longcalc
