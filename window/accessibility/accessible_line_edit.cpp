#include "accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "code_points.h"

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
  edit()->setSelection(anchor, caret - anchor);
}

bool AccessibleLineEdit::ReadOnly() const { return edit()->isReadOnly(); }

void AccessibleLineEdit::Replace(int start, int end, const QString& text) {
  QString whole = edit()->text();
  edit()->setText(whole.replace(start, end - start, text));
}

QRect AccessibleLineEdit::CaretRect() const {
  // Qt measures the caret from the text's start, which costs the whole text: it is measured
  // again only when the text, the caret, or the field's size, font or alignment, on which the
  // field's scrolling depends, have changed.
  const QString whole = edit()->text();
  const bool same = caret_ && caret_->text.constData() == whole.constData() &&
                    caret_->text.size() == whole.size() && caret_->at == edit()->cursorPosition() &&
                    caret_->size == edit()->size() && caret_->font == edit()->font() &&
                    caret_->alignment == edit()->alignment();
  if (!same) {
    // The text held here keeps its buffer from being changed in place.
    caret_ = MeasuredCaret{whole,
                           edit()->cursorPosition(),
                           edit()->size(),
                           edit()->font(),
                           edit()->alignment(),
                           edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect()};
  }
  return caret_->rect;
}

int AccessibleLineEdit::CaretX(const QString& whole, int units) const {
  // The caret's rectangle fixes where the scrolled text stands.
  const int caret_x = CaretRect().center().x();
  const int caret_at = edit()->cursorPosition();
  const QFontMetrics metrics(edit()->font());
  if (units >= caret_at)
    return caret_x + metrics.horizontalAdvance(whole.mid(caret_at, units - caret_at));
  return caret_x - metrics.horizontalAdvance(whole.mid(units, caret_at - units));
}

QRect AccessibleLineEdit::SpanRect(int start, int end) const {
  const QString whole = edit()->text();
  const QFontMetrics metrics(edit()->font());
  const QRect caret = CaretRect();
  const QRect local(CaretX(whole, start), caret.top(),
                    metrics.horizontalAdvance(whole.mid(start, end - start)), caret.height());
  return local.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

std::pair<int, int> AccessibleLineEdit::PlacedUnits(const QString& whole) const {
  // The field keeps its caret in view, so whatever it shows lies within a field's width of it:
  // far fewer characters than these, of a pixel or more each.
  constexpr int kNear = 2048;
  const int caret_at = edit()->cursorPosition();
  return {PointStart(whole, std::max(caret_at - kNear, 0)),
          PointStart(whole, std::min(caret_at + kNear, int(whole.size())))};
}

int AccessibleLineEdit::UnitAtPoint(const QPoint& point) const {
  const QPoint local = edit()->mapFromGlobal(point);
  if (!edit()->rect().contains(local)) return -1;
  // The caret position nearest to the point among those placed; carets stand left to right.
  const QString whole = edit()->text();
  const auto [first, end] = PlacedUnits(whole);
  std::vector<int> carets;
  for (int at = first; at < end; ++at) {
    if (!(whole[at].isLowSurrogate() && at > first && whole[at - 1].isHighSurrogate())) {
      carets.push_back(at);
    }
  }
  carets.push_back(end);
  const auto right = std::partition_point(
      carets.begin(), carets.end(), [&](int caret) { return CaretX(whole, caret) <= local.x(); });
  if (right == carets.begin()) return carets.front();
  if (right == carets.end()) return carets.back();
  const int left = *(right - 1);
  return local.x() - CaretX(whole, left) <= CaretX(whole, *right) - local.x() ? left : *right;
}

void AccessibleLineEdit::ScrollTo(int units) { edit()->setCursorPosition(units); }

}  // namespace longcalc
