/*
 * Carries out both operand commands as plain reads and writes on the FormTexts it is given.
 */
#include "operand_fields.h"

#include <algorithm>

namespace longcalc {

void OnOperandChanged(FormTexts& texts, Field operand) {
  texts.Write(Field::Label4, U"");
  const TextView current = texts.Read(operand);
  Text without_spaces;
  // The filtered text is never longer than the original, so one allocation is enough.
  without_spaces.reserve(current.size());
  std::copy_if(current.begin(), current.end(), std::back_inserter(without_spaces),
               [](char32_t c) { return c != U' '; });
  texts.Write(operand, without_spaces);
}

void ClearOperands(FormTexts& texts) {
  texts.Write(Field::Edit1, U"");
  texts.Write(Field::Edit2, U"");
}

}  // namespace longcalc
