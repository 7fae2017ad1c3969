#pragma once

#include <gtest/gtest.h>

#include <string>

#include "form_texts.h"
#include "memory_form_texts.h"
#include "test_text.h"

namespace longcalc {

// One calculation: the operands, and the result (or, for a refusal, the message) it must give.
struct CommandRow {
  const char* name;
  Text first;
  Text second;
  Text result;        // empty for a refusal
  Text message = {};  // empty for a computed result
};

inline void PrintTo(const CommandRow& row, std::ostream* os) { *os << row.name; }

inline std::string RowName(const testing::TestParamInfo<CommandRow>& info) {
  return info.param.name;
}

// Runs `command` on the row's operands in a window that already shows a result and a message,
// and checks everything the command may and may not change.
inline void CheckCommand(void (*command)(FormTexts&), const CommandRow& row) {
  MemoryFormTexts texts;
  const Text former_result = U"777";
  const Text former_message = U"прежнее";
  texts.Write(Field::Edit3, former_result);
  texts.Write(Field::Label4, former_message);
  texts.Write(Field::Edit1, row.first);
  texts.Write(Field::Edit2, row.second);

  command(texts);

  SCOPED_TRACE("operands \"" + Utf8(row.first) + "\" and \"" + Utf8(row.second) + "\"");
  EXPECT_EQ(Utf8(texts.Get(Field::Edit5)), Utf8(former_result));
  EXPECT_EQ(Utf8(texts.Get(Field::Edit1)), Utf8(row.first));
  EXPECT_EQ(Utf8(texts.Get(Field::Edit2)), Utf8(row.second));
  if (row.message.empty()) {
    EXPECT_EQ(Utf8(texts.Get(Field::Edit3)), Utf8(row.result));
    EXPECT_EQ(Utf8(texts.Get(Field::Label4)), Utf8(former_message));
  } else {
    EXPECT_EQ(Utf8(texts.Get(Field::Edit3)), Utf8(former_result));
    EXPECT_EQ(Utf8(texts.Get(Field::Label4)), Utf8(row.message));
  }
}

}  // namespace longcalc
