#include "text_segments.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>

namespace longcalc {
namespace {

std::vector<int> CharacterBounds(const QString& text) {
  std::vector<int> bounds{0};
  for (int at = 1; at <= int(text.size()); ++at) {
    // A low surrogate after a high one is the second half of the same character.
    if (at == int(text.size()) || !text[at].isLowSurrogate() || !text[at - 1].isHighSurrogate()) {
      bounds.push_back(at);
    }
  }
  return bounds;
}

// The offsets where an item of the finder's kind starts, with 0 and the text's end.
std::vector<int> ItemStarts(const QString& text, QTextBoundaryFinder::BoundaryType type) {
  const int length = int(text.size());
  std::vector<int> bounds{0};
  QTextBoundaryFinder finder(type, text);
  // toNextBoundary gives -1 once it stands at the end: the loop ends there.
  for (int at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary()) {
    if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) bounds.push_back(at);
  }
  if (bounds.back() != length) bounds.push_back(length);
  return bounds;
}

}  // namespace

std::vector<int> SegmentBounds(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int length = int(text.size());
  switch (boundary) {
    case QAccessible::CharBoundary:
      return CharacterBounds(text);
    case QAccessible::WordBoundary:
      return ItemStarts(text, QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary:
      return ItemStarts(text, QTextBoundaryFinder::Sentence);
    default:
      return length == 0 ? std::vector<int>{0} : std::vector<int>{0, length};
  }
}

void SegmentNear(const std::vector<int>& bounds, bool characters, int offset, int step, int* start,
                 int* end) {
  *start = *end = -1;
  const int length = bounds.back();
  if (offset < 0 || offset > length) return;
  // The segment count is bounds.size() - 1, and for characters one more, the empty one at the
  // end.
  const int segments = int(bounds.size()) - 1;
  int index =
      int(std::distance(bounds.begin(), std::upper_bound(bounds.begin(), bounds.end(), offset))) -
      1;
  if (offset == length) index = characters ? segments : std::max(segments - 1, 0);
  const int wanted = index + step;
  if (wanted < 0) return;
  if (wanted == segments && characters) {
    *start = *end = length;
    return;
  }
  if (wanted >= std::max(segments, 1)) return;
  if (segments == 0) {  // the empty text's one segment
    *start = *end = 0;
    return;
  }
  *start = bounds[std::size_t(wanted)];
  *end = bounds[std::size_t(wanted) + 1];
}

}  // namespace longcalc
