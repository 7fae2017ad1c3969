// The refusal messages as the user reads them. Every other test takes them from messages.h, so
// this is the one place that would notice a changed or mistyped letter (a Latin "c" for the
// Cyrillic "с" looks the same on screen).
#include "messages.h"

#include <gtest/gtest.h>

#include "named_row.h"
#include "test_text.h"

namespace longcalc {
namespace {

struct MessageRow : NamedRow {
  TextView message;
  const char* shown;  // UTF-8
};

class MessageTest : public testing::TestWithParam<MessageRow> {};

TEST_P(MessageTest, ReadsAsTheUserSeesIt) { EXPECT_EQ(Utf8(GetParam().message), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Rows, MessageTest,
    testing::Values(MessageRow{{"ProductTooLong"}, kProductTooLong, "большие числа"},
                    MessageRow{{"FirstAddendTooLong"}, kFirstAddendTooLong, "1-ое большое число"},
                    MessageRow{
                        {"SecondAddendTooLong"}, kSecondAddendTooLong, "2-ое большое число"}),
    RowName);

}  // namespace
}  // namespace longcalc
