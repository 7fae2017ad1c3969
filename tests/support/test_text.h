#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "text.h"

namespace longcalc {

// Test rows are written in ASCII; the texts they stand for are code point sequences.
inline Text FromAscii(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

inline Text Repeat(char32_t c, std::size_t count) { return Text(count, c); }

// For readable failure messages.
inline std::string Utf8(TextView text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace longcalc
