#include "accessible_memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "code_points.h"

namespace longcalc {

AccessibleMemo::AccessibleMemo(QPlainTextEdit* memo)
    : AccessibleText(memo, QAccessible::EditableText) {}

QPlainTextEdit* AccessibleMemo::memo() const { return static_cast<QPlainTextEdit*>(widget()); }

QAccessible::State AccessibleMemo::state() const {
  QAccessible::State state = AccessibleText::state();
  state.multiLine = true;
  return state;
}

// The document's blocks joined by "\n": a text position and an offset here are the same number.
QString AccessibleMemo::Whole() const { return memo()->document()->toPlainText(); }

int AccessibleMemo::Caret() const { return memo()->textCursor().position(); }

void AccessibleMemo::SetCaret(int units) {
  QTextCursor cursor = memo()->textCursor();
  cursor.setPosition(units);
  memo()->setTextCursor(cursor);
}

bool AccessibleMemo::Selected(int* start, int* end) const {
  const QTextCursor cursor = memo()->textCursor();
  if (!cursor.hasSelection()) return false;
  *start = cursor.selectionStart();
  *end = cursor.selectionEnd();
  return true;
}

void AccessibleMemo::Select(int anchor, int caret) {
  QTextCursor cursor = memo()->textCursor();
  cursor.setPosition(anchor);
  cursor.setPosition(caret, QTextCursor::KeepAnchor);
  memo()->setTextCursor(cursor);
}

bool AccessibleMemo::ReadOnly() const { return memo()->isReadOnly(); }

void AccessibleMemo::Replace(int start, int end, const QString& text) {
  QTextCursor cursor(memo()->document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.insertText(text);
}

QRect AccessibleMemo::SpanRect(int start, int end) const {
  QTextCursor cursor(memo()->document());
  cursor.setPosition(start);
  const QRect first = memo()->cursorRect(cursor);
  cursor.setPosition(end);
  QRect last = memo()->cursorRect(cursor);
  // A span that ends a line ends where its last character does, not at the next line's start.
  if (last.top() != first.top()) {
    cursor.setPosition(end - 1);
    const QRect before = memo()->cursorRect(cursor);
    const QFontMetrics metrics(memo()->font());
    last = before.translated(metrics.horizontalAdvance(Whole().mid(end - 1, 1)), 0);
  }
  const QRect local(QPoint(first.center().x(), first.top()),
                    QPoint(std::max(last.center().x() - 1, first.center().x()), first.bottom()));
  return local.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleMemo::UnitAtPoint(const QPoint& point) const {
  const QPoint local = memo()->viewport()->mapFromGlobal(point);
  if (!memo()->viewport()->rect().contains(local)) return -1;
  return memo()->cursorForPosition(local).position();
}

void AccessibleMemo::ScrollTo(int units) {
  SetCaret(units);
  memo()->ensureCursorVisible();
}

std::pair<int, int> AccessibleMemo::PlacedUnits(const QString& whole) const {
  // What the memo shows, and as many characters again before and after it as a screenful of
  // lines could hold.
  constexpr int kNear = 4096;
  const QRect view = memo()->viewport()->rect();
  const int first = memo()->cursorForPosition(view.topLeft()).position();
  const int last = memo()->cursorForPosition(view.bottomRight()).position();
  return {PointStart(whole, std::max(first - kNear, 0)),
          PointStart(whole, std::min(std::max(last, first) + kNear, int(whole.size())))};
}

std::vector<int> AccessibleMemo::LineBounds(const QString& whole) const {
  std::vector<int> bounds{0};
  for (QTextBlock block = memo()->document()->begin(); block.isValid(); block = block.next()) {
    // A block not laid out yet counts as one line.
    const QTextLayout* layout = block.layout();
    for (int i = 1; layout && i < layout->lineCount(); ++i) {
      bounds.push_back(block.position() + layout->lineAt(i).textStart());
    }
    // The next block starts after this one's line break.
    if (block.next().isValid()) bounds.push_back(block.next().position());
  }
  if (bounds.back() != int(whole.size())) bounds.push_back(int(whole.size()));
  return bounds;
}

}  // namespace longcalc
