// Drives the "сложение" command with any two operand texts.
#include <cstddef>
#include <cstdint>

#include "command_outcome.h"
#include "commands.h"
#include "expected_outcome.h"

using namespace longcalc;
using namespace longcalc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CommandInput input = CommandInput::Read(data, size);
  CheckCommand(Add, input, ExpectedSum(input.first, input.second));
  return 0;
}
