// Drives the operand fields' change handling and the clear command with any texts, as the window
// wires them: every change of Edit1 or Edit2 runs the handler inside the write.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_texts.h"
#include "memory_form_texts.h"
#include "messages.h"
#include "operand_fields.h"
#include "oracle.h"

using namespace longcalc;
using namespace longcalc::fuzz;

namespace {

Text WithoutSpaces(TextView text) {
  Text kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
               [](char32_t c) { return c != U' '; });
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzTexts input(data, size);
  const Text typed = input.Next();
  const Text other = input.Next();
  const Field field = size % 2 == 0 ? Field::Edit1 : Field::Edit2;
  const Field other_field = field == Field::Edit1 ? Field::Edit2 : Field::Edit1;

  MemoryFormTexts texts;
  texts.SetChangeHandler([&texts](Field changed) { OnOperandChanged(texts, changed); });
  texts.Write(other_field, other);
  texts.Write(Field::Edit3, U"12");
  texts.Write(Field::Edit5, U"34");
  texts.Write(Field::Label4, kProductTooLong);
  const Text other_kept(texts.Read(other_field));
  const int changes_before = texts.Changes(field);

  texts.Write(field, typed);

  const auto about = [&typed] { return "typed " + Describe(typed); };
  const Text stripped = WithoutSpaces(typed);
  FUZZ_CHECK(texts.Read(field) == stripped, about() + " left " + Describe(texts.Read(field)));
  // The write itself, and one nested rewrite when spaces were removed.
  const int expected_changes = typed == U"0" ? 0 : stripped == typed ? 1 : 2;
  FUZZ_CHECK(texts.Changes(field) - changes_before == expected_changes,
             about() + ": " + std::to_string(texts.Changes(field) - changes_before) + " changes");
  FUZZ_CHECK(texts.Read(other_field) == other_kept, about() + " changed the other operand");
  FUZZ_CHECK(
      texts.Read(Field::Edit3) == TextView(U"12") && texts.Read(Field::Edit5) == TextView(U"34"),
      about() + " changed a result field");
  const TextView expected_message = typed == U"0" ? kProductTooLong : U"";
  FUZZ_CHECK(texts.Read(Field::Label4) == expected_message, about() + " left the message wrong");

  // Clearing empties both operands and clears the message only through an operand's change.
  texts.Write(Field::Label4, kProductTooLong);
  const bool any_text = !texts.Read(Field::Edit1).empty() || !texts.Read(Field::Edit2).empty();
  ClearOperands(texts);
  FUZZ_CHECK(texts.Read(Field::Edit1).empty() && texts.Read(Field::Edit2).empty(),
             about() + ": clearing left an operand");
  FUZZ_CHECK(texts.Read(Field::Label4) == (any_text ? TextView(U"") : kProductTooLong),
             about() + ": clearing left the message wrong");
  return 0;
}
