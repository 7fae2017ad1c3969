#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "accessible_text.h"

class QLineEdit;

namespace longcalc {

// A single-line edit field as a screen reader sees it. Qt 6.4's own interface for QLineEdit
// spins for ever when a word or sentence is asked for at the end of the text, and reports every
// attribute run as empty, which makes Orca drop the last character of a field it reads.
class AccessibleLineEdit final : public AccessibleText {
 public:
  explicit AccessibleLineEdit(QLineEdit* edit);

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
  std::pair<int, int> PlacedUnits(const QString& whole) const override;

 private:
  QLineEdit* edit() const;
  // The caret's rectangle in the field's coordinates.
  QRect CaretRect() const;
  // Where the caret would stand before UTF-16 index `units`, in the field's coordinates,
  // measured from the caret along the text between: the field may hold far more than it shows.
  int CaretX(const QString& whole, int units) const;

  struct MeasuredCaret {
    QString text;
    int at = 0;
    QSize size;
    QFont font;
    Qt::Alignment alignment;
    QRect rect;
  };
  mutable std::optional<MeasuredCaret> caret_;
};

}  // namespace longcalc
