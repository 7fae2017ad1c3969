#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "text.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define LONGCALC_FUZZ_FENCES 1
#endif
#endif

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

  FuzzTexts(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {
    Fence(0, kFront);
  }
  ~FuzzTexts() { Unfence(0, fenced_.size()); }
  FuzzTexts(const FuzzTexts&) = delete;
  FuzzTexts& operator=(const FuzzTexts&) = delete;

  bool AtEnd() const { return next_ == end_; }

  // The next text, up to the next 0x0A or the end of the input. It lives in this object until the
  // next call, in a buffer of which the address sanitizer treats all but the text as out of
  // bounds: a read just before or after it is caught as on the heap, with no allocation per text.
  TextView NextView() {
    Unfence(kFront, fenced_.size());
    char32_t* const text = fenced_.data() + kFront;
    std::size_t size = 0;
    while (next_ != end_ && *next_ != 0x0A) {
      if (*next_ == 0xFE) {
        ++next_;
        const std::size_t high = Byte();  // two statements: the bytes are read in order
        const std::size_t count = high << 8 | Byte();
        if (next_ != end_ && *next_ != 0x0A) {
          const char32_t c = Character();
          const std::size_t added = std::min(count, kMaxChars - size);
          std::fill_n(text + size, added, c);
          size += added;
        }
      } else {
        const char32_t c = Character();
        if (size < kMaxChars) text[size++] = c;
      }
    }
    if (next_ != end_) ++next_;  // the 0x0A
    Fence(kFront + size, fenced_.size());
    return TextView(text, size);
  }

  // The next text, as a copy of its own.
  Text Next() { return Text(NextView()); }

 private:
  // The text starts one shadow granule (8 bytes) in, so the units before it can be fenced off.
  static constexpr std::size_t kFront = 2;

  std::size_t Byte() { return next_ == end_ ? 0 : *next_++; }

  // Requires a byte to be left.
  char32_t Character() {
    if (*next_ != 0xFF) return *next_++;
    ++next_;
    std::uint32_t unit = 0;
    for (int k = 0; k < 4; ++k) unit = unit << 8 | std::uint32_t(Byte());
    return unit;
  }

  void Fence([[maybe_unused]] std::size_t from, [[maybe_unused]] std::size_t to) {
#ifdef LONGCALC_FUZZ_FENCES
    ASAN_POISON_MEMORY_REGION(fenced_.data() + from, (to - from) * sizeof(char32_t));
#endif
  }
  void Unfence([[maybe_unused]] std::size_t from, [[maybe_unused]] std::size_t to) {
#ifdef LONGCALC_FUZZ_FENCES
    ASAN_UNPOISON_MEMORY_REGION(fenced_.data() + from, (to - from) * sizeof(char32_t));
#endif
  }

  const std::uint8_t* next_;
  const std::uint8_t* end_;
  alignas(8) std::array<char32_t, kFront + kMaxChars> fenced_;
};

}  // namespace longcalc::fuzz
