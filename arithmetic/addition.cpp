#include <cstddef>

#include "commands.h"
#include "messages.h"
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
  const Int128 sign = ReadsAsNegative(operand) ? -1 : 1;
  return {sign * Magnitude(TextToInt128(operand.substr(0, cut))),
          sign * Magnitude(TextToInt128(operand.substr(cut)))};
}

// The split path's result: the high part's digits, then the low part in exactly 18 digits, so
// the digits are at least 19; a "-" in front when the sum is negative.
Text SplitPathSum(TextView s1, TextView s2) {
  const Parts a = Split(s1);
  const Parts b = Split(s2);
  Int128 high = a.high + b.high;
  Int128 low = a.low + b.low;
  high += low / kChunkBase;
  low %= kChunkBase;
  // Give both parts the sign of the whole sum, so that each is a run of its digits.
  if (high > 0 && low < 0) {
    high -= 1;
    low += kChunkBase;
  } else if (high < 0 && low > 0) {
    high += 1;
    low -= kChunkBase;
  }
  const Text low_digits = Int128ToText(Magnitude(low));
  Text result = Int128ToText(Magnitude(high));
  if (high < 0 || low < 0) result.insert(result.begin(), U'-');
  result.append(kLowChars - low_digits.size(), U'0');
  result.append(low_digits);
  return result;
}

}  // namespace

void Add(FormTexts& texts) {
  texts.Write(Field::Edit5, texts.Read(Field::Edit3));
  const TextView s1 = texts.Read(Field::Edit1);
  const TextView s2 = texts.Read(Field::Edit2);
  if (s1.size() > kMaxChars) {
    texts.Write(Field::Label4, kFirstAddendTooLong);
    return;
  }
  if (s2.size() > kMaxChars) {
    texts.Write(Field::Label4, kSecondAddendTooLong);
    return;
  }
  if (s1.size() <= kLowChars && s2.size() <= kLowChars) {
    texts.Write(Field::Edit3, Int128ToText(TextToInt128(s1) + TextToInt128(s2)));
    return;
  }
  texts.Write(Field::Edit3, SplitPathSum(s1, s2));
}

}  // namespace longcalc
