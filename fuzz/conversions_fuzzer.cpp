// Drives the text and integer conversions with any texts and any 128-bit value.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conversion_oracle.h"
#include "fuzz_texts.h"
#include "oracle.h"
#include "text_conversions.h"

using namespace longcalc;
using namespace longcalc::fuzz;

namespace {

// An input is read up to the text that reaches this many characters. What lies beyond is only
// more texts of at most 256 characters, which other inputs hold as well, and the inputs of
// hundreds of texts took most of the fuzzer's time without reaching anything new. The bound lies
// above every length limit of the program, so one input still holds several texts of any length
// that matters.
constexpr std::size_t kCharsPerInput = 128;

// Int128ToText gives the exact decimal text, and it reads back as the same value.
void CheckWritten(Int128 value) {
  const Text text = Int128ToText(value);
  char expected[kDecimalRoom];
  const std::size_t length = ExpectedDecimal(value, expected);
  FUZZ_CHECK(text.size() == length && std::equal(text.begin(), text.end(), expected),
             "Int128ToText of " + std::string(expected) + " gave " + Describe(text));
  FUZZ_CHECK(TextToInt128(text) == value, "TextToInt128 does not read back " + Describe(text));
}

// The characters whose one-character text a run has read: that reading depends on the character
// alone, so each is read once. Codes from 256 on take five bytes of input each and are read every
// time.
class ReadCharacters {
 public:
  // Whether `c` is yet to be read in this run; from now on it is not.
  bool First(char32_t c) {
    if (c >= kCodes) return true;
    if (read_[c]) return false;
    read_.set(c);
    return true;
  }

 private:
  static constexpr char32_t kCodes = 256;
  std::bitset<kCodes> read_;
};

void CheckRead(TextView text, ReadCharacters& read) {
  const Int128 value = TextToInt128(text);
  const Int128 expected = ExpectedReading(text.data(), text.size());
  FUZZ_CHECK(value == expected, "TextToInt128 of " + Describe(text) + " gave " +
                                    ToMpz(value).get_str() + ", expected " +
                                    ToMpz(expected).get_str());
  FUZZ_CHECK(ReadsAsNegative(text) == StartsNegative(text), "ReadsAsNegative of " + Describe(text));
  // Single characters, as the digit path reads them.
  for (std::size_t position = 1; position <= text.size(); ++position) {
    const char32_t c = text[position - 1];
    const Text one = CharText(text, position);
    FUZZ_CHECK(one.size() == 1 && one[0] == c,
               "CharText at " + std::to_string(position) + " of " + Describe(text));
    if (!read.First(c)) continue;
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
  ReadCharacters read;
  std::size_t chars = 0;
  do {
    const TextView text = texts.NextView();
    chars += text.size();
    CheckRead(text, read);
  } while (!texts.AtEnd() && chars < kCharsPerInput);
  return 0;
}
