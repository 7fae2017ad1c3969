#pragma once

// The integer type of every value the calculation commands compute with.
//
// Bound: within the commands' length limits no value they meet reaches 2^74 in magnitude, far
// inside the type's range of -2^127 .. 2^127 - 1:
//  - a product on the direct path (19 characters in all) stays below 2^72, hexadecimal included;
//  - the multiplier of the digit path (at most 17 characters) stays below 16^16 = 2^64, and the
//    accumulator below 100 times the multiplier, so below 2^71;
//  - an addend part (at most 19 characters) stays below 16^18 = 2^72, so both sums stay below 2^74.
// Text outside the range can only reach the conversions directly; they saturate (see
// text_conversions.h), so no computation here ever overflows.

namespace longcalc {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

inline constexpr Int128 kInt128Max = static_cast<Int128>(~UInt128{0} >> 1);
inline constexpr Int128 kInt128Min = -kInt128Max - 1;

}  // namespace longcalc
