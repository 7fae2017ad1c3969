#pragma once

#include <algorithm>
#include <cstddef>

#include "gmp_oracle.h"
#include "messages.h"

namespace longcalc::test_support {

// What a calculation click must give for two operand texts, worked out from the lengths and GMP.
struct ExpectedOutcome {
  TextView refusal;          // the message when refused, else empty
  bool exact_known = false;  // whether the value and digits below apply
  mpz_class value;
  std::size_t digits = 0;  // leading zeros included, the sign not
};

// The product: refused at 36 or more characters in all; up to 19 one product of the two texts
// read as numbers, whatever they hold, without leading zeros; beyond that the longer text (the
// second when the lengths are equal) is walked digit by digit, so its value is only known when it
// is a clean number, and the result keeps leading zeros up to one fewer digit than it has
// characters.
inline ExpectedOutcome ExpectedProduct(TextView first, TextView second) {
  ExpectedOutcome outcome;
  const std::size_t total = first.size() + second.size();
  if (total >= 36) {
    outcome.refusal = kProductTooLong;
    return outcome;
  }
  const bool swapped = second.size() < first.size();
  const TextView walked = swapped ? first : second;
  if (total > 19 && !IsCleanDecimal(walked)) return outcome;
  outcome.exact_known = true;
  outcome.value = ReadAsNumber(first) * ReadAsNumber(second);
  outcome.digits = SignificantDigits(outcome.value);
  if (total > 19) outcome.digits = std::max(outcome.digits, walked.size() - 1);
  return outcome;
}

// The sum: refused when an operand has 38 or more characters, the first one's message first; with
// both up to 18 one sum of the texts read as numbers, without leading zeros; beyond that the
// operands are cut into parts read one by one, so the value is only known for clean numbers, and
// the result keeps leading zeros up to 19 digits.
inline ExpectedOutcome ExpectedSum(TextView first, TextView second) {
  ExpectedOutcome outcome;
  if (first.size() >= 38 || second.size() >= 38) {
    outcome.refusal = first.size() >= 38 ? kFirstAddendTooLong : kSecondAddendTooLong;
    return outcome;
  }
  const bool split = first.size() > 18 || second.size() > 18;
  if (split && !(IsCleanDecimal(first) && IsCleanDecimal(second))) return outcome;
  outcome.exact_known = true;
  outcome.value = ReadAsNumber(first) + ReadAsNumber(second);
  outcome.digits = SignificantDigits(outcome.value);
  if (split) outcome.digits = std::max<std::size_t>(outcome.digits, 19);
  return outcome;
}

}  // namespace longcalc::test_support
