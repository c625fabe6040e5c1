// Scalar helpers: the tolerance tests, clamping, the library forms and the
// saturating conversions to integers.
#include "math/mathScalar.h"
#include "math/processRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MathScalar, ToleranceTests)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const struct
   {
      F32 a, b;
      // zeroA looks at a alone; the other results compare a with b. Only the zero and equal tests
      // allow a tolerance, 0.0001 with the limit itself excluded. The order tests are exact, so 1
      // against 1.00005 is both equal and less, and 1.00005 is not less or equal to 1. A NaN on
      // either side of a comparison makes it false.
      bool zeroA, equal, less, lessOrEqual, greaterOrEqual;
   } cases[] = {
      {1, 1, false, true, false, true, true},
      {0, 0, true, true, false, true, true},
      {1.00005f, 1, false, true, false, false, true},
      {1, 1.00005f, false, true, true, true, false},
      {1, 1.0002f, false, false, true, true, false},
      {-0.00009f, 0, true, true, true, true, false},
      {0.0001f, 0, false, false, false, false, true},
      {nan, 1, false, false, false, false, false},
      {1, nan, false, false, false, false, false},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(isZeroF32(c.a), c.zeroA) << c.a;
      EXPECT_EQ(isEqualF32(c.a, c.b), c.equal) << c.a << " " << c.b;
      EXPECT_EQ(isLessF32(c.a, c.b), c.less) << c.a << " " << c.b;
      EXPECT_EQ(isLessOrEqualF32(c.a, c.b), c.lessOrEqual) << c.a << " " << c.b;
      EXPECT_EQ(isGreaterOrEqualF32(c.a, c.b), c.greaterOrEqual) << c.a << " " << c.b;
   }
}

TEST(MathScalar, MinMaxAndClamp)
{
   // The arguments are value, low, high. With the bounds crossed, 5 is below the low bound 10 and
   // the low bound wins.
   EXPECT_EQ(clampF32(5, 10, 0), 10.0f);
   EXPECT_EQ(clampF32(5, 0, 10), 5.0f);
   EXPECT_EQ(clampF32(-3, 0, 10), 0.0f);
   EXPECT_EQ(clampF32(12, 0, 10), 10.0f);
   EXPECT_EQ(minF32(2, -1), -1.0f);
   EXPECT_EQ(maxF32(2, -1), 2.0f);

   F32 low, high;
   minMaxF32(4, -2, low, high);
   EXPECT_EQ(low, -2.0f);
   EXPECT_EQ(high, 4.0f);
   minMaxF32(-2, 4, low, high);
   EXPECT_EQ(low, -2.0f);
   EXPECT_EQ(high, 4.0f);
}

TEST(MathScalar, LibraryFormsRoundTheDoubleResult)
{
   const F32 inputs[] = {0.1f, 0.7f, 1.3f, 2.9f, -0.4f};
   for (F32 x : inputs)
   {
      // The expected values are computed in double and rounded once to F32, which can differ in
      // the last bit from a single-precision library call.
      EXPECT_EQ(sinF32(x), F32(std::sin(F64(x))));
      EXPECT_EQ(cosF32(x), F32(std::cos(F64(x))));
      // Dividing by 3 keeps the argument inside [-1, 1], at most 2.9 / 3, where acos and asin are
      // defined.
      EXPECT_EQ(acosF32(x / 3), F32(std::acos(F64(x / 3))));
      EXPECT_EQ(asinF32(x / 3), F32(std::asin(F64(x / 3))));
      EXPECT_EQ(tanF32(x), F32(std::tan(F64(x))));
      // Squaring keeps the argument positive for the logarithm and the fractional power, even for
      // -0.4.
      EXPECT_EQ(logF32(x * x), F32(std::log(F64(x * x))));
      EXPECT_EQ(powF32(x * x, 1.5f), F32(std::pow(F64(x * x), 1.5)));
      F32 sine, cosine;
      sinCosF32(x, sine, cosine);
      EXPECT_EQ(sine, sinF32(x));
      EXPECT_EQ(cosine, cosF32(x));
   }
   // The remainder takes the sign of the dividend: -7.5 = -3 * 2 - 1.5.
   EXPECT_EQ(modF32(-7.5f, 2), -1.5f);
   EXPECT_EQ(atan2F32(1, -1), F32(std::atan2(1.0, -1.0)));
   EXPECT_EQ(floorF32(-1.5f), -2.0f);
   EXPECT_EQ(ceilF32(-1.5f), -1.0f);
   EXPECT_EQ(absF32(-0.25f), 0.25f);
   EXPECT_EQ(radiansToDegrees(kPiF32), 180.0f);
   EXPECT_EQ(degreesToRadians(180), kPiF32);
}

TEST(MathScalar, IntegerConversionsSaturate)
{
   const F32 inf = std::numeric_limits<F32>::infinity();
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   constexpr S32 sMax = std::numeric_limits<S32>::max();
   constexpr S32 sMin = std::numeric_limits<S32>::min();
   const struct
   {
      F32 value;
      // Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1. 0.49999997 is the float
      // just below 0.5; adding 0.5 to it in F32 already rounds to 1, so rounding by that sum would
      // give 1 instead of 0. Values beyond S32 stop at the limits and NaN gives 0, where a plain
      // cast would be undefined.
      S32 floor, ceil, round;
   } cases[] = {
      {0.5f, 0, 1, 1},     {0.4f, 0, 1, 0},          {1.2f, 1, 2, 1},   {-0.5f, -1, 0, -1},
      {2, 2, 2, 2},        {-1.5f, -2, -1, -2},      {0.49999997f, 0, 1, 0},
      {3e9f, sMax, sMax, sMax}, {-3e9f, sMin, sMin, sMin}, {inf, sMax, sMax, sMax},
      {-inf, sMin, sMin, sMin}, {nan, 0, 0, 0},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(floorToS32(c.value), c.floor) << c.value;
      EXPECT_EQ(ceilToS32(c.value), c.ceil) << c.value;
      EXPECT_EQ(roundToS32(c.value), c.round) << c.value;
   }
}

TEST(MathScalar, RandomRangeDrawsFromTheGeneralGenerator)
{
   MRandomLCG& general = generalRandom();
   // The general generator is shared, so its state is kept here and put back at the end. The
   // checks between are non-fatal, so a failure still reaches the restore.
   const S32 kept = general.getState();
   general.setSeedValue(42);
   MRandomLCG twin(42);
   for (U32 i = 0; i < 100; ++i)
   {
      const F32 value = randomRangeF32(-2, 6);
      // Each call must take exactly one draw, or the twin falls out of step. The draw is scaled by
      // 6 - (-2) = 8 and moved up from -2, so 0.25 would give 0.
      EXPECT_EQ(value, -2 + twin.nextUnitFloat() * 8);
      EXPECT_GE(value, -2.0f);
      EXPECT_LT(value, 6.0f);
   }
   general.setSeedValue(kept);
}
