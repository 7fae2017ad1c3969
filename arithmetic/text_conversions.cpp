#include "text_conversions.h"

#include <cstdint>

#include "eight_digits.h"
#include "result_text.h"

namespace longcalc {
namespace {

constexpr UInt128 kPositiveLimit = UInt128(kInt128Max);
constexpr UInt128 kNegativeLimit = kPositiveLimit + 1;

// The value of `c` as a digit of base kBase (10 or 16), or -1 when it is none.
template <unsigned kBase>
int DigitIn(char32_t c) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (kBase == 16 && c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  if (kBase == 16 && c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  return -1;
}

// The digits from text[i] on, after the digits before i gathered as `word`: ReadDigits beyond
// 64 bits. A function of its own, so that the common short read saves no registers for it.
template <unsigned kBase>
[[gnu::noinline]] UInt128 ReadBeyondWord(TextView text, std::size_t i, UInt128 magnitude,
                                         UInt128 limit) {
  // Invariant: magnitude <= limit, and it is the value of the digits before i unless that is
  // larger, when it is the limit.
  for (; i < text.size(); ++i) {
    const int d = DigitIn<kBase>(text[i]);
    if (d < 0) break;
    magnitude = magnitude > (limit - unsigned(d)) / kBase ? limit : magnitude * kBase + unsigned(d);
  }
  return magnitude;
}

// Reads the digits of base kBase from text[i] on, up to the first character that is not one, and
// gives their value, or `limit` when that is larger.
template <unsigned kBase>
UInt128 ReadDigits(TextView text, std::size_t i, UInt128 limit) {
  // The first 19 decimal or 16 hexadecimal digits gather in 64 bits, which hold them all.
  constexpr std::size_t kWordDigits = kBase == 10 ? 19 : 16;
  const std::size_t word_end = text.size() - i < kWordDigits ? text.size() : i + kWordDigits;
  std::uint64_t word = 0;
  if constexpr (kBase == 10) {
    // Groups of eight, each read on its own, so that only one multiplication per group is on
    // the chain that builds the word. Invariant: `word` is the value of the digits before i.
    for (; word_end - i >= 8; i += 8) {
      const std::int32_t eight = EightDigits(text.data() + i);
      if (eight < 0) break;
      word = word * 100'000'000 + std::uint32_t(eight);
    }
  }
  // The rest one at a time. Invariant: as above.
  for (; i < word_end; ++i) {
    const int d = DigitIn<kBase>(text[i]);
    if (d < 0) return word;
    word = word * kBase + unsigned(d);
  }
  return i < text.size() ? ReadBeyondWord<kBase>(text, i, word, limit) : word;
}

std::size_t SkipSpaces(TextView text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return i;
}

}  // namespace

SignedMagnitude ReadSignedMagnitude(TextView text) {
  // Most numbers start with a digit that is not a zero, so no space, sign or prefix.
  if (!text.empty() && text[0] >= U'1' && text[0] <= U'9') {
    return {ReadDigits<10>(text, 0, kPositiveLimit), false};
  }
  std::size_t i = SkipSpaces(text);
  const bool negative = i < text.size() && text[i] == U'-';
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) ++i;
  const UInt128 limit = negative ? kNegativeLimit : kPositiveLimit;
  const TextView rest = text.substr(i);
  if (rest.starts_with(U'$') || rest.starts_with(U'x') || rest.starts_with(U'X')) {
    return {ReadDigits<16>(text, i + 1, limit), negative};
  }
  if (rest.starts_with(U"0x") || rest.starts_with(U"0X")) {
    return {ReadDigits<16>(text, i + 2, limit), negative};
  }
  return {ReadDigits<10>(text, i, limit), negative};
}

Int128 TextToInt128(TextView text) {
  const auto [magnitude, negative] = ReadSignedMagnitude(text);
  if (!negative) return Int128(magnitude);
  return magnitude == kNegativeLimit ? kInt128Min : -Int128(magnitude);
}

bool ReadsAsNegative(TextView text) {
  const std::size_t i = SkipSpaces(text);
  return i < text.size() && text[i] == U'-';
}

Text Int128ToText(Int128 value) {
  ResultText text;
  text.PrependSignedDecimal(value);
  return Text(text.View());
}

Text CharText(TextView text, std::size_t position) { return Text(1, text[position - 1]); }

}  // namespace longcalc
