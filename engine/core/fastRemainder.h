// Remainders by a divisor that stays the same for many uses (a hash table's
// bucket count), by two multiplications instead of a division; exact for
// every 32-bit value and every divisor from 1 up.
#pragma once

#include "platform/types.h"

// The multiplier that goes with divisor.
inline U64 remainderMultiplier(U32 divisor)
{
   return ~U64(0) / divisor + 1;
}

// value modulo divisor, given the divisor's multiplier.
inline U32 fastRemainder(U32 value, U64 multiplier, U32 divisor)
{
   const U64 fraction = multiplier * value;
   return U32((unsigned __int128)fraction * divisor >> 64);
}
