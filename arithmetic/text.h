#pragma once

#include <string>
#include <string_view>

namespace longcalc {

// A text is a sequence of Unicode code points; its length is its number of code points, so every
// character a user types or pastes counts once and is kept as it is.
using Text = std::u32string;
using TextView = std::u32string_view;

}  // namespace longcalc
