/*
 * Runs the Add command on fixed operand pairs and compares each outcome with a written-out
 * expected sum or refusal. One table covers the ways a sum is reached and the length limit, the
 * other covers signs. Each row becomes a test of its own and goes through CheckCommand, which
 * works out from the row what the window must show and then lets ClickFault run the command. Rows
 * pass nothing on to each other, so they can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "command_rows.h"
#include "commands.h"
#include "messages.h"
#include "test_text.h"

namespace longcalc {
namespace {

// Holds no setup, because CheckCommand builds a new input for each row. Both tables below
// instantiate this one fixture, and their prefixes, Paths and Signs, keep the two sets of tests
// apart. Within one table the name that RowName returns has to be unique and made of letters,
// digits and underscores, since GoogleTest uses it as part of the test's name.
class AddTest : public testing::TestWithParam<CommandRow> {};

// CheckCommand decides by the row's message what is expected. An empty message asks for a sum, and
// the result text is then turned into a value and a number of digits, so leading zeros count: "-0"
// with eighteen nines asks for 1 - 10^18 written with 19 digits, not 18. A message asks for a
// refusal, and the row's result is then not looked at. If a row expects a sum but its result text
// is malformed, the assertion leaves CheckCommand before the command runs, so such a failure
// points at the table and not at Add.
TEST_P(AddTest, WritesTheSumOrRefuses) { CheckCommand(Add, GetParam()); }

// Split rows have an operand longer than 18 characters, whose last 18 form the low part. With 36
// nines plus 1 the low sum is 10^18, which leaves 0 and carries 1, and the high sum becomes 10^18
// too. The parts are read separately, so "$1" before 18 zeros is 1 × 10^18 and not 16^18. In the
// row that takes the sign, -5 plus a carry of 1 gives -4 above a low rest of 1, and -4 × 10^18 + 1
// is -3999999999999999999. When both operands are too long, the message for the first is expected.
INSTANTIATE_TEST_SUITE_P(
    Paths, AddTest,
    testing::Values(
        CommandRow{{"BothEmpty"}, U"", U"", U"0"},
        CommandRow{
            {"DirectCarriesPastEighteenDigits"}, Repeat(U'9', 18), U"1", U"1" + Repeat(U'0', 18)},
        CommandRow{{"DirectStopsAtLetter"}, U"12a", U"3", U"15"},
        CommandRow{{"DirectHexadecimal"}, U"$10", U"x10", U"32"},
        CommandRow{{"SplitNineteenCharacters"},
                   U"1" + Repeat(U'0', 18),
                   U"1",
                   U"1" + Repeat(U'0', 17) + U"1"},
        CommandRow{{"SplitShortFirstHasHighZero"},
                   Repeat(U'9', 18),
                   U"1" + Repeat(U'0', 18),
                   U"1" + Repeat(U'9', 18)},
        CommandRow{{"SplitCarriesIntoHigh"}, Repeat(U'9', 36), U"1", U"1" + Repeat(U'0', 36)},
        CommandRow{
            {"SplitKeepsLeadingZero"}, Repeat(U'0', 21) + U"1", U"1", Repeat(U'0', 18) + U"2"},
        CommandRow{{"LargestOperands"},
                   Repeat(U'9', kMaxAddendChars),
                   Repeat(U'9', kMaxAddendChars),
                   U"1" + Repeat(U'9', kMaxAddendChars - 1) + U"8"},
        CommandRow{{"HighPartAboveInt64"},
                   U"9223372036854775808" + Repeat(U'0', 18),
                   U"9223372036854775808" + Repeat(U'0', 18),
                   U"18446744073709551616" + Repeat(U'0', 18)},
        CommandRow{{"HexadecimalHighPartCountsInUnitsOfTen18"},
                   U"$1" + Repeat(U'0', 18),
                   U"0",
                   U"1" + Repeat(U'0', 18)},
        // The low part "xFFFFFFFFFFFFFFFFF" is 2^68 - 1: its carry is 295, not 0 or 1.
        CommandRow{{"SplitHexadecimalLowCarriesFar"},
                   U"",
                   U"0xFFFFFFFFFFFFFFFFF",
                   U"295147905179352825855"},
        // Low sums on the edges of the carry: exactly 2 × 10^18, as only hexadecimal parts give
        // it, and exactly 10^18 from a hexadecimal part, after which a negative high sum must
        // still give the low sum its sign.
        CommandRow{{"HexadecimalLowSumOfTwiceTen18"},
                   U"x1BC16D674EC80000",
                   Repeat(U'0', 19),
                   U"2000000000000000000"},
        CommandRow{{"HexadecimalLowCarriesOneIntoNegativeHigh"},
                   U"-5" + Repeat(U'0', 18),
                   U"x0DE0B6B3A7640000",
                   U"-4000000000000000000"},
        CommandRow{{"HexadecimalLowCarriesOneThenTakesTheSign"},
                   U"-5" + Repeat(U'0', 18),
                   U"x0DE0B6B3A7640001",
                   U"-3999999999999999999"},
        // A high part that the read must not take past its 19 characters, and one of spaces.
        CommandRow{{"HighPartReadsNoFurtherThanItsCharacters"},
                   U"$" + Repeat(U'1', 18) + Repeat(U'0', 18),
                   U"0",
                   U"314824432191309680913" + Repeat(U'0', 18)},
        CommandRow{{"HighPartOfSpacesOnly"},
                   U"  " + Repeat(U'0', 16) + U"1",
                   U"0",
                   Repeat(U'0', 18) + U"1"},
        // The limit in numbers, as a user meets it: the rows around these follow the constant,
        // these pin its value.
        CommandRow{{"ThirtySevenCharacters"}, Repeat(U'1', 37), U"0", Repeat(U'1', 37)},
        CommandRow{{"ThirtyEightCharactersRefused"},
                   Repeat(U'1', 38),
                   U"0",
                   U"",
                   Text(kFirstAddendTooLong)},
        CommandRow{{"SignCountsTowardsTheLimit"},
                   U"-" + Repeat(U'1', kMaxAddendChars),
                   U"1",
                   U"",
                   Text(kFirstAddendTooLong)},
        CommandRow{{"FirstTooLong"},
                   Repeat(U'1', kMaxAddendChars + 1),
                   U"1",
                   U"",
                   Text(kFirstAddendTooLong)},
        CommandRow{{"SecondTooLong"},
                   U"1",
                   Repeat(U'1', kMaxAddendChars + 1),
                   U"",
                   Text(kSecondAddendTooLong)},
        CommandRow{{"BothTooLongFirstWins"},
                   Repeat(U'1', kMaxAddendChars + 1),
                   Repeat(U'1', kMaxAddendChars + 3),
                   U"",
                   Text(kFirstAddendTooLong)}),
    RowName);

// A sign in front of either operand gives the exact signed sum on every path. On the split path
// the digits keep at least 19 places, as an unsigned sum does, with one "-" in front.
INSTANTIATE_TEST_SUITE_P(
    Signs, AddTest,
    testing::Values(
        CommandRow{{"DirectNegative"}, U"-5", U"3", U"-2"},
        CommandRow{
            {"ShortNegativePlusLong"}, U"-5", U"1" + Repeat(U'0', 21), Repeat(U'9', 18) + U"995"},
        CommandRow{
            {"LongNegativePlusShort"}, U"-1" + Repeat(U'0', 18), U"1", U"-0" + Repeat(U'9', 18)},
        CommandRow{
            {"LongPlusShortNegative"}, U"1" + Repeat(U'0', 18), U"-1", U"0" + Repeat(U'9', 18)},
        CommandRow{{"SignOnlyInHighPart"}, U"-123456789012345678", U"1", U"-0123456789012345677"},
        CommandRow{{"ZeroSumHasNoSign"},
                   U"-1" + Repeat(U'0', 18),
                   U"1" + Repeat(U'0', 18),
                   Repeat(U'0', 19)},
        CommandRow{{"BothNegativeLargest"},
                   U"-" + Repeat(U'9', kMaxAddendChars - 1),
                   U"-" + Repeat(U'9', kMaxAddendChars - 1),
                   U"-1" + Repeat(U'9', kMaxAddendChars - 2) + U"8"},
        CommandRow{{"BothNegativeCarryIntoHigh"},
                   U"-" + Repeat(U'9', 36),
                   U"-1",
                   U"-1" + Repeat(U'0', 36)},
        CommandRow{{"LowSumOfExactlyMinusTen18"},
                   U"-" + Repeat(U'0', 18) + U"1",
                   U"-" + Repeat(U'9', 18),
                   U"-1" + Repeat(U'0', 18)},
        CommandRow{{"NegativeHexadecimalLowSumOfTwiceTen18"},
                   U"-x1BC16D674EC80000",
                   Repeat(U'0', 19),
                   U"-2000000000000000000"},
        CommandRow{{"NegativeHexadecimalLowBorrowsOneFromHigh"},
                   U"5" + Repeat(U'0', 18),
                   U"-x0DE0B6B3A7640000",
                   U"4000000000000000000"},
        CommandRow{{"NegativeHexadecimalLowBorrowsOneThenGivesItsSign"},
                   U"5" + Repeat(U'0', 18),
                   U"-x0DE0B6B3A7640001",
                   U"3999999999999999999"},
        CommandRow{{"NegativeHexadecimalLowCarriesFar"},
                   U"",
                   U"-0xFFFFFFFFFFFFFFFFF",
                   U"-295147905179352825855"},
        CommandRow{{"PlusSign"}, U"+" + Repeat(U'9', 36), U"1", U"1" + Repeat(U'0', 36)},
        CommandRow{{"MinusInsideIsNotASign"},
                   U"1-" + Repeat(U'0', 16) + U"5",
                   U"0",
                   U"1" + Repeat(U'0', 17) + U"5"},
        CommandRow{{"MinusInsideEndsItsPart"},
                   U"10-" + Repeat(U'0', 15) + U"5",
                   U"0",
                   U"1" + Repeat(U'0', 18)}),
    RowName);

}  // namespace
}  // namespace longcalc
