#pragma once

#include "form_texts.h"

namespace longcalc {

// How a click of either command writes. The command computes its text before it writes at all;
// reading the operands changes nothing, so the fields change exactly as if the current result
// had been copied to the previous result first: that copy, then the result or the message.

// A calculation: Edit3's text goes to Edit5, `result` to Edit3.
inline void ShowResult(FormTexts& texts, TextView result) {
  texts.Write(Field::Edit5, texts.Read(Field::Edit3));
  texts.Write(Field::Edit3, result);
}

// A refusal: Edit3's text goes to Edit5, `message` to the message line; Edit3 keeps its text.
inline void ShowRefusal(FormTexts& texts, TextView message) {
  texts.Write(Field::Edit5, texts.Read(Field::Edit3));
  texts.Write(Field::Label4, message);
}

}  // namespace longcalc
