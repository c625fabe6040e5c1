// Quadratic formula, Cardano's and the trigonometric cubic, and Ferrari's
// quartic through its resolvent cubic, all in float arithmetic.
#include "math/polynomialSolvers.h"

#include "math/mathScalar.h"

U32 (*quadraticSolver)(F32, F32, F32, F32*) = solveQuadratic;
U32 (*cubicSolver)(F32, F32, F32, F32, F32*) = solveCubic;
U32 (*quarticSolver)(F32, F32, F32, F32, F32, F32*) = solveQuartic;

namespace
{
   void sortRoots(F32* roots, U32 count)
   {
      for (U32 i = 1; i < count; ++i)
         for (U32 j = i; j > 0 && roots[j] < roots[j - 1]; --j)
         {
            const F32 kept = roots[j];
            roots[j] = roots[j - 1];
            roots[j - 1] = kept;
         }
   }

   // Undoes the substitution that removed the second-highest power.
   U32 shiftAndSort(F32* roots, U32 count, F32 offset)
   {
      for (U32 i = 0; i < count; ++i)
         roots[i] -= offset;
      sortRoots(roots, count);
      return count;
   }

   void clearRoots(F32* roots, U32 slots)
   {
      for (U32 i = 0; i < slots; ++i)
         roots[i] = 0;
   }

   constexpr F32 kPiOverThree = F32(1.0471975511965976);
}

bool isNearZeroF32(F32 x) { return -1e-8f < x && x < 1e-8f; }

F32 cubeRootF32(F32 x)
{
   const F32 magnitude = powFloat(absF32(x), 0.33333334f);
   return x < 0 ? -magnitude : magnitude;
}

U32 solveQuadratic(F32 a, F32 b, F32 c, F32* roots)
{
   clearRoots(roots, 2);
   if (isNearZeroF32(a))
   {
      if (isNearZeroF32(b))
         return 0;
      roots[0] = -c / b;
      return 1;
   }
   const F32 discriminant = b * b - 4 * a * c;
   if (isNearZeroF32(discriminant))
   {
      roots[0] = -b / (2 * a);
      return 1;
   }
   if (!(discriminant > 0))
      return 0;
   const F32 s = sqrtF32(discriminant);
   roots[0] = (s - b) / (2 * a);
   roots[1] = (-b - s) / (2 * a);
   sortRoots(roots, 2);
   return 2;
}

U32 solveCubic(F32 a, F32 b, F32 c, F32 d, F32* roots)
{
   if (isNearZeroF32(a))
   {
      const U32 count = solveQuadratic(b, c, d, roots);
      roots[2] = 0;
      return count;
   }
   clearRoots(roots, 3);

   const F32 A = b / a;
   const F32 B = c / a;
   const F32 C = d / a;
   const F32 offset = A / 3;
   const F32 q = (A * A * A * 0.074074075f - B * offset + C) / 2;
   const F32 p = (B - A * A / 3) / 3;
   const F32 p3 = p * p * p;
   const F32 D = q * q + p3;

   U32 count;
   if (isNearZeroF32(D))
   {
      if (isNearZeroF32(q))
      {
         roots[0] = 0;
         count = 1;
      }
      else
      {
         const F32 u = cubeRootF32(-q);
         roots[0] = 2 * u;
         roots[1] = -u;
         count = 2;
      }
   }
   else if (D < 0)
   {
      // Three real roots. Rounding can carry the cosine a hair past 1, where
      // acos has no value.
      const F32 t = acosF32(clampF32(-q / sqrtF32(-p3), -1, 1)) / 3;
      const F32 u = 2 * sqrtF32(-p);
      roots[0] = u * cosF32(t);
      roots[1] = -u * cosF32(t + kPiOverThree);
      roots[2] = -u * cosF32(t - kPiOverThree);
      count = 3;
   }
   else
   {
      const F32 s = sqrtF32(D);
      roots[0] = cubeRootF32(s - q) - cubeRootF32(q + s);
      count = 1;
   }

   return shiftAndSort(roots, count, offset);
}

U32 solveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots)
{
   if (isNearZeroF32(a))
   {
      const U32 count = solveCubic(b, c, d, e, roots);
      roots[3] = 0;
      return count;
   }
   clearRoots(roots, 4);

   const F32 A = b / a;
   const F32 B = c / a;
   const F32 C = d / a;
   const F32 offset = A / 4;
   const F32 r = -0.01171875f * A * A * A * A + B * A * A / 16 - C * A / 4 + e / a;
   const F32 p = B - 0.375f * A * A;
   const F32 q = C + A * A * A / 8 - B * A / 2;

   U32 count;
   if (isNearZeroF32(r))
   {
      F32 cubic[3];
      count = solveCubic(1, 0, p, q, cubic);
      for (U32 i = 0; i < count; ++i)
         roots[i] = cubic[i];
      roots[count++] = 0;
   }
   else
   {
      // With the resolvent's largest root z, both 2z - p and z^2 - r are
      // never negative, so a negative value there is rounding and counts as 0.
      // (A smaller root can make them 0 exactly, and rounding then lost every
      // root.) The linear terms of the two factors carry the sign of q.
      F32 resolvent[3];
      const U32 resolventCount = solveCubic(1, -p / 2, -r, r * p / 2 - q * q / 8, resolvent);
      const F32 z = resolvent[resolventCount - 1];
      const F32 u = z * z - r;
      const F32 v = 2 * z - p;
      const F32 U = (isNearZeroF32(u) || u < 0) ? 0 : sqrtF32(u);
      const F32 V = (isNearZeroF32(v) || v < 0) ? 0 : (q < 0 ? -sqrtF32(v) : sqrtF32(v));
      count = solveQuadratic(1, V, z - U, roots);
      count += solveQuadratic(1, -V, z + U, roots + count);
   }

   return shiftAndSort(roots, count, offset);
}
