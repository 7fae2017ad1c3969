#pragma once

#include <cstddef>
#include <cstdint>

#include "click_check.h"
#include "form_texts.h"
#include "fuzz_texts.h"
#include "oracle.h"

namespace longcalc::fuzz {

// A click's window read from the fuzzer's input: the two operands, then a former result and a
// former message when the input holds them.
struct CommandInput : ClickInput {
  static CommandInput Read(const std::uint8_t* data, std::size_t size) {
    FuzzTexts texts(data, size);
    CommandInput input;
    input.first = texts.Next();
    input.second = texts.Next();
    if (!texts.AtEnd()) input.former_result = texts.Next();
    input.former_message = texts.Next();
    return input;
  }
};

inline void CheckCommand(void (*command)(FormTexts&), const CommandInput& input,
                         const ExpectedOutcome& expected) {
  const std::string fault = ClickFault(command, input, expected);
  FUZZ_CHECK(fault.empty(), fault);
}

}  // namespace longcalc::fuzz
