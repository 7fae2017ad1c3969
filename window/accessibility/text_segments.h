#pragma once

#include <QAccessible>
#include <QString>
#include <vector>

namespace longcalc {

// The UTF-16 offsets where `text` splits into segments of the given kind, from 0 to the text's
// length, both included and in rising order; an empty text is one empty segment: {0}.
// Characters are code points, as AT-SPI counts them. A word runs, as AT-SPI's word does, from
// the start of one word to the start of the next, spaces and punctuation after it included; text
// before the first word is a segment of its own. Sentences run from one sentence's start to the
// next. Any other kind (lines, paragraphs, no boundary) is the whole text as one segment.
std::vector<int> SegmentBounds(const QString& text, QAccessible::TextBoundaryType boundary);

// The segment `step` segments after (or, negative, before) the one that holds `offset`, as
// [*start, *end), in the units of `bounds` (segment i is [bounds[i], bounds[i + 1])). The end of
// the text belongs to the last segment, or for characters to none, so the character at the end is
// empty. An offset outside [0, bounds.back()], or a segment past either end, gives both offsets
// -1.
void SegmentNear(const std::vector<int>& bounds, bool characters, int offset, int step, int* start,
                 int* end);

}  // namespace longcalc
