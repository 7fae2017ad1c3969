/*
 * Runs the Multiply command on fixed operand pairs and compares each outcome with a written-out
 * product or refusal. As in the tests of Add, a row goes through CheckCommand, which checks the
 * value, the number of digits and the message. The rows treat the operands unequally: the shorter
 * one, or the first when lengths are equal, is the multiplier and is read as a number, while the
 * longer one is walked character by character.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "command_rows.h"
#include "commands.h"
#include "messages.h"
#include "test_text.h"

namespace longcalc {
namespace {

// Needs no members: the row is the whole state of a test, and the Paths and Signs tables share the
// fixture.
class MultiplyTest : public testing::TestWithParam<CommandRow> {};

// The longest operands a product takes, the multiplier as long as it can be.
constexpr std::size_t kLongestMultiplier = kMaxProductChars / 2;
// With the limit of 35 that the rows below pin, integer division gives a multiplier of 17
// characters and leaves 18 here. The walked operand must not come out shorter than the multiplier,
// because LargestDecimalMultiplier repeats a digit by their unsigned difference, which would wrap.
constexpr std::size_t kLongestWalked = kMaxProductChars - kLongestMultiplier;

// A refusal row leaves its result empty and is recognized by its message alone.
TEST_P(MultiplyTest, WritesTheProductOrRefuses) { CheckCommand(Multiply, GetParam()); }

// Rows with equal digits but swapped roles show how reading differs. As multiplier, "1000000000a"
// stops at the letter and gives 10^9, so times 2 it is 2000000000; as walked operand its letter is
// a zero digit, and the product is 20000000000. On the digit path a product has at least one digit
// fewer than the walked operand has characters: 3 times a 19-character 5 is 15 padded to 18
// digits. For the largest operands, m = 17 and w = 18 give sixteen nines, 8, 9, sixteen zeros and
// 1.
INSTANTIATE_TEST_SUITE_P(
    Paths, MultiplyTest,
    testing::Values(
        CommandRow{{"BothEmpty"}, U"", U"", U"0"}, CommandRow{{"Direct"}, U"12", U"34", U"408"},
        CommandRow{{"DirectBeyondInt64"}, U"9999999999", U"999999999", U"9999999989000000001"},
        CommandRow{{"DirectStopsAtLetter"}, U"12a", U"3", U"36"},
        CommandRow{{"DirectHexadecimal"}, U"$10", U"3", U"48"},
        CommandRow{{"ZeroByNineteenZeros"}, U"0", Repeat(U'0', 19), Repeat(U'0', 18)},
        CommandRow{{"ZeroByTwentyZeros"}, U"0", Repeat(U'0', 20), Repeat(U'0', 19)},
        CommandRow{{"KeepsLeadingZeros"}, U"3", Repeat(U'0', 18) + U"5", Repeat(U'0', 16) + U"15"},
        CommandRow{{"DigitPathBeyondInt64"}, U"12345678901", U"987654321", U"12193263112251181221"},
        CommandRow{
            {"TwentyThreeCharacters"}, U"123456789012", U"98765432101", U"12193263112572168874212"},
        CommandRow{{"EmptyTimesTwentyDigits"}, U"", U"12345678901234567890", Repeat(U'0', 19)},
        CommandRow{
            {"LetterCountsAsZeroDigit"}, U"3", U"1234567890123456789a", U"37037036703703703670"},
        // (10^m - 1) × (10^w - 1) = 10^(m + w) - 10^w - 10^m + 1, with m <= w.
        CommandRow{{"LargestDecimalMultiplier"},
                   Repeat(U'9', kLongestMultiplier),
                   Repeat(U'9', kLongestWalked),
                   Repeat(U'9', kLongestMultiplier - 1) + U"8" +
                       Repeat(U'9', kLongestWalked - kLongestMultiplier) +
                       Repeat(U'0', kLongestMultiplier - 1) + U"1"},
        CommandRow{{"HexadecimalWalkedOperandReadsAsZeros"},
                   U"3",
                   U"$" + Repeat(U'F', 18),
                   Repeat(U'0', 18)},
        CommandRow{{"HexadecimalMultiplier"},
                   U"$FFFFFFFFFFFFFFFF",
                   U"123456789012345678",
                   U"2277375791072698123500090624763169970"},
        CommandRow{
            {"EqualLengthsMultiplierIsFirst"}, U"1000000000a", U"00000000002", U"2000000000"},
        CommandRow{{"ShorterSecondIsMultiplier"}, U"1000000000a", U"0000000002", U"20000000000"},
        // The limit in numbers, as a user meets it: the rows around these follow the constant,
        // these pin its value.
        CommandRow{{"ThirtyFiveCharacters"}, Repeat(U'1', 17), Repeat(U'0', 18), Repeat(U'0', 17)},
        CommandRow{{"ThirtySixCharactersRefused"},
                   Repeat(U'1', 17),
                   Repeat(U'0', 19),
                   U"",
                   Text(kProductTooLong)},
        CommandRow{{"AtTheLimit"},
                   Repeat(U'1', kLongestMultiplier),
                   Repeat(U'0', kLongestWalked),
                   Repeat(U'0', kLongestWalked - 1)},
        CommandRow{{"OnePastTheLimitRefused"},
                   Repeat(U'1', kLongestMultiplier),
                   Repeat(U'0', kLongestWalked + 1),
                   U"",
                   Text(kProductTooLong)},
        CommandRow{{"LongFirstRefused"},
                   Repeat(U'1', kMaxProductChars + 1),
                   U"",
                   U"",
                   Text(kProductTooLong)}),
    RowName);

// A sign in front of either operand gives the exact signed product on every path, with one "-"
// in front and the digits (leading zeros included) of the product of the magnitudes.
INSTANTIATE_TEST_SUITE_P(
    Signs, MultiplyTest,
    testing::Values(
        CommandRow{{"DirectNegative"}, U"-5", U"3", U"-15"},
        CommandRow{{"NegativeMultiplier"}, U"-3", U"1234567890123456789", U"-3703703670370370367"},
        CommandRow{
            {"NegativeWalkedOperand"}, U"3", U"-1234567890123456789", U"-3703703670370370367"},
        CommandRow{{"BothNegative"}, U"-3", U"-1234567890123456789", U"3703703670370370367"},
        CommandRow{{"PlusSigns"}, U"+3", U"+1234567890123456789", U"3703703670370370367"},
        CommandRow{{"NegativeKeepsLeadingZeros"},
                   U"-1",
                   Repeat(U'0', 18) + U"5",
                   U"-" + Repeat(U'0', 17) + U"5"},
        CommandRow{{"NegativeLongerKeepsItsLeadingZeros"},
                   U"1",
                   U"-" + Repeat(U'0', 18) + U"5",
                   U"-" + Repeat(U'0', 18) + U"5"},
        CommandRow{{"NegativeZeroHasNoSign"}, U"-1", Repeat(U'0', 19), Repeat(U'0', 18)},
        CommandRow{{"MinusInsideCountsAsZeroDigit"},
                   U"3",
                   U"12345-67890123456789",
                   U"37035203670370370367"},
        CommandRow{{"NegativeHexadecimalMultiplier"},
                   U"-$FFFFFFFFFFFFFFF",
                   U"123456789012345678",
                   U"-142335986942043632603014924348624050"}),
    RowName);

}  // namespace
}  // namespace longcalc
