#pragma once

#include <QString>
#include <vector>

namespace longcalc {

// AT-SPI counts a text in characters (Unicode code points); QString in UTF-16 units, two for a
// character outside the Basic Multilingual Plane. A lone surrogate counts as one character.

int CodePointCount(const QString& text);

// The UTF-16 index where character `points` starts; the text's size for `points` equal to the
// character count. `points` must lie in [0, CodePointCount(text)].
int UnitsOf(const QString& text, int points);

// The character that holds UTF-16 index `units`, in [0, text.size()]: an index between the two
// halves of a surrogate pair counts as the pair's character.
int PointsOf(const QString& text, int units);

// The UTF-16 index where the character that holds index `units`, in [0, text.size()], starts:
// `units` itself but between the two halves of a surrogate pair.
int PointStart(const QString& text, int units);

// PointsOf for each of `units`, which rise, in one pass over the text.
std::vector<int> PointsOfAll(const QString& text, const std::vector<int>& units);

// The characters [start, end) of `text`, both in [0, CodePointCount(text)], start <= end.
QString MidPoints(const QString& text, int start, int end);

}  // namespace longcalc
