#pragma once

#include "form_texts.h"

namespace longcalc {

// How every click of the two commands ends. The command first computes its new text into a
// buffer of its own; only then does it write, in the order the window shows: the current result
// becomes the previous result, then the new result or the refusal's message appears. Reading
// the operands changes nothing, so computing before the first write changes nothing either,
// and the fields change exactly as if the result had been computed between the two writes.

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
