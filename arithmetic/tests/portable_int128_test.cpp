// The portable 128-bit integers against the compiler's own, operation by operation.
#include "portable_int128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "named_row.h"

#if defined(__SIZEOF_INT128__)

namespace longcalc {
namespace {

// __extension__ keeps GCC and Clang from warning in pedantic mode that ISO C++ has no such type.
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

constexpr NativeUnsigned Make(std::uint64_t high, std::uint64_t low) {
  // Widening has to come before the shift, since shifting a 64-bit value by 64 is undefined.
  return NativeUnsigned{high} << 64 | low;
}

portable::UInt128 ToPortable(NativeUnsigned v) {
  return portable::MakeUInt128(std::uint64_t(v >> 64), std::uint64_t(v));
}

// Both halves, so that a failure shows the value.
std::string Halves(portable::UInt128 v) {
  // The high half is taken by dividing by 2^64, so this helper itself relies on the portable
  // division: a fault there can show up in the checks of sums and products as well. MakeUInt128(3,
  // 5) reads "3:5".
  const portable::UInt128 two_to_64 = portable::MakeUInt128(1, 0);
  return std::to_string(std::uint64_t(v / two_to_64)) + ":" + std::to_string(std::uint64_t(v));
}
std::string Halves(NativeUnsigned v) {
  return std::to_string(std::uint64_t(v >> 64)) + ":" + std::to_string(std::uint64_t(v));
}

struct PairRow : NamedRow {
  NativeUnsigned a;
  NativeUnsigned b;
};

class PortableInt128Test : public testing::TestWithParam<PairRow> {};

// Every operation on the row's two values, unsigned and as signed, gives the compiler's result.
TEST_P(PortableInt128Test, AgreesWithTheCompilersType) {
  const NativeUnsigned a = GetParam().a, b = GetParam().b;
  const portable::UInt128 pa = ToPortable(a), pb = ToPortable(b);
  EXPECT_EQ(Halves(pa + pb), Halves(NativeUnsigned(a + b)));
  EXPECT_EQ(Halves(pa - pb), Halves(NativeUnsigned(a - b)));
  EXPECT_EQ(Halves(pa * pb), Halves(NativeUnsigned(a * b)));
  EXPECT_EQ(pa < pb, a < b);
  EXPECT_EQ(pa == pb, a == b);
  EXPECT_EQ(std::uint64_t(pa), std::uint64_t(a));
  if (b != 0) {
    EXPECT_EQ(Halves(pa / pb), Halves(NativeUnsigned(a / b)));
    EXPECT_EQ(Halves(pa % pb), Halves(NativeUnsigned(a % b)));
  }

  const Native sa = Native(a), sb = Native(b);
  const portable::Int128 ia(pa), ib(pb);
  // The expected bits come from unsigned arithmetic, which wraps modulo 2^128 and matches two's
  // complement. Computing sa + sb instead would be undefined where it overflows, as for the signed
  // minimum plus -1.
  EXPECT_EQ(Halves(portable::UInt128(ia + ib)), Halves(NativeUnsigned(a + b)));
  EXPECT_EQ(Halves(portable::UInt128(ia - ib)), Halves(NativeUnsigned(a - b)));
  EXPECT_EQ(Halves(portable::UInt128(ia * ib)), Halves(NativeUnsigned(a * b)));
  EXPECT_EQ(Halves(portable::UInt128(-ia)), Halves(NativeUnsigned(0) - a));
  EXPECT_EQ(ia < ib, sa < sb);
  EXPECT_EQ(ia > ib, sa > sb);
  EXPECT_EQ(ia == ib, sa == sb);
  EXPECT_EQ(std::int64_t(ia), std::int64_t(sa));
  // The minimum divided by -1 would be 2^127, one more than the signed maximum, so the native
  // division is undefined there and the pair is left out, like a zero divisor.
  const Native min = Native(Make(std::uint64_t{1} << 63, 0));
  if (sb != 0 && !(sa == min && sb == -1)) {
    // Signed division truncates towards zero and the remainder takes the sign of the dividend:
    // -12345 by 100 gives -123 and -45.
    EXPECT_EQ(Halves(portable::UInt128(ia / ib)), Halves(NativeUnsigned(sa / sb)));
    EXPECT_EQ(Halves(portable::UInt128(ia % ib)), Halves(NativeUnsigned(sa % sb)));
  }
}

constexpr NativeUnsigned kAllOnes = ~NativeUnsigned{0};
constexpr NativeUnsigned kSignBit = Make(std::uint64_t{1} << 63, 0);
// Fits in 64 bits only as unsigned, being above INT64_MAX.
constexpr NativeUnsigned kTen19 = 10'000'000'000'000'000'000u;

// A row's name tells which operation it aims at, though it goes through all of them. HighWordsWrap
// multiplies to "68:55": 3 × 11 + 5 × 7 is the high half, 5 × 11 the low one, and 3 × 7 × 2^128
// drops out.
INSTANTIATE_TEST_SUITE_P(
    Rows, PortableInt128Test,
    testing::Values(PairRow{{"Zeros"}, 0, 0}, PairRow{{"ZeroAndOne"}, 0, 1},
                    PairRow{{"LowWordCarries"}, UINT64_MAX, 1},
                    PairRow{{"LowWordBorrows"}, Make(1, 0), 1},
                    PairRow{{"LowWordsMultiplyIntoHigh"}, UINT64_MAX, UINT64_MAX},
                    PairRow{{"HalvesOfLowWords"}, 0xFFFF'FFFF'0000'0000u, 0x0000'0000'FFFF'FFFFu},
                    PairRow{{"MiddleCarries"}, 0xFFFF'FFFF'FFFF'FFFFu, 0xFFFF'FFFF'0000'0001u},
                    PairRow{{"HighWordsWrap"}, Make(3, 5), Make(7, 11)},
                    PairRow{{"ByTen19"}, Make(9, 12345), kTen19}, PairRow{{"ByTen"}, kAllOnes, 10},
                    PairRow{{"LargestByLargest"}, kAllOnes, kAllOnes},
                    PairRow{{"LargestByHighBitDivisor"}, kAllOnes, kSignBit + 1},
                    PairRow{{"SignedMinimumByMinusOne"}, kSignBit, kAllOnes},
                    PairRow{{"SignedMinimumByTen"}, kSignBit, 10},
                    PairRow{{"NegativeByPositive"}, NativeUnsigned(-Native(12345)), 100},
                    PairRow{{"PositiveByNegative"}, 12345, NativeUnsigned(-Native(100))},
                    PairRow{{"NegativeByNegative"},
                            NativeUnsigned(-Native(kTen19) * 7 - 3),
                            NativeUnsigned(-Native(kTen19))},
                    PairRow{{"EqualHighsLowsDiffer"}, Make(5, 1), Make(5, 2)},
                    PairRow{{"SignedMaximumAndMinimum"}, kSignBit - 1, kSignBit}),
    RowName);

TEST(PortableInt128Test, ConvertsIntegersAsTheCompilerDoes) {
  // A negative int must extend its sign through both halves, giving all ones.
  EXPECT_EQ(Halves(portable::UInt128(-1)), Halves(NativeUnsigned(-1)));
  EXPECT_EQ(Halves(portable::UInt128(portable::Int128(INT64_MIN))),
            Halves(NativeUnsigned(Native(INT64_MIN))));
  // An unsigned source must leave the high half 0, although its top bit is set.
  EXPECT_EQ(Halves(portable::UInt128(UINT64_MAX)), Halves(NativeUnsigned(UINT64_MAX)));
  // Narrowing to int keeps the low 32 bits, so the high half and the upper part of the low half
  // vanish.
  EXPECT_EQ(int(portable::MakeUInt128(1, 0xFFFF'FFFF'0000'0007u)), 7);
}

}  // namespace
}  // namespace longcalc

#endif
