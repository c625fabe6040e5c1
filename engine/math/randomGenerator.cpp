// Unit floats from integer draws, and the default-seed chain.
#include "math/randomGenerator.h"

F32 MRandomGenerator::nextUnitFloat()
{
   // Exact in double; one rounding to float. The states closest to 2^31 round
   // up to 1.0, which a [0, 1) draw must never give.
   const F32 unit = F32(F64(U32(nextInt())) * (1.0 / 2147483648.0));
   return unit < 1.0f ? unit : kLargestUnitFloat;
}

U32 defaultSeedAfter(U32 source)
{
   return ((source * 22695477u + 1u) >> 16) & 0x7fffu;
}
