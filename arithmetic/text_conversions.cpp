#include "text_conversions.h"

#include <algorithm>
#include <cstdint>

#include "eight_digits.h"
#include "result_text.h"

namespace longcalc {
namespace {

constexpr UInt128 kPositiveLimit = static_cast<UInt128>(kInt128Max);
constexpr UInt128 kNegativeLimit = kPositiveLimit + 1;

int HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  return -1;
}

int DecimalDigitValue(char32_t c) { return c >= U'0' && c <= U'9' ? int(c - U'0') : -1; }

std::size_t SkipSpaces(TextView text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return i;
}

bool IsHexMarker(char32_t c) { return c == U'$' || c == U'x' || c == U'X'; }

template <unsigned kBase>
int BaseDigitValue(char32_t c) {
  return kBase == 10 ? DecimalDigitValue(c) : HexDigitValue(c);
}

// How many digits a uint64 takes without overflow: 10^19 - 1 and 16^16 - 1 fit.
template <unsigned kBase>
constexpr std::size_t kWordDigits = kBase == 10 ? 19 : 16;

// Reads the digits of base kBase from text[i] on, up to the first character that is not one, and
// gives their value, or `limit` if the value is larger.
template <unsigned kBase>
UInt128 ReadMagnitude(TextView text, std::size_t i, UInt128 limit) {
  // The first digits gather in 64 bits, where they can neither overflow nor reach the limit.
  const std::size_t word_end = std::min(text.size(), i + kWordDigits<kBase>);
  std::uint64_t word = 0;
  if constexpr (kBase == 10) {
    // Groups of eight, each read on its own, so that only one multiplication per group is on
    // the chain that builds the word.
    for (; i + 8 <= word_end; i += 8) {
      const std::int32_t group = EightDigits(text.data() + i);
      if (group < 0) break;
      word = word * 100'000'000 + std::uint32_t(group);
    }
    // Fewer than eight digits are left: either the word is nearly full or the next non-digit is
    // within eight characters. They too gather on their own and join the word at once.
    std::uint32_t tail = 0;
    std::uint32_t scale = 1;
    for (; i < word_end; ++i) {
      const int d = DecimalDigitValue(text[i]);
      if (d < 0) return word * scale + tail;
      tail = tail * 10 + unsigned(d);
      scale *= 10;
    }
    word = word * scale + tail;
  }
  for (; i < word_end; ++i) {
    const int d = BaseDigitValue<kBase>(text[i]);
    if (d < 0) return word;
    word = word * kBase + unsigned(d);
  }
  // Invariant: magnitude <= limit, the largest magnitude the result's sign can hold.
  UInt128 magnitude = word;
  for (; i < text.size(); ++i) {
    const int d = BaseDigitValue<kBase>(text[i]);
    if (d < 0) break;
    if (magnitude > (limit - unsigned(d)) / kBase) {
      magnitude = limit;
    } else {
      magnitude = magnitude * kBase + unsigned(d);
    }
  }
  return magnitude;
}

}  // namespace

bool ReadsAsNegative(TextView text) {
  const std::size_t i = SkipSpaces(text);
  return i < text.size() && text[i] == U'-';
}

SignedMagnitude ReadSignedMagnitude(TextView text) {
  // Most numbers start with a digit that is not a zero, so no space, sign or prefix.
  if (!text.empty() && text[0] >= U'1' && text[0] <= U'9') {
    return {ReadMagnitude<10>(text, 0, kPositiveLimit), false};
  }
  std::size_t i = SkipSpaces(text);
  bool negative = false;
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) {
    negative = text[i] == U'-';
    ++i;
  }
  const UInt128 limit = negative ? kNegativeLimit : kPositiveLimit;
  if (i < text.size() && IsHexMarker(text[i])) {
    return {ReadMagnitude<16>(text, i + 1, limit), negative};
  }
  if (i + 1 < text.size() && text[i] == U'0' && (text[i + 1] == U'x' || text[i + 1] == U'X')) {
    return {ReadMagnitude<16>(text, i + 2, limit), negative};
  }
  return {ReadMagnitude<10>(text, i, limit), negative};
}

Int128 TextToInt128(TextView text) {
  const auto [magnitude, negative] = ReadSignedMagnitude(text);
  if (!negative) return static_cast<Int128>(magnitude);
  return magnitude == kNegativeLimit ? kInt128Min : -static_cast<Int128>(magnitude);
}

Text Int128ToText(Int128 value) {
  ResultText text;
  text.PrependSignedDecimal(value);
  return Text(text.View());
}

Text CharText(TextView text, std::size_t position) { return Text(1, text[position - 1]); }

}  // namespace longcalc
