#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

#include "form_texts.h"

namespace longcalc {

// FormTexts held in memory, with the window's initial texts, for running the commands without a
// window. A change handler, when set, runs inside every write that changes Edit1 or Edit2, as the
// window's change events do.
class MemoryFormTexts final : public FormTexts {
 public:
  using ChangeHandler = std::function<void(Field)>;

  MemoryFormTexts() : texts_{U"0", U"0", U"0", U"0", U""} {}

  TextView Read(Field field) override { return texts_[FieldIndex(field)]; }

  void Write(Field field, TextView text) override {
    Text& current = texts_[FieldIndex(field)];
    if (current.size() == text.size()) {
      if (std::equal(text.begin(), text.end(), current.begin())) return;
      std::copy(text.begin(), text.end(), current.begin());
    } else {
      current.assign(text.data(), text.size());
    }
    ++changes_[FieldIndex(field)];
    if (on_change_ && (field == Field::Edit1 || field == Field::Edit2)) on_change_(field);
  }

  // A copy of the field's text, for checks.
  Text Get(Field field) const { return texts_[FieldIndex(field)]; }

  // How many writes changed the field.
  int Changes(Field field) const { return changes_[FieldIndex(field)]; }

  void SetChangeHandler(ChangeHandler handler) { on_change_ = std::move(handler); }

 private:
  std::array<Text, kFieldCount> texts_;
  std::array<int, kFieldCount> changes_{};
  ChangeHandler on_change_;
};

}  // namespace longcalc
