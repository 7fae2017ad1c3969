#include "text_segments.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>

namespace longcalc {

std::vector<int> SegmentBounds(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int length = int(text.size());
  QTextBoundaryFinder::BoundaryType finder_type;
  switch (boundary) {
    case QAccessible::CharBoundary:
      finder_type = QTextBoundaryFinder::Grapheme;
      break;
    case QAccessible::WordBoundary:
      finder_type = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      finder_type = QTextBoundaryFinder::Sentence;
      break;
    default:
      return length == 0 ? std::vector<int>{0} : std::vector<int>{0, length};
  }
  std::vector<int> bounds{0};
  QTextBoundaryFinder finder(finder_type, text);
  // toNextBoundary gives -1 once it stands at the end: the loop ends there.
  for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) bounds.push_back(at);
  if (bounds.back() != length) bounds.push_back(length);
  return bounds;
}

QString SegmentNear(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    int step, int* start, int* end) {
  *start = *end = -1;
  const int length = int(text.size());
  if (offset < 0 || offset > length) return {};
  const std::vector<int> bounds = SegmentBounds(text, boundary);
  // Segment i is [bounds[i], bounds[i + 1]); the segment count is bounds.size() - 1, and for
  // characters one more, the empty one at the end.
  const int segments = int(bounds.size()) - 1;
  int index =
      int(std::distance(bounds.begin(), std::upper_bound(bounds.begin(), bounds.end(), offset))) -
      1;
  if (offset == length) {
    index = boundary == QAccessible::CharBoundary ? segments : std::max(segments - 1, 0);
  }
  const int wanted = index + step;
  if (wanted < 0) return {};
  if (wanted == segments && boundary == QAccessible::CharBoundary) {
    *start = *end = length;
    return {};
  }
  if (wanted >= std::max(segments, 1)) return {};
  if (segments == 0) {  // the empty text's one segment
    *start = *end = 0;
    return {};
  }
  *start = bounds[wanted];
  *end = bounds[wanted + 1];
  return text.mid(*start, *end - *start);
}

}  // namespace longcalc
