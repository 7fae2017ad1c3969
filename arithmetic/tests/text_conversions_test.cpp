/*
 * Table-driven tests that pin down how text becomes a 128-bit integer and back. Rows of literal
 * texts check the reader, literal decimals check the writer, and a round trip over powers of two
 * joins the two. Further rows check the sign and the unsigned magnitude separately, since a
 * negative read may reach 2^127, which Int128 cannot hold as a positive value. Reader results are
 * compared as decimal text, so those checks lean on the writer, which the literal writer rows test
 * by themselves.
 */
#include "text_conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "named_row.h"
#include "test_text.h"

namespace longcalc {
namespace {

using namespace std::string_literals;

std::string ToString(Int128 v) { return Utf8(Int128ToText(v)); }

// The NamedRow base is the first element of the aggregate, so every row opens with its name in
// braces of its own, followed by the members below.
struct ReadRow : NamedRow {
  Text text;
  Int128 expected;
};

class TextToInt128Test : public testing::TestWithParam<ReadRow> {};

TEST_P(TextToInt128Test, ReadsAsFarAsTheNumberGoes) {
  // Both sides pass through the same writer, so a mismatch shows up as two decimal numbers next to
  // the text that was read.
  EXPECT_EQ(ToString(TextToInt128(GetParam().text)), ToString(GetParam().expected))
      << "text: \"" << Utf8(GetParam().text) << "\"";
}

// Larger powers are built from this one in Int128 arithmetic, because 10^19 no longer fits a
// signed 64-bit literal.
constexpr Int128 kTen18 = 1'000'000'000'000'000'000;

// The long rows sit where the reader changes method: 19 decimal or 16 hexadecimal digits gather in
// a 64-bit word, and later digits go through the saturating loop. That loop compares the magnitude
// so far with (limit - digit) / base. For a positive text ending in 8, (…5727 - 8) / 10 is …571,
// below the …572 already read, so the result is the limit. Leading zeros keep the magnitude at 0,
// so 200 of them saturate nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextToInt128Test,
    testing::Values(
        ReadRow{{"Empty"}, U"", 0}, ReadRow{{"SpacesOnly"}, U"   ", 0},
        ReadRow{{"LonePlus"}, U"+", 0}, ReadRow{{"LoneMinus"}, U"-", 0},
        ReadRow{{"MinusZero"}, U"-0", 0}, ReadRow{{"StopsAtLetter"}, U"12a", 12},
        ReadRow{{"StopsAtInnerSpace"}, U"1 2", 1}, ReadRow{{"SkipsLeadingSpace"}, U" 42", 42},
        ReadRow{{"NoSpaceAfterSign"}, U"- 5", 0}, ReadRow{{"Plus"}, U"+7", 7},
        ReadRow{{"Minus"}, U"-5", -5}, ReadRow{{"TabIsNotSkipped"}, U"\t5", 0},
        ReadRow{{"LeadingZeros"}, U"007", 7}, ReadRow{{"StopsAtCyrillic"}, U"12д3", 12},
        ReadRow{{"StopsAtFullwidthDigit"}, U"1２", 1}, ReadRow{{"Dollar"}, U"$1F", 31},
        ReadRow{{"ZeroX"}, U"0x1A", 26}, ReadRow{{"BigX"}, U"X10", 16},
        ReadRow{{"SmallXLowercaseDigit"}, U"xa", 10}, ReadRow{{"NegativeHex"}, U"-$10", -16},
        ReadRow{{"LoneDollar"}, U"$", 0}, ReadRow{{"LoneX"}, U"x", 0},
        ReadRow{{"ZeroXAlone"}, U"0x", 0}, ReadRow{{"PrefixOnlyAtStart"}, U"00x5", 0},
        ReadRow{{"HexStopsAtG"}, U"$fg", 15}, ReadRow{{"UpperZeroX"}, U"0X1A", 26},
        ReadRow{{"NegativeUpperZeroX"}, U"-0X1a", -26}, ReadRow{{"UpperZeroXAlone"}, U"0X", 0},
        ReadRow{{"ZeroThenLetterIsDecimal"}, U"0A", 0},
        ReadRow{{"SixteenHexDigits"}, U"$FFFFFFFFFFFFFFFF", Int128{UINT64_MAX}},
        ReadRow{{"SeventeenHexDigits"}, U"$10000000000000000", Int128{UINT64_MAX} + 1},
        ReadRow{{"Nineteen9s"}, U"9999999999999999999", kTen18 * 10 - 1},
        ReadRow{{"Int128Max"}, U"170141183460469231731687303715884105727", kInt128Max},
        ReadRow{{"Int128Min"}, U"-170141183460469231731687303715884105728", kInt128Min},
        ReadRow{{"OneAboveInt128Min"}, U"-170141183460469231731687303715884105727", -kInt128Max},
        ReadRow{
            {"TwoAboveInt128Min"}, U"-170141183460469231731687303715884105726", -kInt128Max + 1},
        // The last digit 0 meets the saturation bound with nothing to spare.
        ReadRow{{"JustBelowInt128Max"}, U"170141183460469231731687303715884105720", kInt128Max - 7},
        ReadRow{
            {"JustAboveInt128Min"}, U"-170141183460469231731687303715884105720", -kInt128Max + 7},
        ReadRow{{"HexadecimalJustBelowInt128Max"},
                U"$7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
                kInt128Max - 15},
        ReadRow{{"HexadecimalInt128Min"}, U"-$80000000000000000000000000000000", kInt128Min},
        ReadRow{{"SaturatesAbove"}, U"170141183460469231731687303715884105728", kInt128Max},
        ReadRow{{"SaturatesBelow"}, U"-170141183460469231731687303715884105729", kInt128Min},
        ReadRow{{"SaturatesLongHex"}, U"$FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", kInt128Max},
        ReadRow{{"ZerosDoNotSaturate"}, Text(200, U'0') + U"12", 12}),
    RowName);

struct WriteRow : NamedRow {
  Int128 value;
  const char* expected;
};

class Int128ToTextTest : public testing::TestWithParam<WriteRow> {};

TEST_P(Int128ToTextTest, WritesDecimal) {
  EXPECT_EQ(Utf8(Int128ToText(GetParam().value)), GetParam().expected);
}

// Values stand on both sides of 2^64 and of ten times 2^64, where a writer that splits the number
// into 64-bit parts could lose a carry or an inner zero. Min is a case of its own, as negating it
// overflows Int128.
INSTANTIATE_TEST_SUITE_P(
    Rows, Int128ToTextTest,
    testing::Values(
        WriteRow{{"Zero"}, 0, "0"}, WriteRow{{"Negative"}, -15, "-15"}, WriteRow{{"Nine"}, 9, "9"},
        WriteRow{{"Ten"}, 10, "10"},
        WriteRow{{"Uint64Max"}, Int128{UINT64_MAX}, "18446744073709551615"},
        WriteRow{{"Uint64MaxPlus1"}, Int128{UINT64_MAX} + 1, "18446744073709551616"},
        WriteRow{{"Ten19"}, kTen18 * 10, "10000000000000000000"},
        WriteRow{{"TwiceTen19"}, kTen18 * 20, "20000000000000000000"},
        WriteRow{
            {"TenTimes2To64Less1"}, (Int128{UINT64_MAX} + 1) * 10 - 1, "184467440737095516159"},
        WriteRow{{"TenTimes2To64"}, (Int128{UINT64_MAX} + 1) * 10, "184467440737095516160"},
        WriteRow{{"Ten38"}, kTen18* kTen18 * 100, "100000000000000000000000000000000000000"},
        WriteRow{{"Max"}, kInt128Max, "170141183460469231731687303715884105727"},
        WriteRow{{"Min"}, kInt128Min, "-170141183460469231731687303715884105728"}),
    RowName);

TEST(Int128ToTextTest, ReadsBackEveryPowerOfTwoAndItsNeighbours) {
  Int128 power = 1;  // 2^bit
  // The step increments bit before testing it, so after bit 126 the power stays at 2^126; doubling
  // it once more would overflow Int128.
  for (int bit = 0; bit < 127; ++bit, power = bit < 127 ? power * 2 : power) {
    const Int128 p = power;
    for (Int128 v : {p - 1, p, p + 1, -p, -p + 1}) {
      EXPECT_EQ(ToString(TextToInt128(Int128ToText(v))), ToString(v)) << "bit " << bit;
    }
  }
}

TEST(DigitValueTest, AgreesWithReadingTheOneCharacterText) {
  // The s suffix keeps the length of the literal. Without it the string would end at the embedded
  // \0, and the last character would go untested.
  const Text sample = U" +-$xX0123456789AFafgя\t\0💡"s;
  // Positions count from 1, as CharText requires, hence the pos - 1 in each index into the sample.
  for (std::size_t pos = 1; pos <= sample.size(); ++pos) {
    const Text one = CharText(sample, pos);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], sample[pos - 1]);
    // Letters, signs and lone prefixes must give 0 on both sides: "A" is a digit only after a
    // hexadecimal prefix, and "$" or "x" alone has no digits after it.
    EXPECT_EQ(Int128{DigitValue(sample[pos - 1])}, TextToInt128(one)) << "position " << pos;
  }
}

