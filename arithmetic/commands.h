#pragma once

#include "form_texts.h"

namespace longcalc {

// The "умножение" command: copies the result into the previous result, then writes the exact
// product of Edit1 and Edit2 into Edit3, or refuses operands 36 or more characters long in all
// with a message.
void Multiply(FormTexts& texts);

// The "сложение" command: copies the result into the previous result, then writes the exact sum
// of Edit1 and Edit2 into Edit3, or refuses an operand of 38 or more characters with a message.
void Add(FormTexts& texts);

}  // namespace longcalc
