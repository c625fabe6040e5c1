// Power-of-two arithmetic and the table of bucket-count primes.
#include "core/bitHelpers.h"

namespace
{
// Roughly doubling primes, each far from the powers of two around it.
const U32 tablePrimes[] = {53u,        97u,        193u,       389u,       769u,       1543u,      3079u,
                           6151u,      12289u,     24593u,     49157u,     98317u,     196613u,    393241u,
                           786433u,    1572869u,   3145739u,   6291469u,   12582917u,  25165843u,  50331653u,
                           100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};
} // namespace

S32 floorLog2(U32 value) { return value ? 31 - __builtin_clz(value) : -1; }

U32 nextPowerOfTwo(U32 value)
{
   if (value == 0 || value > 0x80000000u)
      return 0x80000000u;
   const S32 log = floorLog2(value);
   const U32 power = 1u << log;
   return power == value ? value : power << 1;
}

U32 nextTablePrime(U32 minimum)
{
   for (U32 prime : tablePrimes)
      if (prime > minimum)
         return prime;
   return tablePrimes[sizeof(tablePrimes) / sizeof(tablePrimes[0]) - 1];
}
