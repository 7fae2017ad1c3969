#pragma once

#include <string>

#include "expected_outcome.h"
#include "form_texts.h"
#include "gmp_oracle.h"
#include "memory_form_texts.h"

namespace longcalc::test_support {

// A window as a calculation click finds it: the two operands, a former result (the user may have
// typed anything into Edit3) and a former message.
struct ClickInput {
  Text first;
  Text second;
  Text former_result = U"0";
  Text former_message;

  std::string Describe() const {
    return "operands " + test_support::Describe(first) + " and " + test_support::Describe(second) +
           ", former result " + test_support::Describe(former_result);
  }
};

// Runs `command` in a window showing `input` and checks what every click must leave: the operands
// untouched, the former result in Edit5, and either exactly the expected refusal in Label4 with
// Edit3 kept, or a well-formed result in Edit3, of the expected value and digits where those are
// known, with Label4 kept. Gives what is wrong, or nothing when all holds.
inline std::string ClickFault(void (*command)(FormTexts&), const ClickInput& input,
                              const ExpectedOutcome& expected) {
  MemoryFormTexts texts;
  texts.Write(Field::Edit1, input.first);
  texts.Write(Field::Edit2, input.second);
  texts.Write(Field::Edit3, input.former_result);
  texts.Write(Field::Label4, input.former_message);
  const int operand_writes = texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2);

  command(texts);

  const Text result(texts.Read(Field::Edit3));
  const Text message(texts.Read(Field::Label4));
  const std::string where = "; " + input.Describe();
  if (texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2) != operand_writes) {
    return "an operand was written" + where;
  }
  if (texts.Read(Field::Edit5) != input.former_result) {
    return "Edit5 holds " + Describe(texts.Read(Field::Edit5)) + where;
  }
  if (!expected.refusal.empty()) {
    if (message != expected.refusal) return "refusal wrote " + Describe(message) + where;
    if (result != input.former_result)
      return "refusal changed Edit3 to " + Describe(result) + where;
    return {};
  }
  if (message != input.former_message)
    return "a calculation wrote Label4 " + Describe(message) + where;
  if (!IsWellFormedResult(result)) return "malformed result " + Describe(result) + where;
  if (!expected.exact_known) return {};
  if (ResultValue(result) != expected.value) {
    return "result " + Describe(result) + ", exact " + expected.value.get_str() + where;
  }
  if (DigitCount(result) != expected.digits) {
    return "result " + Describe(result) + " should have " + std::to_string(expected.digits) +
           " digits" + where;
  }
  return {};
}

}  // namespace longcalc::test_support
