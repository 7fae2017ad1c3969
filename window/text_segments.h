#pragma once

#include <QAccessible>
#include <QString>
#include <vector>

namespace longcalc {

// The offsets where `text` splits into segments of the given kind (characters, words, sentences;
// a line edit's one line for lines, paragraphs and no boundary), from 0 to the text's length,
// both included and in rising order. An empty text is one empty segment: {0}.
std::vector<int> SegmentBounds(const QString& text, QAccessible::TextBoundaryType boundary);

// The segment `step` segments after (or, negative, before) the one that holds `offset`, as
// [*start, *end). The end of the text belongs to the last word, sentence or line, and to no
// character, so the character at the end is empty. An offset outside the text, or a segment past
// either end, gives an empty text with both offsets -1.
QString SegmentNear(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    int step, int* start, int* end);

}  // namespace longcalc
