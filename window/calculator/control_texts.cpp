/*
 * Carries texts between the commands and the window's controls, converting on the way. Edit fields
 * are found by FieldIndex, so edits_ must keep the order of the Field values; Label4 is handled
 * apart. Write also notes each message, which TakeMessageWritten reports once.
 */
#include "control_texts.h"

#include <QLineEdit>
#include <utility>

#include "accessibility.h"
#include "qt_text.h"

namespace longcalc {
ControlTexts::ControlTexts(QLineEdit* edit1, QLineEdit* edit2, QLineEdit* edit3, QLineEdit* edit5,
                           FittedLabel* label4)
    : edits_{edit1, edit2, edit3, edit5}, label4_(label4) {}

TextView ControlTexts::Read(Field field) {
  Text& read = reads_[FieldIndex(field)];
  read = ToText(field == Field::Label4 ? label4_->text() : edits_[FieldIndex(field)]->text());
  return read;
}

void ControlTexts::Write(Field field, TextView text) {
  const QString written = ToQString(text);
  if (field == Field::Label4) {
    if (label4_->text() != written) label4_->setText(written);
    // Clearing the label is no message: it is neither announced nor noted.
    if (!written.isEmpty()) {
      message_written_ = true;
      AnnounceMessage(*label4_);
    }
    return;
  }
  QLineEdit* edit = edits_[FieldIndex(field)];
  if (edit->text() == written) return;
  edit->setText(written);
  // A result is read from its first digit: a long one would otherwise show only its end.
  if (field == Field::Edit3 || field == Field::Edit5) edit->setCursorPosition(0);
}

// Reading resets the flag, so a call before a command discards an earlier message.
bool ControlTexts::TakeMessageWritten() { return std::exchange(message_written_, false); }

}  // namespace longcalc
