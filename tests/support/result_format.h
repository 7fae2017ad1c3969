#pragma once

#include <algorithm>
#include <cstddef>

#include "text.h"

// The form every result text the commands write must have, checked without the code under test.
namespace longcalc::test_support {

inline bool IsDecimalDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A well-formed result: an optional "-", then at least one decimal digit; zero carries no sign.
inline bool IsWellFormedResult(TextView text) {
  const bool negative = !text.empty() && text.front() == U'-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDecimalDigit)) return false;
  return !negative || text.find_first_not_of(U'0') != TextView::npos;
}

// Requires IsWellFormedResult(result).
inline std::size_t DigitCount(TextView result) {
  return result.front() == U'-' ? result.size() - 1 : result.size();
}

}  // namespace longcalc::test_support
