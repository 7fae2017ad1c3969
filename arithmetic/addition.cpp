#include <cstddef>
#include <cstdint>

#include "back_filled_text.h"
#include "click_end.h"
#include "commands.h"
#include "decimal_text.h"
#include "messages.h"
#include "signed_magnitude.h"
#include "text_conversions.h"

namespace longcalc {
namespace {

constexpr std::size_t kMaxChars = 37;                     // each operand
constexpr std::size_t kLowChars = 18;                     // digits of the low part
constexpr Int128 kChunkBase = 1'000'000'000'000'000'000;  // 10^18

// An operand as base-10^18 parts that carry its sign, both of them: value = high × 10^18 + low.
struct Parts {
  Int128 high;
  Int128 low;
};

Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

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

// Room for the split path's result: a sign, the high sum's digits (at most 39) and 18 low digits.
constexpr std::size_t kSumRoom = 1 + kDecimalRoom + kLowChars;

// The split path's result: the high part's digits, then the low part in exactly 18 digits, so
// the digits are at least 19; a "-" in front when the sum is negative.
class SplitPathSum : public BackFilledText<kSumRoom> {
 public:
  SplitPathSum(TextView s1, TextView s2) {
    const Parts a = Split(s1);
    const Parts b = Split(s2);
    Int128 high = a.high + b.high;
    Int128 low = a.low + b.low;
    // The carry, as truncating division gives it: low parts of decimal digits are below 10^18,
    // so |low| < 2 × 10^18 and the carry is -1, 0 or 1; only hexadecimal parts need the division.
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
    char32_t* const end = End();
    // |low| < 10^18 now, so it takes 64 bits.
    char32_t* front = WriteDecimal(static_cast<std::uint64_t>(Magnitude(low)), end);
    while (end - front < std::ptrdiff_t(kLowChars)) *--front = U'0';
    front = WriteDecimal(static_cast<UInt128>(Magnitude(high)), front);
    if (high < 0 || low < 0) *--front = U'-';
    StartAt(front);
  }
};

}  // namespace

void Add(FormTexts& texts) {
  const TextView s1 = texts.Read(Field::Edit1);
  const TextView s2 = texts.Read(Field::Edit2);
  if (s1.size() > kMaxChars) {
    ShowRefusal(texts, kFirstAddendTooLong);
    return;
  }
  if (s2.size() > kMaxChars) {
    ShowRefusal(texts, kSecondAddendTooLong);
    return;
  }
  if (s1.size() <= kLowChars && s2.size() <= kLowChars) {
    const DecimalText sum(TextToInt128(s1) + TextToInt128(s2));
    ShowResult(texts, sum.View());
    return;
  }
  const SplitPathSum sum(s1, s2);
  ShowResult(texts, sum.View());
}

}  // namespace longcalc
