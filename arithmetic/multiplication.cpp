#include <algorithm>
#include <cstddef>
#include <cstdint>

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
char32_t* WriteUpperPart(std::uint64_t upper, char32_t* front) {
  return upper == 0 ? front : WriteDecimal(upper, front);
}

char32_t* WriteUpperPart(UInt128 upper, char32_t* front) {
  return upper == 0 ? front : WriteDecimal(upper, front);
}

// acc / 10 for acc < 2^62, without the shift that a division by 10 costs: the multiplier
// ceil(2^64 / 10) = 2^64 / 10 + 0.4 overshoots acc / 10 by 0.4 × acc / 2^64 < 0.1, too little to
// reach the next whole number.
std::uint64_t Tenth(std::uint64_t acc) {
  constexpr UInt128 kTenthMultiplier = (UInt128{1} << 64) / 10 + 1;
  return static_cast<std::uint64_t>((acc * kTenthMultiplier) >> 64);
}

UInt128 Tenth(UInt128 acc) { return acc / 10; }

// The largest multiplier whose accumulator the 64-bit walk holds: acc < 10 × multiplier < 2^62.
constexpr UInt128 kMaxWordMultiplier = ((UInt128{1} << 62) - 1) / 10;

// Writes the digits of multiplier × walked in front of `front`, walking `walked` from its last
// character to its first, one result digit per step, and returns the new front. Every character
// that is not a decimal digit counts as the digit 0 at its place.
//
// Each step adds d × multiplier × 10 to the accumulator, emits its last digit and divides it by
// 10. Adding a multiple of ten leaves the last digit as it was and adds exactly d × multiplier to
// acc / 10; so the step emits acc's last digit and then sets acc to acc / 10 + d × multiplier,
// which keeps the division off the addition's path.
//
// Invariant: acc < 10 × multiplier, since acc / 10 < multiplier and d × multiplier <= 9 ×
// multiplier; so Acc only has to hold 10 × multiplier.
template <typename Acc>
char32_t* WalkDigits(Acc multiplier, TextView walked, char32_t* front) {
  std::size_t i = walked.size() - 1;
  Acc acc = Acc(DigitValue(walked[i])) * multiplier;
  while (i-- > 0) {
    const Acc tenth = Tenth(acc);
    *--front = char32_t(U'0' + int(acc - tenth * 10));
    acc = tenth + Acc(DigitValue(walked[i])) * multiplier;
  }
  return WriteUpperPart(acc, front);
}

// The product on the digit path: `walked` is the longer operand (at least 10 characters), read
// one character at a time; the multiplier is the shorter one read as a whole. The result has at
// least walked.size() - 1 digits, filled with leading zeros. Writes it into Edit3.
void WriteDigitPathProduct(FormTexts& texts, TextView multiplier_text, TextView walked) {
  const auto [magnitude, negative] = ReadSignedMagnitude(multiplier_text);

  char32_t buffer[kResultRoom];
  char32_t* const end = buffer + kResultRoom;
  char32_t* front;
  if (magnitude <= kMaxWordMultiplier) {
    front = WalkDigits(static_cast<std::uint64_t>(magnitude), walked, end);
  } else {
    front = WalkDigits(magnitude, walked, end);
  }

  const bool zero = std::all_of(front, end, [](char32_t c) { return c == U'0'; });
  if (!zero && negative != ReadsAsNegative(walked)) *--front = U'-';
  texts.Write(Field::Edit3, TextView(front, std::size_t(end - front)));
}

}  // namespace

void Multiply(FormTexts& texts) {
  texts.Write(Field::Edit5, texts.Read(Field::Edit3));
  TextView s1 = texts.Read(Field::Edit1);
  TextView s2 = texts.Read(Field::Edit2);
  const std::size_t total = s1.size() + s2.size();
  if (total > kMaxChars) {
    texts.Write(Field::Label4, kProductTooLong);
    return;
  }
  if (total <= kMaxDirectChars) {
    texts.Write(Field::Edit3, DecimalText(TextToInt128(s1) * TextToInt128(s2)).View());
    return;
  }
  // With equal lengths the multiplier is the first number.
  if (s2.size() < s1.size()) std::swap(s1, s2);
  WriteDigitPathProduct(texts, s1, s2);
}

}  // namespace longcalc
