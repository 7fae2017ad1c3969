#pragma once

#include <cstddef>

#include "text.h"

namespace longcalc {

// A text of at most kRoom characters that is written from its last character to its first into
// a buffer of its own, so that showing it in a field needs no allocation.
template <std::size_t kRoom>
class BackFilledText {
 public:
  BackFilledText() = default;
  BackFilledText(const BackFilledText&) = delete;
  BackFilledText& operator=(const BackFilledText&) = delete;

  TextView View() const { return TextView(chars_ + front_, kRoom - front_); }

 protected:
  // Writers step back from here: the last character goes just before it.
  char32_t* End() { return chars_ + kRoom; }

  // The text now runs from `front` to End().
  void StartAt(const char32_t* front) { front_ = std::size_t(front - chars_); }

 private:
  char32_t chars_[kRoom];
  std::size_t front_ = kRoom;
};

}  // namespace longcalc
