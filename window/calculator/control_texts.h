#pragma once

#include <array>

#include "fitted_label.h"
#include "form_texts.h"

class QLineEdit;

namespace longcalc {

// FormTexts over the window's controls: the texts of the edit fields Edit1, Edit2, Edit3 and
// Edit5 and the caption of the message line Label4. The controls keep the texts; a read keeps a
// converted copy only until the same field is read again.
class ControlTexts final : public FormTexts {
 public:
  ControlTexts(QLineEdit* edit1, QLineEdit* edit2, QLineEdit* edit3, QLineEdit* edit5,
               FittedLabel* label4);

  TextView Read(Field field) override;

  // Compares in the controls' own UTF-16 form, so a write is a no-op exactly when the control
  // would see no change; otherwise the edit field raises textChanged inside setText.
  // A message written into Label4 is announced to a screen reader each time, the same one again
  // included, though the label's caption changes only when the message does.
  void Write(Field field, TextView text) override;

  // Whether a message has been written into Label4 since the last call: a command that wrote
  // one refused its input.
  bool TakeMessageWritten();

 private:
  std::array<QLineEdit*, 4> edits_;
  FittedLabel* label4_;
  std::array<Text, kFieldCount> reads_;
  bool message_written_ = false;
};

}  // namespace longcalc
