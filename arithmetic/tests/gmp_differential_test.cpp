// Checks both commands against GMP on many thousands of clean decimal operand pairs: every
// length combination up to the limits, with leading zeros, signs, nines and the values where a
// 64-bit computation would overflow.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "commands.h"
#include "memory_form_texts.h"
#include "messages.h"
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

mpz_class Value(const std::string& text) {
  std::size_t start = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  mpz_class v = 0;
  if (start < text.size()) v = mpz_class(text.substr(start), 10);
  return !text.empty() && text[0] == '-' ? mpz_class(-v) : v;
}

// The exact value in decimal: one "-" when negative, then the digits of the magnitude with
// leading zeros up to `min_digits`.
std::string Formatted(const mpz_class& value, std::size_t min_digits) {
  std::string digits = mpz_class(abs(value)).get_str();
  if (digits.size() < min_digits) digits.insert(0, min_digits - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

bool WellFormed(const std::string& text) {
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

std::string RunCommand(void (*command)(FormTexts&), const std::string& a, const std::string& b,
                       std::string* message) {
  MemoryFormTexts texts;
  texts.Write(Field::Edit3, U"former");
  texts.Write(Field::Edit1, T(a));
  texts.Write(Field::Edit2, T(b));
  command(texts);
  EXPECT_EQ(Utf8(texts.Get(Field::Edit5)), "former");
  *message = Utf8(texts.Get(Field::Label4));
  return Utf8(texts.Get(Field::Edit3));
}

constexpr int kSamplesPerLengths = 24;

TEST(GmpDifferentialTest, ProductsAreExactWithTheirLeadingZeros) {
  OperandGenerator generator(20261222);
  for (std::size_t l1 = 0; l1 <= 36; ++l1) {
    for (std::size_t l2 = 0; l1 + l2 <= 36; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const std::string a = generator.Make(l1);
        const std::string b = generator.Make(l2);
        std::string message;
        const std::string result = RunCommand(Multiply, a, b, &message);
        SCOPED_TRACE(a + " * " + b);
        if (l1 + l2 > 35) {
          ASSERT_EQ(result, "former");
          ASSERT_EQ(message, Utf8(kProductTooLong));
          continue;
        }
        ASSERT_EQ(message, "");
        ASSERT_TRUE(WellFormed(result)) << result;
        const std::size_t walked = l2 < l1 ? l1 : l2;
        const std::size_t min_digits = l1 + l2 <= 19 ? 1 : walked - 1;
        ASSERT_EQ(result, Formatted(Value(a) * Value(b), min_digits));
      }
    }
  }
}

TEST(GmpDifferentialTest, SumsAreExactWithTheirLeadingZeros) {
  OperandGenerator generator(19700101);
  for (std::size_t l1 = 0; l1 <= 38; ++l1) {
    for (std::size_t l2 = 0; l2 <= 38; ++l2) {
      for (int sample = 0; sample < kSamplesPerLengths; ++sample) {
        const std::string a = generator.Make(l1);
        const std::string b = generator.Make(l2);
        std::string message;
        const std::string result = RunCommand(Add, a, b, &message);
        SCOPED_TRACE(a + " + " + b);
        if (l1 > 37 || l2 > 37) {
          ASSERT_EQ(result, "former");
          ASSERT_EQ(message, Utf8(l1 > 37 ? kFirstAddendTooLong : kSecondAddendTooLong));
          continue;
        }
        ASSERT_EQ(message, "");
        ASSERT_TRUE(WellFormed(result)) << result;
        const std::size_t min_digits = l1 <= 18 && l2 <= 18 ? 1 : 19;
        ASSERT_EQ(result, Formatted(Value(a) + Value(b), min_digits));
      }
    }
  }
}

}  // namespace
}  // namespace longcalc
