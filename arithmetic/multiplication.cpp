#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "click_output.h"
#include "commands.h"
#include "messages.h"
#include "result_text.h"
#include "text_conversions.h"

namespace longcalc {
namespace {

// A product of decimal operands this short in all fits 64 bits.
constexpr std::size_t kMaxDirectChars = 19;

// The digit path's longest product: all but one character of the walked operand as digits, the
// upper part below 10 times a multiplier of at most half the characters, and a sign.
static_assert(ResultText::kCapacity >=
              (kMaxProductChars - 1) + MaxDecimalDigits(kMaxProductChars / 2) + 1 + 1);

// Prepends the digits of multiplier × walked, walking `walked` from its last character to its
// first, one result digit per step; a character that is not a decimal digit counts as 0 at its
// place. The result has walked.size() - 1 digits or more, leading zeros included.
//
// Each step adds d × multiplier × 10 to the accumulator, emits its last digit and divides it by
// 10. Adding a multiple of ten leaves the last digit as it was and adds exactly d × multiplier to
// acc / 10, so a step emits acc's last digit and then sets acc to acc / 10 + d × multiplier.
// Invariant: acc < 10 × multiplier, so Acc only has to hold 10 × multiplier.
template <typename Acc>
void PrependProduct(Acc multiplier, TextView walked, ResultText& product) {
  std::size_t i = walked.size() - 1;
  Acc acc = Acc(DigitValue(walked[i])) * multiplier;
  while (i-- > 0) {
    const Acc tenth = acc / 10;
    product.Prepend(char32_t(U'0' + int(acc - tenth * 10)));
    acc = tenth + Acc(DigitValue(walked[i])) * multiplier;
  }
  // The upper part of the product: nothing when it is zero.
  if (acc != 0) product.PrependDecimal(acc);
}

// PrependProduct, the same steps and the same digits, two steps per division: with d1, d2 the
// next two digits and acc1, acc2 the accumulator after each step,
//   x = acc + 10 × d1 × multiplier = 10 × (acc / 10 + d1 × multiplier) + acc % 10
//     = 10 × acc1 + acc % 10,
// so x % 100 holds both steps' digits (the second one's in front), and x / 100 = acc1 / 10, so
// acc2 = x / 100 + d2 × multiplier. Invariant: acc < 10 × multiplier, so x < 100 × multiplier,
// which 64 bits hold for the multipliers this takes.
constexpr std::uint64_t kMaxPairMultiplier = UINT64_MAX / 100;

void PrependProductByPairs(std::uint64_t multiplier, TextView walked, ResultText& product) {
  std::size_t i = walked.size() - 1;
  std::uint64_t acc = std::uint64_t(DigitValue(walked[i])) * multiplier;
  for (; i >= 2; i -= 2) {
    const std::uint64_t x = acc + 10 * (std::uint64_t(DigitValue(walked[i - 1])) * multiplier);
    const std::uint64_t hundredth = x / 100;
    product.PrependPair(std::uint32_t(x - hundredth * 100));
    acc = hundredth + std::uint64_t(DigitValue(walked[i - 2])) * multiplier;
  }
  if (i == 1) {  // one step left
    const std::uint64_t tenth = acc / 10;
    product.Prepend(char32_t(U'0' + int(acc - tenth * 10)));
    acc = tenth + std::uint64_t(DigitValue(walked[0])) * multiplier;
  }
  if (acc != 0) product.PrependDecimal(acc);
}

}  // namespace

void Multiply(FormTexts& texts) {
  TextView s1 = texts.Read(Field::Edit1);
  TextView s2 = texts.Read(Field::Edit2);
  const std::size_t total = s1.size() + s2.size();
  if (total > kMaxProductChars) return ShowRefusal(texts, kProductTooLong);
  ResultText product;
  if (total <= kMaxDirectChars) {
    product.PrependSignedDecimal(TextToInt128(s1) * TextToInt128(s2));
    return ShowResult(texts, product.View());
  }
  // The digit path: the longer operand (the second with equal lengths) is walked, at least 10
  // characters; the shorter one, at most 17, is the multiplier, read whole.
  if (s2.size() < s1.size()) std::swap(s1, s2);
  const auto [multiplier, negative] = ReadSignedMagnitude(s1);
  if (multiplier <= kMaxPairMultiplier) {
    PrependProductByPairs(std::uint64_t(multiplier), s2, product);
  } else if (multiplier <= UINT64_MAX / 10) {
    PrependProduct(std::uint64_t(multiplier), s2, product);
  } else {
    PrependProduct(multiplier, s2, product);
  }
  const TextView digits = product.View();
  const bool zero = std::all_of(digits.begin(), digits.end(), [](char32_t c) { return c == U'0'; });
  if (!zero && negative != ReadsAsNegative(s2)) product.Prepend(U'-');
  ShowResult(texts, product.View());
}

}  // namespace longcalc
