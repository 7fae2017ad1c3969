#pragma once

#include "form_texts.h"

namespace longcalc {

// What a change of an operand field (Edit1 or Edit2) does: clears the message line and writes
// the field's text back without its spaces (U+0020 only). When spaces were removed, that write
// changes the field again and the window runs this once more, nested; the nested run finds no
// space and its write changes nothing.
void OnOperandChanged(FormTexts& texts, Field operand);

// The "очистить" command: empties both operand fields. The result, the previous result and the
// notes are left alone.
void ClearOperands(FormTexts& texts);

}  // namespace longcalc
