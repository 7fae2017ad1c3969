#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace longcalc::portable {

class UInt128;
constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low);

// 128-bit integers for compilers that have none, with the operations the arithmetic uses and
// the compiler's meaning: arithmetic wraps modulo 2^128, division truncates toward zero, and a
// conversion to a narrower integer keeps the low bits.
class UInt128 {
  struct QuotientAndRemainder;

 public:
  constexpr UInt128() = default;
  // As the compiler converts: a negative value is taken modulo 2^128.
  template <std::integral T>
  constexpr UInt128(T value)
      : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(static_cast<std::uint64_t>(value)) {}

  template <std::integral T>
  explicit constexpr operator T() const {
    return static_cast<T>(low_);
  }

  friend constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low);

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return MakeUInt128(a.high_ + b.high_ + (low < a.low_), low);
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return MakeUInt128(a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_);
  }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
    const UInt128 low = Multiply64(a.low_, b.low_);
    return MakeUInt128(low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_);
  }
  friend constexpr UInt128 operator/(UInt128 a, UInt128 b);
  friend constexpr UInt128 operator%(UInt128 a, UInt128 b);
  constexpr UInt128& operator+=(UInt128 b) { return *this = *this + b; }
  constexpr UInt128& operator-=(UInt128 b) { return *this = *this - b; }
  constexpr UInt128& operator/=(UInt128 b) { return *this = *this / b; }
  constexpr UInt128& operator%=(UInt128 b) { return *this = *this % b; }

  // The high half first: compared as the pair (high, low).
  friend constexpr auto operator<=>(const UInt128&, const UInt128&) = default;

 private:
  // a × b in full.
  static constexpr UInt128 Multiply64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFF'FFFF, a1 = a >> 32, b0 = b & 0xFFFF'FFFF, b1 = b >> 32;
    const std::uint64_t low = a0 * b0, middle1 = a1 * b0, middle2 = a0 * b1, high = a1 * b1;
    // Each term is below 2^64: the middle products' halves and the carries out of the low word.
    const std::uint64_t carry =
        ((low >> 32) + (middle1 & 0xFFFF'FFFF) + (middle2 & 0xFFFF'FFFF)) >> 32;
    return MakeUInt128(high + (middle1 >> 32) + (middle2 >> 32) + carry, a * b);
  }

  static constexpr QuotientAndRemainder Divide(UInt128 dividend, UInt128 divisor);

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
  UInt128 value;
  value.high_ = high;
  value.low_ = low;
  return value;
}

struct UInt128::QuotientAndRemainder {
  UInt128 quotient;
  UInt128 remainder;
};

// Long division, one bit of the dividend per step, from the highest.
constexpr UInt128::QuotientAndRemainder UInt128::Divide(UInt128 dividend, UInt128 divisor) {
  QuotientAndRemainder result;
  UInt128& q = result.quotient;
  UInt128& r = result.remainder;
  // Invariant: q × divisor + r is the dividend's bits taken so far, and r < divisor.
  for (int bit = 127; bit >= 0; --bit) {
    const bool r_overflows = r.high_ >> 63;  // then 2r + 1 exceeds any divisor
    const std::uint64_t next =
        (bit >= 64 ? dividend.high_ >> (bit - 64) : dividend.low_ >> bit) & 1;
    r = MakeUInt128(r.high_ << 1 | r.low_ >> 63, r.low_ << 1 | next);
    q = MakeUInt128(q.high_ << 1 | q.low_ >> 63, q.low_ << 1);
    if (r_overflows || r >= divisor) {
      r -= divisor;
      q.low_ |= 1;
    }
  }
  return result;
}

constexpr UInt128 operator/(UInt128 a, UInt128 b) { return UInt128::Divide(a, b).quotient; }
constexpr UInt128 operator%(UInt128 a, UInt128 b) { return UInt128::Divide(a, b).remainder; }

// Two's complement in a UInt128.
class Int128 {
 public:
  constexpr Int128() = default;
  template <std::integral T>
  constexpr Int128(T value) : bits_(value) {}
  explicit constexpr Int128(UInt128 bits) : bits_(bits) {}

  explicit constexpr operator UInt128() const { return bits_; }
  template <std::integral T>
  explicit constexpr operator T() const {
    return static_cast<T>(bits_);
  }

  friend constexpr Int128 operator-(Int128 a) { return Int128(UInt128(0) - a.bits_); }
  friend constexpr Int128 operator+(Int128 a, Int128 b) { return Int128(a.bits_ + b.bits_); }
  friend constexpr Int128 operator-(Int128 a, Int128 b) { return Int128(a.bits_ - b.bits_); }
  friend constexpr Int128 operator*(Int128 a, Int128 b) { return Int128(a.bits_ * b.bits_); }
  // Truncating: the quotient's sign is the product of the signs, the remainder's the dividend's.
  friend constexpr Int128 operator/(Int128 a, Int128 b) {
    const Int128 q(Magnitude(a) / Magnitude(b));
    return (a < 0) != (b < 0) ? -q : q;
  }
  friend constexpr Int128 operator%(Int128 a, Int128 b) {
    const Int128 r(Magnitude(a) % Magnitude(b));
    return a < 0 ? -r : r;
  }
  constexpr Int128& operator+=(Int128 b) { return *this = *this + b; }
  constexpr Int128& operator-=(Int128 b) { return *this = *this - b; }
  constexpr Int128& operator%=(Int128 b) { return *this = *this % b; }

  friend constexpr bool operator==(const Int128&, const Int128&) = default;
  // Adding 2^127 turns the signed order into the unsigned one.
  friend constexpr std::strong_ordering operator<=>(Int128 a, Int128 b) {
    const UInt128 offset = MakeUInt128(std::uint64_t{1} << 63, 0);
    return a.bits_ + offset <=> b.bits_ + offset;
  }

 private:
  static constexpr UInt128 Magnitude(Int128 v) { return v < 0 ? UInt128(0) - v.bits_ : v.bits_; }

  UInt128 bits_;
};

}  // namespace longcalc::portable
