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

// What a calculation click may change, as the window shows it before or after the click.
struct ClickFields {
  Text first;
  Text second;
  Text result;
  Text previous;
  Text message;
};

// What every click must leave: the operands untouched, the former result in Edit5, and either
// exactly the expected refusal in Label4 with Edit3 kept, or a well-formed result in Edit3, of
// the expected value and digits, with Label4 kept. Gives what is wrong, or nothing when all holds.
inline std::string OutcomeFault(const ClickFields& before, const ClickFields& after,
                                const ExpectedOutcome& expected) {
  if (after.first != before.first || after.second != before.second) {
    return "an operand changed to " + Describe(after.first) + " and " + Describe(after.second);
  }
  if (after.previous != before.result) return "Edit5 holds " + Describe(after.previous);
  if (!expected.refusal.empty()) {
    if (after.message != expected.refusal) return "refusal wrote " + Describe(after.message);
    if (after.result != before.result) return "refusal changed Edit3 to " + Describe(after.result);
    return {};
  }
  if (after.message != before.message) {
    return "a calculation wrote Label4 " + Describe(after.message);
  }
  if (!IsWellFormedResult(after.result)) return "malformed result " + Describe(after.result);
  if (ResultValue(after.result) != expected.value) {
    return "result " + Describe(after.result) + ", exact " + expected.value.get_str();
  }
  if (DigitCount(after.result) != expected.digits) {
    return "result " + Describe(after.result) + " should have " + std::to_string(expected.digits) +
           " digits";
  }
  return {};
}

// Runs `command` in memory on a window showing `input` and checks its outcome as above; a write
// to an operand counts as a fault even when it leaves the same text.
inline std::string ClickFault(void (*command)(FormTexts&), const ClickInput& input,
                              const ExpectedOutcome& expected) {
  MemoryFormTexts texts;
  texts.Write(Field::Edit1, input.first);
  texts.Write(Field::Edit2, input.second);
  texts.Write(Field::Edit3, input.former_result);
  texts.Write(Field::Label4, input.former_message);
  const ClickFields before{texts.Get(Field::Edit1), texts.Get(Field::Edit2),
                           texts.Get(Field::Edit3), texts.Get(Field::Edit5),
                           texts.Get(Field::Label4)};
  const int operand_writes = texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2);

  command(texts);

  const ClickFields after{texts.Get(Field::Edit1), texts.Get(Field::Edit2), texts.Get(Field::Edit3),
                          texts.Get(Field::Edit5), texts.Get(Field::Label4)};
  std::string fault = OutcomeFault(before, after, expected);
  if (fault.empty() &&
      texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2) != operand_writes) {
    fault = "an operand was written";
  }
  return fault.empty() ? fault : fault + "; " + input.Describe();
}

}  // namespace longcalc::test_support
