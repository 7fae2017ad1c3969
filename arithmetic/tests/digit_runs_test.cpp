// Numbers read and written in groups of digits: every place where a group can start or stop, and
// every length a group boundary can fall in, checked against GMP.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "command_rows.h"
#include "commands.h"
#include "test_text.h"
#include "text_conversions.h"

namespace longcalc {
namespace {

// Digits that differ from their neighbours, so that a group joined in the wrong order or at the
// wrong scale shows.
std::string Digits(std::size_t count) {
  std::string digits;
  for (std::size_t k = 0; k < count; ++k) digits += char('0' + (k * 7 + 3) % 10);
  return digits;
}

std::string ToString(Int128 v) { return Utf8(Int128ToText(v)); }

std::string Decimal(const mpz_class& value) { return value.get_str(10); }

struct StopRow : NamedRow {
  char32_t stop;  // a character that ends a decimal number
};

class StopInsideRunTest : public testing::TestWithParam<StopRow> {};

// The value is the run of digits before the stop, wherever the stop falls after the first digit
// (a space or a sign before it would be read as such): inside a group of eight, at its edges, in
// the short run after the groups, or beyond the first 19 digits.
TEST_P(StopInsideRunTest, ReadsTheDigitsBeforeIt) {
  for (std::size_t length = 1; length <= 38; ++length) {
    const std::string digits = Digits(length);
    for (std::size_t stop_at = 1; stop_at <= length; ++stop_at) {
      Text text = FromAscii(digits);
      if (stop_at < length) text[stop_at] = GetParam().stop;
      const std::string expected = Decimal(mpz_class(digits.substr(0, stop_at), 10));
      EXPECT_EQ(ToString(TextToInt128(text)), expected)
          << "length " << length << ", stop at " << stop_at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StopInsideRunTest,
                         testing::Values(StopRow{{"BelowZero"}, U'/'}, StopRow{{"AboveNine"}, U':'},
                                         StopRow{{"Letter"}, U'a'}, StopRow{{"Space"}, U' '},
                                         StopRow{{"Minus"}, U'-'},
                                         StopRow{{"ArabicIndicThree"}, U'\u0663'},
                                         StopRow{{"LargestCodePoint"}, U'\U0010FFFF'},
                                         StopRow{{"ZeroPlusTwoTo31"}, char32_t(0x80000030)},
                                         StopRow{{"AllBitsSet"}, char32_t(0xFFFFFFFF)}),
                         RowName);

// Every number of digits a value can have, at the edges where one more digit or one more group
// is needed, and with digits that differ from each other.
TEST(DecimalTextTest, WritesEveryLengthAsGmpDoes) {
  mpz_class power = 1;
  for (int digits = 1; digits <= 39; ++digits) {
    const mpz_class previous_power = power;  // 10^(digits - 1)
    power *= 10;
    const mpz_class varied(Digits(digits).replace(0, 1, "1"), 10);
    for (const mpz_class& value : {previous_power, mpz_class(power - 1), varied}) {
      if (value >= (mpz_class(1) << 127)) continue;  // beyond Int128
      const std::string text = Decimal(value);
      const Int128 v = TextToInt128(FromAscii(text));
      EXPECT_EQ(ToString(v), text);
      EXPECT_EQ(ToString(-v), "-" + text);
    }
  }
}

class DigitPathWordTest : public testing::TestWithParam<CommandRow> {};

TEST_P(DigitPathWordTest, WritesTheProduct) { CheckCommand(Multiply, GetParam()); }

// The walk keeps its accumulator, below 10 times the multiplier, in 64 bits up to the multiplier
// (2^64 - 1) / 10, which is $1999999999999999, and in 128 bits from the next one on; the largest
// accumulators come with digits 9, and with nineteen of them the accumulator of a multiplier just
// above (2^64 - 1) / 100 comes close to 100 times the multiplier.
INSTANTIATE_TEST_SUITE_P(
    Rows, DigitPathWordTest,
    testing::Values(CommandRow{{"HundredthOfTwoTo64ByNines"},
                               U"$28F5C28F5C28F5C",
                               U"99999999999999999",
                               U"18446744073709551415532559262904484"},
                    CommandRow{{"HundredthOfTwoTo64ByMixed"},
                               U"$28F5C28F5C28F5C",
                               U"98765432109876543",
                               U"18219006494602281747252339158881188"},
                    CommandRow{{"AboveHundredthOfTwoTo64ByNines"},
                               U"$28F5C28F5C28F5D",
                               U"99999999999999999",
                               U"18446744073709551515532559262904483"},
                    CommandRow{{"AboveHundredthOfTwoTo64ByNineteenNines"},
                               U"$28F5C28F5C28F5D",
                               Repeat(U'9', 19),
                               U"1844674407370955169815532559262904483"},
                    CommandRow{{"TenthOfTwoTo64ByNines"},
                               U"$1999999999999999",
                               Repeat(U'9', 18),
                               U"1844674407370955159155325592629044839"},
                    CommandRow{{"AboveTenthOfTwoTo64ByNines"},
                               U"$199999999999999A",
                               Repeat(U'9', 18),
                               U"1844674407370955160155325592629044838"},
                    CommandRow{{"AboveHundredthOfTwoTo64ByMixed"},
                               U"$28F5C28F5C28F5D",
                               U"98765432109876543",
                               U"18219006494602281846017771268757731"},
                    // Just above the limits, where the narrower accumulator would pass 2^64.
                    CommandRow{{"AboveHundredthOfTwoTo64OverflowsPairs"},
                               U"$295FAD40A57EB50",
                               Repeat(U'9', 18),
                               U"186330748219288399813669251780711600"},
                    CommandRow{{"AboveTenthOfTwoTo64OverflowsAWord"},
                               U"$199999999999999C",
                               Repeat(U'9', 18),
                               U"1844674407370955162155325592629044836"},
                    // An upper part of exactly 1 in front of the walked digits.
                    CommandRow{{"UpperPartOfOneByPairs"},
                               U"1",
                               U"1" + Repeat(U'0', 19),
                               U"1" + Repeat(U'0', 19)},
                    CommandRow{{"UpperPartOfOneInAWord"},
                               U"$28F5C28F5C28F5D",
                               Repeat(U'0', 17) + U"1",
                               U"184467440737095517"},
                    // Where two steps' sum would pass 2^64 by far.
                    CommandRow{{"WideMultiplierByNines"},
                               U"$666666666666666",
                               U"99999999999999999",
                               U"46116860184273878538831398157261210"},
                    CommandRow{{"WideMultiplierByMixed"},
                               U"$666666666666666",
                               U"98765432109876543",
                               U"45547516236505704368130847897202970"}),
    RowName);

}  // namespace
}  // namespace longcalc
