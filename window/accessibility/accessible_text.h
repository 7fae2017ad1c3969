#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

namespace longcalc {

// A text control as a screen reader sees it: its name (the label whose buddy it is), its text,
// caret and selection, text queries by character, word, sentence and line, and edits. Every
// offset is in characters, as AT-SPI counts them, and every offset and index a client gives is
// checked against the text: an offset outside it answers nothing and changes nothing. One
// attribute run covers the whole text, since these controls draw all of it alike. The control
// beneath is reached through the UTF-16 primitives that each kind of control defines.
class AccessibleText : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  AccessibleText(QWidget* widget, QAccessible::Role role);

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

  // The screen rectangle of the characters [startOffset, endOffset) that have a place, with one
  // rectangle asked for per line: empty for a range of none.
  QRect rangeRect(int startOffset, int endOffset) const;

  // The characters with a place whose rectangles meet `box` (screen coordinates), one
  // [start, end) run per line.
  QList<std::pair<int, int>> rangesIn(const QRect& box) const;

 protected:
  // The control's text, caret and selection in UTF-16 units.
  virtual QString Whole() const = 0;
  virtual int Caret() const = 0;
  virtual void SetCaret(int units) = 0;
  // False without a selection.
  virtual bool Selected(int* start, int* end) const = 0;
  // Selects [anchor, caret), either way round; an empty one leaves the caret there, selecting
  // nothing.
  virtual void Select(int anchor, int caret) = 0;
  virtual bool ReadOnly() const = 0;
  // Replaces [start, end), both in [0, Whole().size()], as a user's edit does.
  virtual void Replace(int start, int end, const QString& text) = 0;
  // The screen rectangle of [start, end), which lies on one line and is not empty.
  virtual QRect SpanRect(int start, int end) const = 0;
  // The caret position nearest to a screen point, or -1 outside the control.
  virtual int UnitAtPoint(const QPoint& point) const = 0;
  // Makes the text from `units` on visible.
  virtual void ScrollTo(int units) = 0;
  // Where the lines start as the control shows them, with 0 and the text's end.
  virtual std::vector<int> LineBounds(const QString& whole) const;
  // The UTF-16 units [first, end), on character boundaries, that have a place on the screen:
  // those the control shows and a bounded run on either side. The characters outside are
  // never measured, so that a text costs what the control shows of it, however long it is.
  virtual std::pair<int, int> PlacedUnits(const QString& whole) const;

 private:
  // A text's characters counted once, while the text is not changed: the text held here keeps
  // its buffer from being changed in place, and a text without surrogate pairs, as the fields'
  // digits are, is counted in characters as in UTF-16 units.
  struct Counted {
    QString text;
    bool pairs = false;
    int count = 0;
  };
  const Counted& CountOf(const QString& whole) const;
  int Count(const QString& whole) const;
  int Units(const QString& whole, int points) const;
  int Points(const QString& whole, int units) const;
  QString Mid(const QString& whole, int start, int end) const;

  mutable Counted counted_;
  // The character under a screen point, in UTF-16 units, or -1 outside the control.
  int UnitUnder(const QPoint& point) const;
  QString Segment(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                  int* startOffset, int* endOffset) const;
};

}  // namespace longcalc
