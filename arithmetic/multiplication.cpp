#include <algorithm>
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

constexpr std::size_t kMaxChars = 35;        // operand lengths together
constexpr std::size_t kMaxDirectChars = 19;  // a 64-bit product of decimal operands this short

// Room for the digit path's result: at most 33 emitted digits, an upper part below 10 times the
// multiplier (under 2^68, so at most 21 digits) and a sign.
constexpr std::size_t kResultRoom = 64;

// The upper part of the product, after the digits the walk emitted: nothing when it is zero.
template <typename Acc>
char32_t* WriteUpperPart(Acc upper, char32_t* front) {
  return upper == 0 ? front : WriteDecimal(upper, front);
}

// Writes the digits of multiplier × walked in front of `front`, walking `walked` from its last
// character to its first, one result digit per step, and returns the new front. Every character
// that is not a decimal digit counts as the digit 0 at its place.
//
// Each step adds d × multiplier × 10 to the accumulator, emits its last digit and divides it by
// 10. Adding a multiple of ten leaves the last digit as it was and adds exactly d × multiplier to
// acc / 10; so the step emits acc's last digit and then sets acc to acc / 10 + d × multiplier.
//
// Invariant: acc < 10 × multiplier, since acc / 10 < multiplier and d × multiplier <= 9 ×
// multiplier; so Acc only has to hold 10 × multiplier.
template <typename Acc>
char32_t* WalkDigits(Acc multiplier, TextView walked, char32_t* front) {
  std::size_t i = walked.size() - 1;
  Acc acc = Acc(DigitValue(walked[i])) * multiplier;
  while (i-- > 0) {
    const Acc tenth = acc / 10;
    *--front = char32_t(U'0' + int(acc - tenth * 10));
    acc = tenth + Acc(DigitValue(walked[i])) * multiplier;
  }
  return WriteUpperPart(acc, front);
}

// The largest multiplier for WalkDigitPairs: 100 × multiplier fits 64 bits.
constexpr UInt128 kMaxPairMultiplier = UINT64_MAX / 100;

// WalkDigits, the same steps and the same digits, two steps at a time, so that one division
// serves both: with d1, d2 the next two digits and acc1, acc2 the accumulator after each step,
//   x = acc + 10 × d1 × multiplier = 10 × (acc / 10 + d1 × multiplier) + acc % 10
//     = 10 × acc1 + acc % 10,
// so x % 100 holds both steps' digits (the second one's in front), and x / 100 = acc1 / 10, so
// acc2 = x / 100 + d2 × multiplier. Bound: x < 10 × multiplier + 90 × multiplier, which 64 bits
// hold.
char32_t* WalkDigitPairs(std::uint64_t multiplier, TextView walked, char32_t* front) {
  std::size_t i = walked.size() - 1;
  std::uint64_t acc = std::uint64_t(DigitValue(walked[i])) * multiplier;
  for (; i >= 2; i -= 2) {
    const std::uint64_t x = acc + 10 * (std::uint64_t(DigitValue(walked[i - 1])) * multiplier);
    const std::uint64_t hundredth = x / 100;
    front = WriteTwoDigits(std::uint32_t(x - hundredth * 100), front);
    acc = hundredth + std::uint64_t(DigitValue(walked[i - 2])) * multiplier;
  }
  if (i == 1) {  // one step left
    const std::uint64_t tenth = acc / 10;
    *--front = char32_t(U'0' + int(acc - tenth * 10));
    acc = tenth + std::uint64_t(DigitValue(walked[0])) * multiplier;
  }
  return WriteUpperPart(acc, front);
}

// The product on the digit path: `walked` is the longer operand (at least 10 characters), read
// one character at a time; the multiplier is the shorter one read as a whole. The result has at
// least walked.size() - 1 digits, filled with leading zeros.
class DigitPathProduct : public BackFilledText<kResultRoom> {
 public:
  DigitPathProduct(TextView multiplier_text, TextView walked) {
    const auto [magnitude, negative] = ReadSignedMagnitude(multiplier_text);
    char32_t* const end = End();
    char32_t* front;
    if (magnitude <= kMaxPairMultiplier) {
      front = WalkDigitPairs(static_cast<std::uint64_t>(magnitude), walked, end);
    } else {
      front = WalkDigits(magnitude, walked, end);
    }
    const bool zero = std::all_of(front, end, [](char32_t c) { return c == U'0'; });
    if (!zero && negative != ReadsAsNegative(walked)) *--front = U'-';
    StartAt(front);
  }
};

}  // namespace

void Multiply(FormTexts& texts) {
  TextView s1 = texts.Read(Field::Edit1);
  TextView s2 = texts.Read(Field::Edit2);
  const std::size_t total = s1.size() + s2.size();
  if (total > kMaxChars) {
    ShowRefusal(texts, kProductTooLong);
    return;
  }
  if (total <= kMaxDirectChars) {
    const DecimalText product(TextToInt128(s1) * TextToInt128(s2));
    ShowResult(texts, product.View());
    return;
  }
  // With equal lengths the multiplier is the first number.
  if (s2.size() < s1.size()) std::swap(s1, s2);
  const DigitPathProduct product(s1, s2);
  ShowResult(texts, product.View());
}

}  // namespace longcalc
