#pragma once

#include <cstddef>
#include <cstdint>

#include "expected_outcome.h"
#include "form_texts.h"
#include "fuzz_texts.h"
#include "memory_form_texts.h"
#include "oracle.h"

namespace longcalc::fuzz {

// A window as a calculation click finds it, read from the fuzzer's input: the two operands, a
// former result (the user may have typed anything into Edit3) and a former message.
struct CommandInput {
  Text first;
  Text second;
  Text former_result = U"0";
  Text former_message;

  static CommandInput Read(const std::uint8_t* data, std::size_t size) {
    FuzzTexts texts(data, size);
    CommandInput input;
    input.first = texts.Next();
    input.second = texts.Next();
    if (!texts.AtEnd()) input.former_result = texts.Next();
    input.former_message = texts.Next();
    return input;
  }

  std::string Describe() const {
    return "operands " + fuzz::Describe(first) + " and " + fuzz::Describe(second) +
           ", former result " + fuzz::Describe(former_result);
  }
};

// Runs `command` in a window showing `input` and checks what every click must leave: the operands
// untouched, the former result in Edit5, and either exactly the expected refusal in Label4 with
// Edit3 kept, or a well-formed result in Edit3, of the expected value and digits where those are
// known, with Label4 kept.
inline void CheckCommand(void (*command)(FormTexts&), const CommandInput& input,
                         const ExpectedOutcome& expected) {
  MemoryFormTexts texts;
  texts.Write(Field::Edit1, input.first);
  texts.Write(Field::Edit2, input.second);
  texts.Write(Field::Edit3, input.former_result);
  texts.Write(Field::Label4, input.former_message);
  const int operand_writes = texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2);

  command(texts);

  FUZZ_CHECK(texts.Changes(Field::Edit1) + texts.Changes(Field::Edit2) == operand_writes,
             "an operand was written; " + input.Describe());
  FUZZ_CHECK(texts.Read(Field::Edit5) == input.former_result,
             "Edit5 holds " + Describe(texts.Read(Field::Edit5)) + "; " + input.Describe());
  const Text result(texts.Read(Field::Edit3));
  const Text message(texts.Read(Field::Label4));
  if (!expected.refusal.empty()) {
    FUZZ_CHECK(message == expected.refusal,
               "refusal wrote " + Describe(message) + "; " + input.Describe());
    FUZZ_CHECK(result == input.former_result,
               "refusal changed Edit3 to " + Describe(result) + "; " + input.Describe());
    return;
  }
  FUZZ_CHECK(message == input.former_message,
             "a calculation wrote Label4 " + Describe(message) + "; " + input.Describe());
  FUZZ_CHECK(IsWellFormedResult(result),
             "malformed result " + Describe(result) + "; " + input.Describe());
  if (!expected.exact_known) return;
  FUZZ_CHECK(ResultValue(result) == expected.value, "result " + Describe(result) + ", exact " +
                                                        expected.value.get_str() + "; " +
                                                        input.Describe());
  FUZZ_CHECK(DigitCount(result) == expected.digits, "result " + Describe(result) + " should have " +
                                                        std::to_string(expected.digits) +
                                                        " digits; " + input.Describe());
}

}  // namespace longcalc::fuzz
