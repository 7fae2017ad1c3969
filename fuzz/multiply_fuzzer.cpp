// Drives the "умножение" command with any two operand texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "command_outcome.h"
#include "commands.h"
#include "messages.h"

using namespace longcalc;
using namespace longcalc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CommandInput input = CommandInput::Read(data, size);
  const std::size_t total = input.first.size() + input.second.size();
  if (total >= 36) {
    RunCommand(Multiply, input, kProductTooLong);
    return 0;
  }
  const Text result = RunCommand(Multiply, input, U"");
  if (total <= 19) {
    // One product of the two texts read as numbers, whatever they hold; no leading zeros.
    const mpz_class exact = ReadAsNumber(input.first) * ReadAsNumber(input.second);
    CheckExact(result, exact, SignificantDigits(exact), input);
    return 0;
  }
  // The longer text is walked digit by digit (the second one when the lengths are equal), so
  // its value is only defined when it is a clean number; the other is read as a whole. The result
  // keeps leading zeros up to one fewer digit than the walked text has characters.
  const bool swapped = input.second.size() < input.first.size();
  const Text& multiplier = swapped ? input.second : input.first;
  const Text& walked = swapped ? input.first : input.second;
  if (!IsCleanDecimal(walked)) return 0;
  const mpz_class exact = ReadAsNumber(multiplier) * ReadAsNumber(walked);
  CheckExact(result, exact, std::max(walked.size() - 1, SignificantDigits(exact)), input);
  return 0;
}
