/*
 * Supplies the line-edit side of AccessibleText: each hook reads or changes the QLineEdit directly
 * and keeps no state of its own. Offsets here are the field's own UTF-16 positions. Rectangles
 * leave and points arrive in screen coordinates, converted through the field's local ones.
 */
#include "accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace longcalc {

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : AccessibleText(edit, QAccessible::EditableText) {}

QLineEdit* AccessibleLineEdit::edit() const { return static_cast<QLineEdit*>(widget()); }

QString AccessibleLineEdit::Whole() const { return edit()->text(); }

int AccessibleLineEdit::Caret() const { return edit()->cursorPosition(); }

void AccessibleLineEdit::SetCaret(int units) { edit()->setCursorPosition(units); }

bool AccessibleLineEdit::Selected(int* start, int* end) const {
  if (!edit()->hasSelectedText()) return false;
  *start = edit()->selectionStart();
  *end = edit()->selectionEnd();
  return true;
}

void AccessibleLineEdit::Select(int anchor, int caret) {
  if (anchor == caret) {
    edit()->deselect();
    edit()->setCursorPosition(caret);
    return;
  }
  // The length is signed, which keeps the caret at its own end: anchor 5 and caret 2 give -3,
  // selecting [2, 5) with the caret at 2.
  edit()->setSelection(anchor, caret - anchor);
}

bool AccessibleLineEdit::ReadOnly() const { return edit()->isReadOnly(); }

void AccessibleLineEdit::Replace(int start, int end, const QString& text) {
  QString whole = edit()->text();
  // Equal offsets insert and an empty text deletes, each as one change of the whole text.
  edit()->setText(whole.replace(start, end - start, text));
}

QRect AccessibleLineEdit::SpanRect(int start, int end) const {
  const QString all = edit()->text();
  // The caret's rectangle fixes where the scrolled text stands; other offsets are measured from
  // it along the line.
  const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QFontMetrics metrics(edit()->font());
  const int caret_at = edit()->cursorPosition();
  // With the caret's centre at 50, 30 pixels of text before start and 20 before the caret, left is
  // 60.
  const int left = caret.center().x() + metrics.horizontalAdvance(all.left(start)) -
                   metrics.horizontalAdvance(all.left(caret_at));
  const QRect local(left, caret.top(), metrics.horizontalAdvance(all.mid(start, end - start)),
                    caret.height());
  return local.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleLineEdit::UnitAtPoint(const QPoint& point) const {
  const QPoint local = edit()->mapFromGlobal(point);
  // A point outside the field has no offset, so the nearest one is not given.
  if (!edit()->rect().contains(local)) return -1;
  return edit()->inputMethodQuery(Qt::ImCursorPosition, QPointF(local)).toInt();
}

void AccessibleLineEdit::ScrollTo(int units) { edit()->setCursorPosition(units); }

}  // namespace longcalc
