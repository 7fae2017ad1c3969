#include "conversion_oracle.h"

#include <gmp.h>

#include <cstdint>
#include <cstring>

namespace longcalc::fuzz {
namespace {

int DigitOf(char32_t c, unsigned base) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (base == 16 && c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (base == 16 && c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}

constexpr UInt128 kMagnitudeOfMin = UInt128{1} << 127;

Int128 Signed(UInt128 magnitude, bool negative) {
  if (!negative) return magnitude >= kMagnitudeOfMin ? kInt128Max : Int128(magnitude);
  if (magnitude >= kMagnitudeOfMin) return kInt128Min;
  return -Int128(magnitude);
}

// The value of the digits text[from..to) of `base` (no leading zero), or 2^128 - 1 when it is
// larger, computed by GMP. The magnitude stops growing once it passes 2^128, since more digits
// only make it larger.
UInt128 LongMagnitude(const char32_t* text, std::size_t from, std::size_t to, unsigned base) {
  mpz_t magnitude;
  mpz_t cap;
  mpz_init(magnitude);
  mpz_init_set_ui(cap, 1);
  mpz_mul_2exp(cap, cap, 128);
  for (std::size_t i = from; i < to; ++i) {
    if (mpz_cmp(magnitude, cap) > 0) break;
    mpz_mul_ui(magnitude, magnitude, base);
    mpz_add_ui(magnitude, magnitude, unsigned(DigitOf(text[i], base)));
  }
  UInt128 result = ~UInt128{0};
  if (mpz_sizeinbase(magnitude, 2) <= 128) {
    result = UInt128{mpz_getlimbn(magnitude, 1)} << 64 | mpz_getlimbn(magnitude, 0);
  }
  mpz_clear(cap);
  mpz_clear(magnitude);
  return result;
}

}  // namespace

Int128 ExpectedReading(const char32_t* text, std::size_t size) {
  static_assert(sizeof(mp_limb_t) == 8, "two limbs make 128 bits");
  std::size_t i = 0;
  while (i < size && text[i] == U' ') ++i;
  bool negative = false;
  if (i < size && (text[i] == U'-' || text[i] == U'+')) negative = text[i++] == U'-';
  unsigned base = 10;
  if (i < size && (text[i] == U'$' || text[i] == U'x' || text[i] == U'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < size && text[i] == U'0' && (text[i + 1] == U'x' || text[i + 1] == U'X')) {
    base = 16;
    i += 2;
  }
  std::size_t end = i;
  while (end < size && DigitOf(text[end], base) >= 0) ++end;
  while (i < end && text[i] == U'0') ++i;
  // Up to 38 decimal digits stay below 10^38 < 2^127, up to 31 hexadecimal ones below 2^124:
  // 128 bits hold them with no need to clamp. Longer numbers, where the range ends, go to GMP.
  const std::size_t short_digits = base == 10 ? 38 : 31;
  if (end - i > short_digits) return Signed(LongMagnitude(text, i, end, base), negative);
  UInt128 magnitude = 0;
  for (; i < end; ++i) magnitude = magnitude * base + unsigned(DigitOf(text[i], base));
  return Signed(magnitude, negative);
}

std::size_t ExpectedDecimal(Int128 value, char* out) {
  const UInt128 magnitude = value < 0 ? UInt128{0} - UInt128(value) : UInt128(value);
  const mp_limb_t limbs[2] = {mp_limb_t(magnitude), mp_limb_t(magnitude >> 64)};
  const mp_size_t used = limbs[1] != 0 ? 2 : limbs[0] != 0 ? 1 : 0;
  // A number reading the limbs in place: no allocation.
  mpz_t number;
  mpz_roinit_n(number, limbs, value < 0 ? -used : used);
  mpz_get_str(out, 10, number);
  return std::strlen(out);
}

}  // namespace longcalc::fuzz
