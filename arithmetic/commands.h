#pragma once

#include <cstddef>

#include "form_texts.h"

namespace longcalc {

// The longest operands the commands calculate, in characters as typed (signs, spaces and prefixes
// count). Longer ones are refused with a message; the boundary rows in the tests and the fuzz
// seeds pin these values.
inline constexpr std::size_t kMaxProductChars = 35;  // both operands together
inline constexpr std::size_t kMaxAddendChars = 37;   // each operand

// The "умножение" command: copies the result into the previous result, then writes the exact
// product of Edit1 and Edit2 into Edit3, or refuses operands longer than kMaxProductChars in all
// with a message.
void Multiply(FormTexts& texts);

// The "сложение" command: copies the result into the previous result, then writes the exact sum
// of Edit1 and Edit2 into Edit3, or refuses an operand longer than kMaxAddendChars with a message.
void Add(FormTexts& texts);

}  // namespace longcalc
