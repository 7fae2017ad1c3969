/*
 * Answers a screen reader's queries and edits for one line edit, straight from the live QLineEdit:
 * text, caret and selection are asked of it on each call and no copy is kept here. Queries by
 * character, word, sentence or line all pass through Segment, which settles the offset and leaves
 * the search to SegmentNear. Insertions and deletions are both expressed as replaceText, so its
 * read-only and range checks cover them too. Offsets count UTF-16 units of the QString, and end
 * offsets are exclusive.
 */
#include "accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "text_segments.h"

namespace longcalc {
namespace {

// Qt asks for the caret's offset as -2.
constexpr int kCaretOffset = -2;

}  // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a QLineEdit.
QLineEdit* AccessibleLineEdit::edit() const { return static_cast<QLineEdit*>(widget()); }

QString AccessibleLineEdit::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return edit()->text();
  return QAccessibleWidget::text(t);
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // QLineEdit::setText works on a read-only field as well, so the check has to be made here.
  if (!edit()->isReadOnly()) edit()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !edit()->isReadOnly();
  state.readOnly = edit()->isReadOnly();
  state.selectableText = true;
  return state;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
  // The result is a void pointer, so the cast must first pick the right base: with several bases,
  // a plain "this" would point at the wrong subobject.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // A line edit has at most one selection, index 0; any other index, or no selection, yields 0 and
  // 0.
  if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
  *startOffset = edit()->selectionStart();
  *endOffset = edit()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
  // With a single selection to hold, adding one replaces the current one.
  setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) edit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
  // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3.
  if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const { return edit()->cursorPosition(); }

void AccessibleLineEdit::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
  const QString all = edit()->text();
  // A negative or too large end means the end of the text: for "12345", offsets 2 and -1 give
  // "345".
  if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
  if (startOffset < 0 || startOffset > endOffset) return {};
  return all.mid(startOffset, endOffset - startOffset);
}

QString AccessibleLineEdit::Segment(int offset, QAccessible::TextBoundaryType boundaryType,
                                    int step, int* startOffset, int* endOffset) const {
  // The caret marker is negative, so it must become a real position before the search.
  if (offset == kCaretOffset) offset = cursorPosition();
  return SegmentNear(edit()->text(), offset, boundaryType, step, startOffset, endOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, -1, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, 1, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, 0, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const { return int(edit()->text().size()); }

QRect AccessibleLineEdit::characterRect(int offset) const {
  const QString all = edit()->text();
  // The offset just past the last character is a valid caret position but has no character to
  // measure.
  if (offset < 0 || offset >= all.size()) return {};
  // The caret's rectangle fixes where the scrolled text stands; other offsets are measured from
  // it along the line.
  const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QFontMetrics metrics(edit()->font());
  const int caret_at = edit()->cursorPosition();
  // With the caret centred at x 50 after three characters 8 wide, offset 1 starts at 50 + 8 - 24 =
  // 34.
  const int left = caret.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                   metrics.horizontalAdvance(all.left(caret_at));
  const QRect local(left, caret.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                    caret.height());
  // Accessibility clients expect screen coordinates.
  return local.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
  const QPoint local = edit()->mapFromGlobal(point);
  if (!edit()->rect().contains(local)) return -1;
  // Given a point, this query returns the text position there instead of the caret's.
  return edit()->inputMethodQuery(Qt::ImCursorPosition, QPointF(local)).toInt();
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int /*endIndex*/) {
  // The field scrolls to keep its caret visible, so moving the caret brings the start into view.
  edit()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
  if (offset == kCaretOffset) offset = cursorPosition();
  const int length = characterCount();
  // An offset equal to the length is accepted, as the caret can stand there.
  if (offset < 0 || offset > length) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = length;
  return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
  if (edit()->isReadOnly()) return;
  QString all = edit()->text();
  // Unlike text(), a bad range is ignored, not clamped.
  if (startOffset < 0 || startOffset > endOffset || endOffset > all.size()) return;
  // Replacing offsets 1 to 3 of "12345" with "9" gives "1945".
  edit()->setText(all.replace(startOffset, endOffset - startOffset, text));
}

}  // namespace longcalc