struct MagnitudeRow : NamedRow {
  Text text;
  std::size_t length;  // the characters of `text` that the read is given
  // Unsigned, because the negative limit 2^127 is one more than kInt128Max.
  UInt128 magnitude;
  bool negative;
};

class ReadSignedMagnitudeTest : public testing::TestWithParam<MagnitudeRow> {};

// A part cut from a longer operand is read alone, so a sign just past its end is none of its own;
// and a negative magnitude saturates at 2^127, a positive one at 2^127 - 1.
TEST_P(ReadSignedMagnitudeTest, ReadsTheTextItIsGivenAlone) {
  const MagnitudeRow& row = GetParam();
  const TextView text = TextView(row.text).substr(0, row.length);
  const SignedMagnitude read = ReadSignedMagnitude(text);
  // A failure here reports only that the comparison was false, not the two magnitudes.
  EXPECT_TRUE(read.magnitude == row.magnitude);
  EXPECT_EQ(read.negative, row.negative);
  // ReadsAsNegative finds the sign separately from the full read, so the two must agree on the
  // same cut text.
  EXPECT_EQ(ReadsAsNegative(text), row.negative);
}

// The high half is 2^63 and the low half 0, which makes 2^63 * 2^64 = 2^127.
constexpr UInt128 kTwoTo127 = MakeUInt128(UINT64_MAX / 2 + 1, 0);

