#pragma once

// The integer types of every value the calculation commands compute with: the compiler's own
// 128-bit integers where it has them, else (or with LONGCALC_PORTABLE_INT128) portable_int128.h.
//
// Bound: within the commands' length limits no value they meet reaches 2^74 in magnitude, far
// inside the range of -2^127 .. 2^127 - 1:
//  - a product on the direct path (19 characters in all) stays below 2^72, hexadecimal included;
//  - the multiplier of the digit path (at most 17 characters) stays below 16^16 = 2^64, and the
//    accumulator below 10 times the multiplier, so below 2^68;
//  - an addend part (at most 19 characters) stays below 16^18 = 2^72, so both sums below 2^74.
// Text outside the range can only reach the conversions directly; they saturate (see
// text_conversions.h), so no computation here ever overflows.

#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(LONGCALC_PORTABLE_INT128)

namespace longcalc {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
  return UInt128{high} << 64 | low;
}

}  // namespace longcalc

#else

#include "portable_int128.h"

namespace longcalc {

using Int128 = portable::Int128;
using UInt128 = portable::UInt128;
using portable::MakeUInt128;

}  // namespace longcalc

#endif

namespace longcalc {

inline constexpr Int128 kInt128Max = Int128(MakeUInt128(INT64_MAX, UINT64_MAX));
inline constexpr Int128 kInt128Min = -kInt128Max - 1;

}  // namespace longcalc
