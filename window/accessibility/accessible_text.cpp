/*
 * Answers a screen reader's text queries and edits, which count in characters, through primitives
 * that a subclass defines in UTF-16 units. A query reads the text with Whole(), bounds or checks
 * its offsets in characters, converts them to units and calls a primitive; positions coming back
 * are converted the other way. Rectangles are asked for one line at a time and only within
 * PlacedUnits. The one state held here is counted_, a cache that even const queries refill.
 */
#include "accessible_text.h"

#include <algorithm>

#include "code_points.h"
#include "text_segments.h"

namespace longcalc {
namespace {

// Qt asks for the caret's offset as -2.
constexpr int kCaretOffset = -2;

// Where the paragraphs start: after each line break.
std::vector<int> ParagraphBounds(const QString& whole) {
  // "ab\ncd" gives 0, 3, 5 and "ab\n" gives 0, 3: a break belongs to the paragraph it ends, and
  // one at the very end opens no further paragraph. An empty text gives 0 alone.
  std::vector<int> bounds{0};
  for (int at = 0; at + 1 < int(whole.size()); ++at) {
    if (whole[at] == u'\n') bounds.push_back(at + 1);
  }
  if (bounds.back() != int(whole.size())) bounds.push_back(int(whole.size()));
  return bounds;
}

}  // namespace

AccessibleText::AccessibleText(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QString AccessibleText::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Whole();
  return QAccessibleWidget::text(t);
}

void AccessibleText::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // The end is the size in UTF-16 units, as Replace counts, not the character count.
  if (!ReadOnly()) Replace(0, int(Whole().size()), text);
}

QAccessible::State AccessibleText::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !ReadOnly();
  state.readOnly = ReadOnly();
  state.selectableText = true;
  return state;
}

void* AccessibleText::interface_cast(QAccessible::InterfaceType t) {
  // The caller turns the void* back into the interface it asked for, so it must point at that
  // base's part of the object. With several bases, a plain `this` would be the wrong address.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  int start = 0;
  int end = 0;
  if (selectionIndex != 0 || !Selected(&start, &end)) return;
  // PointsOfAll needs rising units, so Selected has to give start <= end. In "a😀b" units 1 and 4
  // become characters 1 and 3.
  const std::vector<int> points = PointsOfAll(Whole(), {start, end});
  *startOffset = points[0];
  *endOffset = points[1];
}

int AccessibleText::selectionCount() const {
  int start = 0;
  int end = 0;
  return Selected(&start, &end) ? 1 : 0;
}

void AccessibleText::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleText::removeSelection(int selectionIndex) {
  // An empty selection at the caret drops the selected range and leaves the caret where it is.
  if (selectionIndex == 0 && selectionCount() == 1) Select(Caret(), Caret());
}

// Offsets outside the text are clamped to it. A reversed range keeps its direction, the start
// being the anchor: 2 to 0 in "a😀b" becomes Select(3, 0).
void AccessibleText::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const QString whole = Whole();
  const int count = CodePointCount(whole);
  Select(UnitsOf(whole, std::clamp(startOffset, 0, count)),
         UnitsOf(whole, std::clamp(endOffset, 0, count)));
}

int AccessibleText::cursorPosition() const { return PointsOf(Whole(), Caret()); }

void AccessibleText::setCursorPosition(int position) {
  const QString whole = Whole();
  SetCaret(UnitsOf(whole, std::clamp(position, 0, CodePointCount(whole))));
}

QString AccessibleText::text(int startOffset, int endOffset) const {
  const QString whole = Whole();
  const int count = Count(whole);
  // AT-SPI asks for the text up to the end with -1.
  if (endOffset < 0 || endOffset > count) endOffset = count;
  startOffset = std::max(startOffset, 0);
  // A reversed range has to stop here: in Mid, 2 to 1 would give QString::mid a length of -1,
  // which means up to the end.
  if (startOffset >= endOffset) return {};
  return Mid(whole, startOffset, endOffset);
}

QString AccessibleText::Segment(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                                int* startOffset, int* endOffset) const {
  const QString whole = Whole();
  // Converted first, because the segments below are compared with the offset in characters.
  if (offset == kCaretOffset) offset = PointsOf(whole, Caret());
  std::vector<int> units;
  if (boundaryType == QAccessible::LineBoundary) {
    units = LineBounds(whole);
  } else if (boundaryType == QAccessible::ParagraphBoundary) {
    units = ParagraphBounds(whole);
  } else {
    units = SegmentBounds(whole, boundaryType);
  }
  // Characters are told apart from the other boundaries because of the text's end: there a
  // character query finds an empty segment, while a word or line query finds the last one.
  SegmentNear(PointsOfAll(whole, units), boundaryType == QAccessible::CharBoundary, offset, step,
              startOffset, endOffset);
  if (*startOffset < 0) return {};
  return MidPoints(whole, *startOffset, *endOffset);
}

QString AccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, -1, startOffset, endOffset);
}

QString AccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, 1, startOffset, endOffset);
}

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
  return Segment(offset, boundaryType, 0, startOffset, endOffset);
}

int AccessibleText::characterCount() const { return Count(Whole()); }

QRect AccessibleText::characterRect(int offset) const {
  const QString whole = Whole();
  // The offset equal to the count is a caret position with no character after it, so it has no
  // rectangle.
  if (offset < 0 || offset >= Count(whole)) return {};
  const int start = Units(whole, offset);
  const auto [first, end] = PlacedUnits(whole);
  if (start < first || start >= end) return {};
  return SpanRect(start, Units(whole, offset + 1));
}

int AccessibleText::offsetAtPoint(const QPoint& point) const {
  const int units = UnitUnder(point);
  // -1 must bypass Points, which would turn it into 0, the first character.
  return units < 0 ? -1 : Points(Whole(), units);
}