// Lengths count the sign: 40 is "-" and 39 digits. "  -1" cut to 2 leaves only spaces, so it reads
// as a positive 0, while "12" cut to 1 reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadSignedMagnitudeTest,
    testing::Values(MagnitudeRow{{"MinusZero"}, U"-0", 2, 0, true},
                    MagnitudeRow{{"NegativeHexadecimal"}, U"-$10", 4, 16, true},
                    MagnitudeRow{{"SpacesBeforeASignPastTheEnd"}, U"  -1", 2, 0, false},
                    MagnitudeRow{{"DigitsBeforeADigitPastTheEnd"}, U"12", 1, 1, false},
                    MagnitudeRow{{"NegativeSaturatesAtTwoTo127"},
                                 U"-170141183460469231731687303715884105729",
                                 40,
                                 kTwoTo127,
                                 true},
                    MagnitudeRow{{"PositiveSaturatesBelowTwoTo127"},
                                 U"170141183460469231731687303715884105728",
                                 39,
                                 kTwoTo127 - 1,
                                 false}),
    RowName);

struct SignRow : NamedRow {
  Text text;
  bool negative;
};

class ReadsAsNegativeTest : public testing::TestWithParam<SignRow> {};

TEST_P(ReadsAsNegativeTest, FindsTheLeadingSign) {
  EXPECT_EQ(ReadsAsNegative(GetParam().text), GetParam().negative);
}

// Only the first character after leading U+0020 spaces decides. A tab is not skipped and so hides
// the minus behind it, and a lone "-" counts as negative although its value is 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadsAsNegativeTest,
    testing::Values(SignRow{{"Empty"}, U"", false}, SignRow{{"Minus"}, U"-1", true},
                    SignRow{{"AfterSpaces"}, U"  -1", true}, SignRow{{"Plus"}, U"+1", false},
                    SignRow{{"Inside"}, U"1-1", false}, SignRow{{"AfterTab"}, U"\t-1", false},
                    SignRow{{"LoneMinus"}, U"-", true}),
    RowName);

}  // namespace
}  // namespace longcalc
