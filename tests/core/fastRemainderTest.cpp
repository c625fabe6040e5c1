// Remainders by multiplication: exact for bucket-count divisors, the edges
// of the 32-bit range, and values around multiples of the divisor.
#include "core/fastRemainder.h"

#include <gtest/gtest.h>

TEST(FastRemainder, EqualsTheRemainderOperator)
{
   const U32 divisors[] = {1, 2, 3, 7, 15, 19, 29, 59, 1021, 4093, 65536, 1000003, 0x7FFFFFFFu, 0xFFFFFFFEu,
                           0xFFFFFFFFu};
   for (U32 divisor : divisors)
   {
      const U64 multiplier = remainderMultiplier(divisor);
      U32 values[] = {0, 1, divisor - 1, divisor, divisor + 1, 2 * divisor - 1, 0x80000000u, 0xFFFFFFFEu,
                      0xFFFFFFFFu};
      for (U32 value : values)
         EXPECT_EQ(value % divisor, fastRemainder(value, multiplier, divisor)) << value << " % " << divisor;
      // A spread of values from a simple generator.
      U32 value = 12345;
      for (int i = 0; i < 2000; ++i)
      {
         value = value * 1664525u + 1013904223u;
         ASSERT_EQ(value % divisor, fastRemainder(value, multiplier, divisor)) << value << " % " << divisor;
      }
   }
}