void AccessibleText::scrollToSubstring(int startIndex, int /*endIndex*/) {
  const QString whole = Whole();
  ScrollTo(UnitsOf(whole, std::clamp(startIndex, 0, CodePointCount(whole))));
}

QString AccessibleText::attributes(int offset, int* startOffset, int* endOffset) const {
  if (offset == kCaretOffset) offset = cursorPosition();
  const int length = characterCount();
  // The offset equal to the length is accepted, so a caret at the end still gets the run.
  if (offset < 0 || offset > length) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = length;
  return {};
}

void AccessibleText::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void AccessibleText::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleText::replaceText(int startOffset, int endOffset, const QString& text) {
  if (ReadOnly()) return;
  const QString whole = Whole();
  const int count = CodePointCount(whole);
  if (endOffset == -1) endOffset = count;
  // Unlike a selection, an edit outside the text is dropped, not clamped. An insertion at -1
  // arrives as (-1, -1): its end has just become the count, but its start is still negative, so
  // nothing changes.
  if (startOffset < 0 || startOffset > endOffset || endOffset > count) return;
  Replace(UnitsOf(whole, startOffset), UnitsOf(whole, endOffset), text);
}

QRect AccessibleText::rangeRect(int startOffset, int endOffset) const {
  const QString whole = Whole();
  const int count = Count(whole);
  if (endOffset < 0 || endOffset > count) endOffset = count;
  startOffset = std::max(startOffset, 0);
  if (startOffset >= endOffset) return {};
  const auto [first, last] = PlacedUnits(whole);
  const int start = std::max(Units(whole, startOffset), first);
  const int end = std::min(Units(whole, endOffset), last);
  if (start >= end) return {};
  const std::vector<int> lines = LineBounds(whole);
  QRect rect;
  // The lines that end after the range's start, up to the one it ends on.
  for (auto line = std::upper_bound(lines.begin(), lines.end(), start) - 1;
       line + 1 != lines.end() && *line < end; ++line) {
    const int from = std::max(start, *line);
    const int to = std::min(end, *(line + 1));
    if (from < to) rect |= SpanRect(from, to);
  }
  return rect;
}

QList<std::pair<int, int>> AccessibleText::rangesIn(const QRect& box) const {
  const QString whole = Whole();
  const std::vector<int> lines = LineBounds(whole);
  const auto [first, last] = PlacedUnits(whole);
  QList<std::pair<int, int>> ranges;
  if (first >= last) return ranges;
  for (auto line = std::upper_bound(lines.begin(), lines.end(), first) - 1;
       line + 1 != lines.end() && *line < last; ++line) {
    const int start = std::max(*line, first);
    const int end = std::min(*(line + 1), last);
    if (start >= end) continue;
    const QRect met = SpanRect(start, end) & box;
    if (met.isEmpty()) continue;
    // Both probes use the middle height of the part that meets the box, so that they fall on this
    // line and not on a neighbour.
    const int y = met.center().y();
    // A probe gives -1 where it misses the control, as on a line scrolled away or running past the
    // edge. The run then reaches to the line's own start or end on that side.
    int from = UnitUnder(QPoint(met.left(), y));
    int to = UnitUnder(QPoint(met.right(), y));
    from = from < 0 ? start : std::clamp(from, start, end);
    to = to < 0 ? end : std::clamp(to + 1, from, end);
    if (from < to) ranges.append({Points(whole, from), Points(whole, to)});
  }
  return ranges;
}

const AccessibleText::Counted& AccessibleText::CountOf(const QString& whole) const {
  // Comparing address and size avoids reading the text. The copy held keeps its buffer alive, so
  // another text cannot turn up at the same address.
  if (counted_.text.constData() != whole.constData() || counted_.text.size() != whole.size()) {
    const int count = CodePointCount(whole);
    // Each surrogate pair makes the count one less than the size, so a difference means there are
    // pairs: "a😀b" has 3 characters in 4 units.
    counted_ = {whole, count != whole.size(), count};
  }
  return counted_;
}

int AccessibleText::Count(const QString& whole) const { return CountOf(whole).count; }

int AccessibleText::Units(const QString& whole, int points) const {
  // Without pairs both counts agree, and the clamp gives what UnitsOf would, without walking the
  // text.
  return CountOf(whole).pairs ? UnitsOf(whole, points) : std::clamp(points, 0, int(whole.size()));
}

int AccessibleText::Points(const QString& whole, int units) const {
  return CountOf(whole).pairs ? PointsOf(whole, units) : std::clamp(units, 0, int(whole.size()));
}

QString AccessibleText::Mid(const QString& whole, int start, int end) const {
  return CountOf(whole).pairs ? MidPoints(whole, start, end) : whole.mid(start, end - start);
}

int AccessibleText::UnitUnder(const QPoint& point) const {
  const int caret = UnitAtPoint(point);
  if (caret <= 0) return caret;
  // The control answers with the caret nearest to the point, which stands after the character
  // when the point lies in that character's right half.
  const QString whole = Whole();
  // Stepping back by a character, not a unit, keeps a pair whole: from caret 3 in "a😀b" it reaches
  // unit 1, not 2.
  const int before = Units(whole, Points(whole, caret) - 1);
  return SpanRect(before, caret).contains(point) ? before : caret;
}

std::pair<int, int> AccessibleText::PlacedUnits(const QString& whole) const {
  return {0, int(whole.size())};
}

std::vector<int> AccessibleText::LineBounds(const QString& whole) const {
  // The default is a single line; a control that shows several must override this. An empty text
  // gives one bound, hence no line to loop over.
  return whole.isEmpty() ? std::vector<int>{0} : std::vector<int>{0, int(whole.size())};
}

}  // namespace longcalc
