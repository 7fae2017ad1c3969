/*
 * Converts text between UTF-16 and code points in one pass each way, joining or splitting
 * surrogate pairs.
 */
#include "qt_text.h"

namespace longcalc {

Text ToText(const QString& text) {
  Text out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // 0xD83D then 0xDE00 joins to U+1F600 and skips a unit; a high surrogate at the end falls
    // through unpaired.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      out += static_cast<char32_t>(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else {
      out += unit;
    }
  }
  return out;
}

QString ToQString(TextView text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char32_t c : text) {
    // Tested first, as requiresSurrogates also holds for these values.
    if (c > 0x10FFFF) {
      out += QChar(QChar::ReplacementCharacter);
    } else if (QChar::requiresSurrogates(c)) {
      out += QChar(QChar::highSurrogate(c));
      out += QChar(QChar::lowSurrogate(c));
    } else {
      out += QChar(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace longcalc
