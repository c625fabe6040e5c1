// Bit and table-size helpers: powers of two, integer logarithms, and the
// prime bucket counts that growing hash tables step through.
#pragma once

#include "platform/types.h"

// The smallest power of two not below value; 0 gives 0x80000000, and so does
// any value above it (no larger power fits 32 bits).
U32 nextPowerOfTwo(U32 value);

// The index of the highest set bit; -1 for 0.
S32 floorLog2(U32 value);

// The first table prime strictly greater than minimum; 4294967291 when none is.
U32 nextTablePrime(U32 minimum);
