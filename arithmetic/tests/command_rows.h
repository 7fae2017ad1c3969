#pragma once

#include <gtest/gtest.h>

#include <string>

#include "click_check.h"
#include "form_texts.h"
#include "gmp_oracle.h"
#include "named_row.h"
#include "test_text.h"

namespace longcalc {

// One calculation: the operands, and the result (or, for a refusal, the message) it must give.
struct CommandRow : NamedRow {
  Text first;
  Text second;
  Text result;        // empty for a refusal
  Text message = {};  // empty for a computed result
};

// Runs `command` on the row's operands in a window that already shows a result and a message,
// and checks everything the command may and may not change. A well-formed result text is fixed
// by its value and its number of digits.
inline void CheckCommand(void (*command)(FormTexts&), const CommandRow& row) {
  test_support::ExpectedOutcome expected;
  expected.refusal = row.message;
  if (row.message.empty()) {
    ASSERT_TRUE(test_support::IsWellFormedResult(row.result)) << Utf8(row.result);
    expected.value = test_support::ResultValue(row.result);
    expected.digits = test_support::DigitCount(row.result);
  }
  const test_support::ClickInput input{row.first, row.second, U"777", U"прежнее"};
  EXPECT_EQ(test_support::ClickFault(command, input, expected), "");
}

}  // namespace longcalc
