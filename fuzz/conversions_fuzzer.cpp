// Drives the text and integer conversions with any texts and any 128-bit value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_texts.h"
#include "oracle.h"
#include "text_conversions.h"

using namespace longcalc;
using namespace longcalc::fuzz;

namespace {

// Int128ToText gives the exact decimal text, well formed and without leading zeros, and it reads
// back as the same value.
void CheckWritten(Int128 value) {
  const Text text = Int128ToText(value);
  const mpz_class exact = ToMpz(value);
  FUZZ_CHECK(IsWellFormedResult(text) && ResultValue(text) == exact &&
                 DigitCount(text) == SignificantDigits(exact),
             "Int128ToText of " + exact.get_str() + " gave " + Describe(text));
  FUZZ_CHECK(TextToInt128(text) == value, "TextToInt128 does not read back " + Describe(text));
}

void CheckRead(TextView text) {
  const Int128 value = TextToInt128(text);
  const mpz_class expected = ClampToInt128(ReadAsNumber(text));
  FUZZ_CHECK(ToMpz(value) == expected, "TextToInt128 of " + Describe(text) + " gave " +
                                           ToMpz(value).get_str() + ", expected " +
                                           expected.get_str());
  FUZZ_CHECK(ReadsAsNegative(text) == StartsNegative(text), "ReadsAsNegative of " + Describe(text));
  // Single characters, as the digit path reads them. Once CharText has given the character, the
  // reading of a one-character text depends on that character alone, so a run of one character
  // (what the repeat escape makes) is read once.
  for (std::size_t position = 1; position <= text.size(); ++position) {
    const char32_t c = text[position - 1];
    const Text one = CharText(text, position);
    FUZZ_CHECK(one.size() == 1 && one[0] == c,
               "CharText at " + std::to_string(position) + " of " + Describe(text));
    if (position > 1 && text[position - 2] == c) continue;
    FUZZ_CHECK(TextToInt128(one) == DigitValue(c) &&
                   DigitValue(c) == (IsDecimalDigit(c) ? int(c - U'0') : 0),
               "DigitValue of " + Describe(one));
  }
  CheckWritten(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first 16 bytes also make a value to write, so every bit pattern of Int128 is reachable.
  UInt128 bits = 0;
  std::memcpy(&bits, data, std::min<std::size_t>(size, sizeof bits));
  CheckWritten(static_cast<Int128>(bits));

  FuzzTexts texts(data, size);
  do {
    CheckRead(texts.Next());
  } while (!texts.AtEnd());
  return 0;
}
