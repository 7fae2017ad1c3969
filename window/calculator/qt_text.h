#pragma once

#include <QString>

#include "text.h"

namespace longcalc {

// Conversions between the controls' UTF-16 texts and the commands' code point texts that lose
// nothing: a valid surrogate pair is one code point, and a lone surrogate is kept as a code point
// of its own code unit value, so every QString comes back unchanged from ToQString(ToText(s)).
Text ToText(const QString& text);

// The inverse of ToText. Values above U+10FFFF have no UTF-16 form and become U+FFFD; no text
// read from a control holds one.
QString ToQString(TextView text);

}  // namespace longcalc
