#pragma once

#include <cstddef>

#include "text.h"

namespace longcalc {

// The window's texts that the commands see, named after the controls that show them.
enum class Field {
  Edit1,   // first number
  Edit2,   // second number
  Edit3,   // result
  Edit5,   // previous result
  Label4,  // message line (a label's caption)
};

inline constexpr std::size_t kFieldCount = 5;

// A field's place in an array of kFieldCount per-field values.
constexpr std::size_t FieldIndex(Field field) { return static_cast<std::size_t>(field); }

// The one way the commands reach the window. The controls own the texts; commands keep only
// temporary copies.
class FormTexts {
 public:
  virtual ~FormTexts() = default;

  // The field's current text. The view stays valid until the same field is read again or any
  // field is written.
  virtual TextView Read(Field field) = 0;

  // Replaces the field's text. Writing a text equal to the current one (code point for code
  // point) changes nothing and notifies no one; a different text written to Edit1 or Edit2 runs
  // that field's change handler before Write returns.
  virtual void Write(Field field, TextView text) = 0;
};

}  // namespace longcalc
