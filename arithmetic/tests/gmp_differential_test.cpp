// Checks both commands against the GMP oracle of tests/support on many thousands of operand
// pairs: every length combination up to the limits, with clean decimal operands (leading zeros,
// signs, nines and the values where a 64-bit computation would overflow) and with operands that
// are not clean numbers, read as arithmetic/README.md documents (hexadecimal parts, inner signs,
// spaces, letters).

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "click_check.h"
#include "commands.h"
#include "expected_outcome.h"
#include "test_text.h"

namespace longcalc {
namespace {

// A clean decimal operand of an exact length: an optional sign, then digits.
class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : random_(seed) {}

  std::string Make(std::size_t length) {
    std::string text;
    if (length > 0 && Chance(4)) text += Chance(2) ? '-' : '+';
    const std::size_t digits = length - text.size();
    switch (Pick(5)) {
      case 0:  // leading zeros
        text.append(Pick(digits + 1), '0');
        break;
      case 1:  // all nines: the largest carries
        text.append(digits, '9');
        break;
      case 2:  // just above the signed 64-bit maximum, where it fits
        if (digits >= 19) text += "922337203685477580";
        break;
      case 3:  // at and above the digit path's 64-bit bound for a 17-digit multiplier
        if (digits >= 17) text += "9223372036854775";
        break;
      default:
        break;
    }
    while (text.size() < length) text += char('0' + Pick(10));
    text.resize(length);
    return text;
  }

 private:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  bool Chance(std::size_t one_in) { return Pick(one_in) == 0; }

  std::mt19937_64 random_;
};

// Pieces of operands that are not clean numbers, each of an exact length, made to land on the
// edges of the readings: a prefix or sign at the start of a part, hexadecimal digits that carry
// far, a sign inside, spaces that leave a part empty.
class PieceGenerator {
 public:
  explicit PieceGenerator(std::uint64_t seed) : random_(seed) {}

  // An operand whose last 18 characters (when it is longer) and the rest are made apart, so that
  // the split path's parts each start as a number can.
  Text MakeOperand(std::size_t length) {
    if (length <= 18 || Pick(3) == 0) return Make(length);
    return Make(length - 18) + Make(18);
  }

  Text Make(std::size_t length) {
    Text text;
    switch (Pick(6)) {
      case 0:  // spaces, a sign, digits
        text.append(Pick(length + 1), U' ');
        if (Pick(2) == 0) text += Pick(2) == 0 ? U'-' : U'+';
        break;
      case 1: {  // hexadecimal, often all F's
        if (Pick(3) == 0) text += U'-';
        static const char32_t* const kPrefixes[] = {U"$", U"x", U"X", U"0x", U"0X"};
        text += kPrefixes[Pick(5)];
        const bool all_f = Pick(2) == 0;
        static const TextView kHex = U"0123456789abcdefABCDEF";
        while (text.size() < length) text += all_f ? U'F' : kHex[Pick(kHex.size())];
        break;
      }
      case 2:  // digits with a sign somewhere inside
        while (text.size() < length) text += char32_t(U'0' + Pick(10));
        if (!text.empty()) text[Pick(text.size())] = Pick(2) == 0 ? U'-' : U'+';
        break;
      case 3: {  // anything the readings give a meaning to, and some they do not
        static const TextView kAlphabet = U" +-$xX0123456789AFafgя\t\U0001F600";
        while (text.size() < length) text += kAlphabet[Pick(kAlphabet.size())];
        break;
      }
      case 4:  // spaces only
        text.append(length, U' ');
        break;
      default:  // nines, the largest carries
        text.append(length, U'9');
        break;
    }
    while (text.size() < length) text += char32_t(U'0' + Pick(10));
    text.resize(length);
    return text;
  }

 private:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  std::mt19937_64 random_;
};

using Oracle = test_support::ExpectedOutcome (*)(TextView, TextView);

// The command's outcome on a window that shows a former result and message, against the oracle.
std::string Fault(void (*command)(FormTexts&), Oracle oracle, const Text& a, const Text& b) {
  return test_support::ClickFault(command, {a, b, U"former", U"прежнее"}, oracle(a, b));
}

constexpr int kSamplesPerLengths = 24;

TEST(GmpDifferentialTest, ProductsAreExactWithTheirLeadingZeros) {
  OperandGenerator generator(20261222);
  for (std::size_t l1 = 0; l1 <= kMaxProductChars + 1; ++l1) {
    for (std::size_t l2 = 0; l1 + l2 <= kMaxProductChars + 1; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const Text a = FromAscii(generator.Make(l1)), b = FromAscii(generator.Make(l2));
        ASSERT_EQ(Fault(Multiply, test_support::ExpectedProduct, a, b), "");
      }
    }
  }
}

TEST(GmpDifferentialTest, SumsAreExactWithTheirLeadingZeros) {
  OperandGenerator generator(19700101);
  for (std::size_t l1 = 0; l1 <= kMaxAddendChars + 1; ++l1) {
    for (std::size_t l2 = 0; l2 <= kMaxAddendChars + 1; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const Text a = FromAscii(generator.Make(l1)), b = FromAscii(generator.Make(l2));
        ASSERT_EQ(Fault(Add, test_support::ExpectedSum, a, b), "");
      }
    }
  }
}

TEST(GmpDifferentialTest, ProductsOfTextsThatAreNotCleanNumbersFollowTheirReading) {
  PieceGenerator generator(31415926);
  for (std::size_t l1 = 0; l1 <= kMaxProductChars + 1; ++l1) {
    for (std::size_t l2 = 0; l1 + l2 <= kMaxProductChars + 1; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const Text a = generator.Make(l1), b = generator.Make(l2);
        ASSERT_EQ(Fault(Multiply, test_support::ExpectedProduct, a, b), "");
      }
    }
  }
}

TEST(GmpDifferentialTest, SumsOfTextsThatAreNotCleanNumbersFollowTheirReading) {
  PieceGenerator generator(27182818);
  for (std::size_t l1 = 0; l1 <= kMaxAddendChars + 1; ++l1) {
    for (std::size_t l2 = 0; l2 <= kMaxAddendChars + 1; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const Text a = generator.MakeOperand(l1), b = generator.MakeOperand(l2);
        ASSERT_EQ(Fault(Add, test_support::ExpectedSum, a, b), "");
      }
    }
  }
}

}  // namespace
}  // namespace longcalc
