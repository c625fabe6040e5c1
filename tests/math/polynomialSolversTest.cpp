// Polynomial solvers: the documented edge cases, and polynomials built from
// known roots, checked for count, order, closeness and the zeroed spare slots.
#include "math/polynomialSolvers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Coefficients, highest power first, of the product of (x - root).
std::vector<F64> fromRoots(const std::vector<F64>& roots, F64 leading)
{
   // Starts from the constant polynomial and multiplies in one factor per pass. Roots 1 and 2 with
   // leading 1 go from {1} to {1, -1} to {1, -3, 2}.
   std::vector<F64> coefficients = {leading};
   for (F64 root : roots)
   {
      std::vector<F64> next(coefficients.size() + 1, 0.0);
      for (size_t i = 0; i < coefficients.size(); ++i)
      {
         next[i] += coefficients[i];
         next[i + 1] -= coefficients[i] * root;
      }
      coefficients = next;
   }
   return coefficients;
}

// Picks the solver by the number of coefficients. Anything but 3 or 4 is taken for a quartic and
// read up to c[4], so callers must pass 3, 4 or 5. The solvers see the coefficients rounded to
// F32.
U32 solve(const std::vector<F64>& c, F32* roots)
{
   switch (c.size())
   {
   case 3: return quadraticSolver(F32(c[0]), F32(c[1]), F32(c[2]), roots);
   case 4: return cubicSolver(F32(c[0]), F32(c[1]), F32(c[2]), F32(c[3]), roots);
   default: return quarticSolver(F32(c[0]), F32(c[1]), F32(c[2]), F32(c[3]), F32(c[4]), roots);
   }
}

struct Case
{
   std::vector<F64> coefficients;
   std::vector<F64> roots; // the real roots, increasing, each once
   // Absolute, and unused when there are no roots, which is why those cases can give 0.
   F64 tolerance;
};

void check(const Case& c)
{
   F32 roots[4];
   // 99 is no root of any case, so a slot the solver never wrote stays recognisable.
   for (F32& root : roots)
      root = 99;
   const U32 slots = U32(c.coefficients.size() - 1);
   const U32 count = solve(c.coefficients, roots);
   // A wrong count ends this check at once, as the loops below rely on it. The caller still goes
   // on to its next case.
   ASSERT_EQ(count, c.roots.size());
   for (U32 i = 0; i < count; ++i)
   {
      EXPECT_NEAR(roots[i], c.roots[i], c.tolerance) << "root " << i;
      if (i > 0)
      {
         EXPECT_LE(roots[i - 1], roots[i]);
      }
   }
   for (U32 i = count; i < slots; ++i)
      EXPECT_EQ(roots[i], 0.0f) << "spare slot " << i;
   // For degrees 2 and 3 the slot after the last must still hold 99. A quartic fills the whole
   // array, so there the last slot is only compared with itself.
   EXPECT_EQ(roots[slots < 4 ? slots : 3], slots < 4 ? 99.0f : roots[3]) << "wrote past its slots";
}

} // namespace

TEST(PolynomialSolvers, DocumentedCases)
{
   // A leading zero lowers the degree: {0, 2, -4} is 2x = 4, with the root 2. A repeated root is
   // reported once, as for {1, 2, 1}.
   const Case cases[] = {
      {{1, -3, 2}, {1, 2}, 1e-6},
      {{1, 2, 1}, {-1}, 1e-6},
      {{1, 0, 1}, {}, 0},
      {{0, 0, 5}, {}, 0},
      {{0, 2, -4}, {2}, 1e-6},
      {{1, -6, 11, -6}, {1, 2, 3}, 1e-4},
      {{1, 0, 0, 0}, {0}, 1e-6},
      {{1, 0, -5, 0, 4}, {-2, -1, 1, 2}, 1e-3},
      {{1, 0, 0, 0, 1}, {}, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "degree " << c.coefficients.size() - 1 << ", a = "
                                      << c.coefficients[0] << ", b = " << c.coefficients[1]);
      check(c);
   }
}

TEST(PolynomialSolvers, PolynomialsWithKnownRoots)
{
   const struct
   {
      std::vector<F64> roots;
      F64 leading;
      std::vector<F64> quadraticFactor; // an extra factor without real roots, or empty
      F64 tolerance;
   } cases[] = {
      {{-3, 0.5}, 2, {}, 1e-5},
      {{-4, -1, 2.5}, 1, {}, 1e-3},
      {{-2.5, 0.25, 7}, -3, {}, 1e-3},
      {{1.5}, 1, {1, 2, 5}, 1e-4},
      {{-3, -1, 0.5, 4}, 1, {}, 1e-3},
      {{-1.5, 2}, 2, {1, 0, 1}, 1e-3},
      {{0.5, 1, 1.5, 2}, 4, {}, 1e-2},
      {{-2, 3}, 1, {1, -2, 10}, 1e-3},
      {{-3, -2, 4, 5}, 1, {}, 1e-3},
      {{1, 2, 3, 4}, 1, {}, 1e-3},
      {{-5, -4, 1, 6}, 0.5, {}, 1e-3},
      {{-7, -1, 2, 2.5}, 1, {}, 1e-2},
      {{-5.25, -4.25, -3.75, -2.75}, 1, {}, 1e-2},
      {{-6.25, -4, -3, -0.75}, 1, {}, 1e-2},
   };
   for (const auto& c : cases)
   {
      std::vector<F64> coefficients = fromRoots(c.roots, c.leading);
      if (!c.quadraticFactor.empty())
      {
         // Multiplying by a quadratic adds two coefficients. {1, -1.5} times {1, 2, 5} gives {1,
         // 0.5, 2, -7.5}.
         std::vector<F64> product(coefficients.size() + 2, 0.0);
         for (size_t i = 0; i < coefficients.size(); ++i)
            for (size_t j = 0; j < 3; ++j)
               product[i + j] += coefficients[i] * c.quadraticFactor[j];
         coefficients = product;
      }
      SCOPED_TRACE(testing::Message() << "degree " << coefficients.size() - 1 << ", first root " << c.roots[0]);
      check({coefficients, c.roots, c.tolerance});
   }
}

TEST(PolynomialSolvers, CubeRootAndNearZero)
{
   // The sign is kept, where std::pow with a negative base and a fractional exponent would give
   // NaN.
   EXPECT_NEAR(cubeRootF32(-27), -3.0f, 1e-5f);
   EXPECT_NEAR(cubeRootF32(8), 2.0f, 1e-5f);
   EXPECT_EQ(cubeRootF32(0), 0.0f);
   EXPECT_TRUE(isNearZeroF32(9e-9f));
   EXPECT_TRUE(isNearZeroF32(-9e-9f));
   // The bound itself no longer counts as near zero.
   EXPECT_FALSE(isNearZeroF32(1e-8f));
   EXPECT_FALSE(isNearZeroF32(-1e-8f));
}
