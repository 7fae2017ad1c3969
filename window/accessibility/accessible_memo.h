#pragma once

#include "accessible_text.h"

class QPlainTextEdit;

namespace longcalc {

// The memo, a QPlainTextEdit, as a screen reader sees it: its lines are the lines it shows,
// wrapped lines included. Qt 6.4's own interface for it counts offsets in UTF-16 units, gives
// the first character of the text as the character before offset 0 and no text for a range
// that ends past the text.
class AccessibleMemo final : public AccessibleText {
 public:
  explicit AccessibleMemo(QPlainTextEdit* memo);

  QAccessible::State state() const override;

 protected:
  QString Whole() const override;
  int Caret() const override;
  void SetCaret(int units) override;
  bool Selected(int* start, int* end) const override;
  void Select(int anchor, int caret) override;
  bool ReadOnly() const override;
  void Replace(int start, int end, const QString& text) override;
  QRect SpanRect(int start, int end) const override;
  int UnitAtPoint(const QPoint& point) const override;
  void ScrollTo(int units) override;
  std::vector<int> LineBounds(const QString& whole) const override;
  std::pair<int, int> PlacedUnits(const QString& whole) const override;

 private:
  QPlainTextEdit* memo() const;
};

}  // namespace longcalc
