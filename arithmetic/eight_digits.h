#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace longcalc {

// The value of the eight characters at `p` read as decimal digits, most significant first, or -1
// when any of them is not a decimal digit. The characters must all be readable.
inline std::int32_t EightDigitsPortable(const char32_t* p) {
  // The digits' values are independent of each other: only the final sums combine them.
  std::uint32_t d[8];
  bool all_digits = true;
  for (int k = 0; k < 8; ++k) {
    d[k] = std::uint32_t(p[k] - U'0');
    all_digits &= d[k] <= 9;
  }
  if (!all_digits) return -1;
  const std::uint32_t high = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
  const std::uint32_t low = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
  return std::int32_t(high * 10'000 + low);
}

// EightDigitsPortable, with SSE2 where the processor has it.
inline std::int32_t EightDigits(const char32_t* p) {
#if defined(__SSE2__)
  // Four characters per register. A character is a digit exactly when, less '0', it is 0..9 as a
  // signed 32-bit lane too, whatever its value. Then neighbours fold together: 8 digits to 4
  // pairs to 2 groups of four.
  const __m128i zero = _mm_set1_epi32('0');
  const __m128i a = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i b = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)), zero);
  const __m128i nine = _mm_set1_epi32(9);
  const __m128i none = _mm_setzero_si128();
  const __m128i outside =
      _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(a, nine), _mm_cmpgt_epi32(none, a)),
                   _mm_or_si128(_mm_cmpgt_epi32(b, nine), _mm_cmpgt_epi32(none, b)));
  if (_mm_movemask_epi8(outside) != 0) return -1;
  const __m128i digits = _mm_packs_epi32(a, b);  // eight 16-bit digits
  const __m128i pairs = _mm_madd_epi16(digits, _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10));
  const __m128i pairs16 = _mm_packs_epi32(pairs, pairs);  // each below 100
  const __m128i quads = _mm_madd_epi16(pairs16, _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
  const auto high = std::uint32_t(_mm_cvtsi128_si32(quads));
  const auto low = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(quads, 4)));
  return std::int32_t(high * 10'000 + low);
#else
  return EightDigitsPortable(p);
#endif
}

}  // namespace longcalc
