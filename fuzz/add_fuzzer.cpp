// Drives the "сложение" command with any two operand texts.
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
  const std::size_t l1 = input.first.size();
  const std::size_t l2 = input.second.size();
  // The first operand's message wins when both are too long.
  if (l1 >= 38 || l2 >= 38) {
    RunCommand(Add, input, l1 >= 38 ? kFirstAddendTooLong : kSecondAddendTooLong);
    return 0;
  }
  const Text result = RunCommand(Add, input, U"");
  if (l1 <= 18 && l2 <= 18) {
    // One sum of the two texts read as numbers, whatever they hold; no leading zeros.
    const mpz_class exact = ReadAsNumber(input.first) + ReadAsNumber(input.second);
    CheckExact(result, exact, SignificantDigits(exact), input);
    return 0;
  }
  // The long operands are cut into parts read one by one, so the value is only defined for clean
  // numbers. The result keeps leading zeros up to 19 digits.
  if (!IsCleanDecimal(input.first) || !IsCleanDecimal(input.second)) return 0;
  const mpz_class exact = ReadAsNumber(input.first) + ReadAsNumber(input.second);
  CheckExact(result, exact, std::max<std::size_t>(19, SignificantDigits(exact)), input);
  return 0;
}
