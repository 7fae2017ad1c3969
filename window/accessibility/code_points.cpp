#include "code_points.h"

namespace longcalc {
namespace {

// Whether a character starts at UTF-16 index `at`, which lies in (0, text.size()).
bool StartsCharacter(const QString& text, qsizetype at) {
  return !(text[at].isLowSurrogate() && text[at - 1].isHighSurrogate());
}

}  // namespace

int CodePointCount(const QString& text) { return PointsOf(text, int(text.size())); }

int UnitsOf(const QString& text, int points) {
  qsizetype at = 0;
  for (int seen = 0; seen < points && at < text.size(); ++seen) {
    ++at;
    while (at < text.size() && !StartsCharacter(text, at)) ++at;
  }
  return int(at);
}

int PointStart(const QString& text, int units) {
  return units > 0 && units < text.size() && !StartsCharacter(text, units) ? units - 1 : units;
}

int PointsOf(const QString& text, int units) { return PointsOfAll(text, {units}).front(); }

std::vector<int> PointsOfAll(const QString& text, const std::vector<int>& units) {
  std::vector<int> points;
  points.reserve(units.size());
  int seen = 0;
  qsizetype at = 0;
  for (const int wanted : units) {
    for (; at < wanted && at < text.size(); ++at) {
      if (at == 0 || StartsCharacter(text, at)) ++seen;
    }
    // Inside a pair the character that started at the high half holds the index.
    const bool inside_pair = at > 0 && at < text.size() && !StartsCharacter(text, at);
    points.push_back(inside_pair ? seen - 1 : seen);
  }
  return points;
}

QString MidPoints(const QString& text, int start, int end) {
  const int from = UnitsOf(text, start);
  return text.mid(from, UnitsOf(text, end) - from);
}

}  // namespace longcalc
