#pragma once

#include <algorithm>
#include <cstddef>

#include "commands.h"
#include "gmp_oracle.h"
#include "messages.h"

namespace longcalc::test_support {

// What a calculation click must give for two operand texts, worked out from the lengths and GMP
// by the readings arithmetic/README.md documents, for any texts at all.
struct ExpectedOutcome {
  TextView refusal;  // the message when refused, else empty
  mpz_class value;
  std::size_t digits = 0;  // leading zeros included, the sign not
};

// The value of a walked operand: each character read on its own, a decimal digit as its value
// and any other character ("-", "$", letters, spaces...) as the digit 0 at its place.
inline mpz_class WalkedDigits(TextView walked) {
  mpz_class value = 0;
  for (char32_t c : walked) value = value * 10 + (IsDecimalDigit(c) ? int(c - U'0') : 0);
  return value;
}

// A split path addend: a text of up to 18 characters is read whole; a longer one is cut into its
// last 18 characters and the rest, each read as a number of its own whose sign is dropped, the
// rest counting in units of 10^18, and the sign taken from the operand's front.
inline mpz_class SplitAddend(TextView operand) {
  if (operand.size() <= 18) return ReadAsNumber(operand);
  const std::size_t cut = operand.size() - 18;
  const mpz_class high = abs(ReadAsNumber(operand.substr(0, cut)));
  const mpz_class low = abs(ReadAsNumber(operand.substr(cut)));
  mpz_class ten18;
  mpz_ui_pow_ui(ten18.get_mpz_t(), 10, 18);
  const mpz_class magnitude = high * ten18 + low;
  return StartsNegative(operand) ? mpz_class(-magnitude) : magnitude;
}

// The product: refused beyond kMaxProductChars characters in all; up to 19 the product of the two
// texts read as numbers, without leading zeros; beyond that the shorter text (the first when the
// lengths are equal) read as a number times the longer one walked digit by digit, negative when
// exactly one of the two texts starts with "-", with leading zeros up to one fewer digit than
// the walked text has characters.
inline ExpectedOutcome ExpectedProduct(TextView first, TextView second) {
  ExpectedOutcome outcome;
  const std::size_t total = first.size() + second.size();
  if (total > kMaxProductChars) {
    outcome.refusal = kProductTooLong;
    return outcome;
  }
  if (total <= 19) {
    outcome.value = ReadAsNumber(first) * ReadAsNumber(second);
    outcome.digits = SignificantDigits(outcome.value);
    return outcome;
  }
  const bool swapped = second.size() < first.size();
  const TextView multiplier = swapped ? second : first;
  const TextView walked = swapped ? first : second;
  outcome.value = ReadAsNumber(multiplier) * WalkedDigits(walked);
  if (StartsNegative(walked)) outcome.value = -outcome.value;
  outcome.digits = std::max(SignificantDigits(outcome.value), walked.size() - 1);
  return outcome;
}

// The sum: refused when an operand has more than kMaxAddendChars characters, the first one's
// message first; with both up to 18 the sum of the texts read as numbers, without leading zeros;
// beyond that the sum of the split addends, with leading zeros up to 19 digits.
inline ExpectedOutcome ExpectedSum(TextView first, TextView second) {
  ExpectedOutcome outcome;
  if (first.size() > kMaxAddendChars || second.size() > kMaxAddendChars) {
    outcome.refusal = first.size() > kMaxAddendChars ? kFirstAddendTooLong : kSecondAddendTooLong;
    return outcome;
  }
  if (first.size() <= 18 && second.size() <= 18) {
    outcome.value = ReadAsNumber(first) + ReadAsNumber(second);
    outcome.digits = SignificantDigits(outcome.value);
    return outcome;
  }
  outcome.value = SplitAddend(first) + SplitAddend(second);
  outcome.digits = std::max<std::size_t>(SignificantDigits(outcome.value), 19);
  return outcome;
}

}  // namespace longcalc::test_support
