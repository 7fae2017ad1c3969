#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "text.h"

namespace longcalc::fuzz {

// Turns a fuzzer's bytes into texts. Most bytes stand for the character with the same code, so
// digits, signs, spaces and letters cost one byte each and mutate easily. Two escapes reach every
// other text:
//   0xFF b1 b2 b3 b4  the code unit b1b2b3b4, any 32-bit value: NUL, emoji, lone surrogates,
//                     right-to-left marks, even values beyond Unicode;
//   0xFE n1 n2        the next character (itself possibly escaped) n1n2 times (0..65535), so a
//                     few bytes make a text as long as any.
// The byte 0x0A ends a text, so one input holds several texts (a newline inside a text is
// 0xFF 00 00 00 0A). Missing bytes at the end read as nothing: every input is valid.
// A text stops growing at kMaxChars characters, the rest of it up to the 0x0A being read and
// dropped: every length limit of the program lies far below, and a run that builds megabytes only
// spends its time copying them.
class FuzzTexts {
 public:
  static constexpr std::size_t kMaxChars = 256;

  FuzzTexts(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}

  bool AtEnd() const { return next_ == end_; }

  // The next text, up to the next 0x0A or the end of the input.
  Text Next() {
    Text text;
    text.reserve(kMaxChars);
    while (next_ != end_ && *next_ != 0x0A) {
      if (*next_ == 0xFE) {
        ++next_;
        const std::size_t high = Byte();  // two statements: the bytes are read in order
        const std::size_t count = high << 8 | Byte();
        if (next_ != end_ && *next_ != 0x0A) {
          const char32_t c = Character();
          text.append(std::min(count, kMaxChars - text.size()), c);
        }
      } else {
        const char32_t c = Character();
        if (text.size() < kMaxChars) text.push_back(c);
      }
    }
    if (next_ != end_) ++next_;  // the 0x0A
    return text;
  }

 private:
  std::size_t Byte() { return next_ == end_ ? 0 : *next_++; }

  // Requires a byte to be left.
  char32_t Character() {
    if (*next_ != 0xFF) return *next_++;
    ++next_;
    std::uint32_t unit = 0;
    for (int k = 0; k < 4; ++k) unit = unit << 8 | std::uint32_t(Byte());
    return unit;
  }

  const std::uint8_t* next_;
  const std::uint8_t* end_;
};

}  // namespace longcalc::fuzz
