#include <cstddef>
#include <cstdint>

#include "click_output.h"
#include "commands.h"
#include "messages.h"
#include "result_text.h"
#include "text_conversions.h"

namespace longcalc {
namespace {

constexpr std::size_t kLowChars = 18;                     // characters of the low part
constexpr Int128 kChunkBase = 1'000'000'000'000'000'000;  // 10^18

// The split path's longest sum: the low digits, the digits of the high sum, under 16 times a
// high part, and a sign.
static_assert(ResultText::kCapacity >=
              kLowChars + MaxDecimalDigits(kMaxAddendChars - kLowChars + 1) + 1);

// An operand as base-10^18 parts that both carry its sign: value = high × 10^18 + low.
struct Parts {
  Int128 high;
  Int128 low;
};

// A short operand is its own low part. A long one is cut into its last 18 characters and the
// characters before them; each part is read as a magnitude and the operand's leading sign is
// applied to both, so a sign is never taken from the middle of the number.
Parts Split(TextView operand) {
  if (operand.size() <= kLowChars) return {0, TextToInt128(operand)};
  const std::size_t cut = operand.size() - kLowChars;
  // A part has at most 19 characters, so its magnitude is far below 2^127.
  const auto high = Int128(ReadSignedMagnitude(operand.substr(0, cut)).magnitude);
  const auto low = Int128(ReadSignedMagnitude(operand.substr(cut)).magnitude);
  if (ReadsAsNegative(operand)) return {-high, -low};
  return {high, low};
}

// The split path's sum: the high sum's digits, then the low sum in exactly 18 digits, so at least
// 19 digits; a "-" in front when the sum is negative.
void PrependSplitSum(TextView s1, TextView s2, ResultText& sum) {
  const Parts a = Split(s1);
  const Parts b = Split(s2);
  Int128 high = a.high + b.high;
  Int128 low = a.low + b.low;
  // The carry, as truncating division gives it. Low parts of decimal digits are below 10^18, so
  // |low| < 2 × 10^18 and the carry is -1, 0 or 1; only hexadecimal parts need the division.
  if (low >= 2 * kChunkBase || low <= -2 * kChunkBase) {
    high += low / kChunkBase;
    low %= kChunkBase;
  } else if (low >= kChunkBase) {
    high += 1;
    low -= kChunkBase;
  } else if (low <= -kChunkBase) {
    high -= 1;
    low += kChunkBase;
  }
  // Give both parts the sign of the whole sum, so that each is a run of its digits.
  if (high > 0 && low < 0) {
    high -= 1;
    low += kChunkBase;
  } else if (high < 0 && low > 0) {
    high += 1;
    low -= kChunkBase;
  }
  const bool negative = high < 0 || low < 0;
  // |low| < 10^18 now, so it takes 64 bits.
  sum.PrependDigits(std::uint64_t(negative ? -low : low), kLowChars);
  sum.PrependDecimal(UInt128(negative ? -high : high));
  if (negative) sum.Prepend(U'-');
}

}  // namespace

void Add(FormTexts& texts) {
  const TextView s1 = texts.Read(Field::Edit1);
  const TextView s2 = texts.Read(Field::Edit2);
  if (s1.size() > kMaxAddendChars) return ShowRefusal(texts, kFirstAddendTooLong);
  if (s2.size() > kMaxAddendChars) return ShowRefusal(texts, kSecondAddendTooLong);
  ResultText sum;
  if (s1.size() <= kLowChars && s2.size() <= kLowChars) {
    sum.PrependSignedDecimal(TextToInt128(s1) + TextToInt128(s2));
  } else {
    PrependSplitSum(s1, s2, sum);
  }
  ShowResult(texts, sum.View());
}

}  // namespace longcalc
