// The Park-Miller step in 32-bit arithmetic (Schrage's method avoids overflow).
#include "math/randomLCG.h"

#include "math/processRandom.h"

namespace
{
   // Steps the state to state * 16807 mod 2^31 - 1 without leaving 32 bits. The quotient and
   // remainder are those of the modulus divided by the multiplier: 16807 * 127773 + 2836 =
   // 2147483647.
   constexpr S32 kModulus = 2147483647;
   constexpr S32 kMultiplier = 16807;
   constexpr S32 kQuotient = 127773;
   constexpr S32 kRemainder = 2836;
}

MRandomLCG::MRandomLCG()
{
   setSeedValue(S32(nextDefaultSeed()));
}

MRandomLCG::MRandomLCG(S32 seed)
{
   setSeedValue(seed);
}

void MRandomLCG::setSeedValue(S32 seed)
{
   const S32 kept = S32(U32(seed) & 0x7fffffffu);
   mState = (kept == 0 || kept == kModulus) ? 1 : kept;
}

S32 MRandomLCG::nextInt()
{
   // Up to 127773 the product is at most 2147480811 and fits; above it, the split form is needed.
   if (mState <= kQuotient)
   {
      mState = (mState * kMultiplier) % kModulus;
   }
   else
   {
      S32 next = (mState % kQuotient) * kMultiplier - (mState / kQuotient) * kRemainder;
      if (next <= 0)
         next += kModulus;
      mState = next;
   }
   return mState;
}

S32 MRandomLCG::randomInRange(S32 min, S32 max)
{
   if (min > max)
   {
      const S32 kept = min;
      min = max;
      max = kept;
   }
   // Equal bounds return without a draw, so the state does not advance.
   if (min == max)
      return min;
   // The range needs 33 bits when the bounds span the whole 32-bit range.
   const U64 range = U64(S64(max) - S64(min) + 1);
   return S32(S64(min) + S64(U64(U32(nextInt())) % range));
}
