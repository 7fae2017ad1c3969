#pragma once

#include "text.h"

namespace longcalc {

// The messages written into the message line when a calculation is refused.
inline constexpr TextView kProductTooLong = U"большие числа";
inline constexpr TextView kFirstAddendTooLong = U"1-ое большое число";
inline constexpr TextView kSecondAddendTooLong = U"2-ое большое число";

}  // namespace longcalc
