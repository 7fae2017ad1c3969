/*
 * Compares EightDigits and EightDigitsPortable with a plain loop that reads eight characters as a
 * decimal number, or gives -1 if one of them is not a digit. Random digit groups must be read
 * alike by all three, and each group is then spoiled at one place at a time.
 */
#include "eight_digits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace longcalc {
namespace {

// -1 cannot be mistaken for a value, since eight digits give 0 to 99,999,999, which also fits in
// 32 bits.
std::int32_t Expected(const std::array<char32_t, 8>& chars) {
  std::int32_t value = 0;
  for (char32_t c : chars) {
    if (c < U'0' || c > U'9') return -1;
    value = value * 10 + std::int32_t(c - U'0');
  }
  return value;
}

// Characters just outside the digits, and ones that are digits in their low bits only.
constexpr std::array<char32_t, 9> kNonDigits = {U'/',
                                                U':',
                                                U' ',
                                                U'-',
                                                U'\0',
                                                char32_t(0x80000030),
                                                char32_t(0xFFFFFFFF),
                                                char32_t(0x7FFFFFFF),
                                                char32_t(0x00010035)};

TEST(EightDigitsTest, BothFormsReadDigitsAndRejectEveryNonDigitAtEveryPlace) {
  // The fixed seed repeats the same samples on each run, so a failure can be reproduced.
  std::mt19937 random(8);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int sample = 0; sample < 200; ++sample) {
    std::array<char32_t, 8> chars;
    for (char32_t& c : chars) c = char32_t(U'0' + digit(random));
    ASSERT_EQ(EightDigits(chars.data()), Expected(chars));
    ASSERT_EQ(EightDigitsPortable(chars.data()), Expected(chars));
    for (std::size_t place = 0; place < chars.size(); ++place) {
      for (char32_t non_digit : kNonDigits) {
        // A fresh copy leaves exactly one bad character, so no other place can cause the
        // rejection.
        std::array<char32_t, 8> spoiled = chars;
        spoiled[place] = non_digit;
        ASSERT_EQ(EightDigits(spoiled.data()), -1)
            << "place " << place << " char " << std::uint32_t(non_digit);
        ASSERT_EQ(EightDigitsPortable(spoiled.data()), -1)
            << "place " << place << " char " << std::uint32_t(non_digit);
      }
    }
  }
  // Random samples are unlikely to hit the largest value, so it is checked by itself.
  const std::array<char32_t, 8> nines = {U'9', U'9', U'9', U'9', U'9', U'9', U'9', U'9'};
  EXPECT_EQ(EightDigits(nines.data()), 99'999'999);
  EXPECT_EQ(EightDigitsPortable(nines.data()), 99'999'999);
}

}  // namespace
}  // namespace longcalc
