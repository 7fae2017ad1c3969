/*
 * Tests what follows when an operand's text changes and when both operands are cleared, using
 * WiredTexts rather than real controls. A write that changes an operand runs the handler, which
 * calls OnOperandChanged; that may write the text back without spaces and so run the handler
 * again. A write of equal text runs nothing, so the run counts show how many writes made a
 * difference. The message in Label4 goes away as a result of such a change.
 */
#include "operand_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "memory_form_texts.h"
#include "messages.h"
#include "named_row.h"
#include "test_text.h"

namespace longcalc {
namespace {

// Texts wired as the window wires them: every change of an operand runs its change handler.
class WiredTexts {
 public:
  WiredTexts() {
    // The handler keeps a pointer to this object, so a WiredTexts must stay where it was built for
    // as long as its texts are written.
    texts.SetChangeHandler([this](Field field) {
      ++runs[field];
      OnOperandChanged(texts, field);
    });
  }

  MemoryFormTexts texts;
  std::map<Field, int> runs;
};

struct EditRow : NamedRow {
  Text typed;
  Text shown;
  int handler_runs;
};

class OperandChangeTest : public testing::TestWithParam<EditRow> {};

TEST_P(OperandChangeTest, RemovesSpacesAndClearsTheMessage) {
  for (Field operand : {Field::Edit1, Field::Edit2}) {
    WiredTexts wired;
    wired.texts.Write(Field::Label4, kProductTooLong);

    wired.texts.Write(operand, GetParam().typed);

    EXPECT_EQ(Utf8(wired.texts.Get(operand)), Utf8(GetParam().shown));
    EXPECT_EQ(wired.runs[operand], GetParam().handler_runs);
    EXPECT_EQ(Utf8(wired.texts.Get(Field::Label4)), "");
    const Field other = operand == Field::Edit1 ? Field::Edit2 : Field::Edit1;
    EXPECT_EQ(wired.runs[other], 0);
    // "0" is the text an operand starts with, so this shows that the other operand was never
    // written.
    EXPECT_EQ(Utf8(wired.texts.Get(other)), "0");
  }
}

// "1 000 000" takes two runs: one for the typed text, one for "1000000" written back. "12345"
// takes one, since writing it back changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, OperandChangeTest,
    testing::Values(EditRow{{"DigitGroups"}, U"1 000 000", U"1000000", 2},
                    EditRow{{"NoSpace"}, U"12345", U"12345", 1},
                    EditRow{{"OnlySpaces"}, U"   ", U"", 2},
                    EditRow{{"TabStays"}, U"1\t2", U"1\t2", 1},
                    EditRow{{"NoBreakSpaceStays"}, U"1\u00A0000", U"1\u00A0000", 1},
                    EditRow{{"OtherCharactersKept"}, U" -я 💡 x ", U"-я💡x", 2}),
    RowName);

TEST(ClearOperandsTest, EmptiesBothOperandsAndClearsTheMessage) {
  WiredTexts wired;
  wired.texts.Write(Field::Edit1, U"12");
  wired.texts.Write(Field::Edit2, U"34");
  wired.texts.Write(Field::Edit3, U"408");
  wired.texts.Write(Field::Edit5, U"7");
  wired.texts.Write(Field::Label4, kProductTooLong);
  // The writes above ran the handlers too, so counting restarts here. The message is written after
  // the operands because their handlers would clear it.
  wired.runs.clear();

  ClearOperands(wired.texts);

  EXPECT_EQ(Utf8(wired.texts.Get(Field::Edit1)), "");
  EXPECT_EQ(Utf8(wired.texts.Get(Field::Edit2)), "");
  EXPECT_EQ(Utf8(wired.texts.Get(Field::Label4)), "");
  EXPECT_EQ(Utf8(wired.texts.Get(Field::Edit3)), "408");
  EXPECT_EQ(Utf8(wired.texts.Get(Field::Edit5)), "7");
  EXPECT_EQ(wired.runs[Field::Edit1], 1);
  EXPECT_EQ(wired.runs[Field::Edit2], 1);
}

// With nothing to empty, no handler runs, and so nothing clears the message.
TEST(ClearOperandsTest, EmptyOperandsKeepTheMessage) {
  WiredTexts wired;
  wired.texts.Write(Field::Edit1, U"");
  wired.texts.Write(Field::Edit2, U"");
  wired.texts.Write(Field::Label4, kProductTooLong);
  wired.runs.clear();

  ClearOperands(wired.texts);

  EXPECT_EQ(Utf8(wired.texts.Get(Field::Label4)), Utf8(kProductTooLong));
  EXPECT_EQ(wired.runs[Field::Edit1], 0);
  EXPECT_EQ(wired.runs[Field::Edit2], 0);
}

// Edit2 is not written here and still holds its starting "0", which is the text that gets cleared.
TEST(ClearOperandsTest, OnlySecondHeldTextSoOnlyItsHandlerRuns) {
  WiredTexts wired;
  wired.texts.Write(Field::Edit1, U"");
  wired.texts.Write(Field::Label4, kFirstAddendTooLong);
  wired.runs.clear();

  ClearOperands(wired.texts);

  EXPECT_EQ(Utf8(wired.texts.Get(Field::Label4)), "");
  EXPECT_EQ(wired.runs[Field::Edit1], 0);
  EXPECT_EQ(wired.runs[Field::Edit2], 1);
}

}  // namespace
}  // namespace longcalc
