// CRC-32 of known texts, table primes and the bit helpers.
#include "core/bitHelpers.h"
#include "core/crc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// updateCrc32 hands back the raw register, so the test inverts the result itself before comparing.
// The empty text shows the start value: nothing is read, and ~crc32Start must be 0.
TEST(Crc32, KnownTexts)
{
   const struct
   {
      const char* text;
      U32 crc;
   } cases[] = {{"123456789", 0xCBF43926u},
                {"", 0x00000000u},
                {"a", 0xE8B7BE43u},
                {"The quick brown fox jumps over the lazy dog", 0x414FA339u}};
   for (const auto& c : cases)
      EXPECT_EQ(~updateCrc32(c.text, std::strlen(c.text), crc32Start), c.crc) << c.text;
}

TEST(Crc32, RunsInPiecesEqualOneRunAndNothingIsInvertedInside)
{
   const char* text = "123456789";
   const U32 whole = updateCrc32(text, 9, crc32Start);
   // The first call covers "1234" and its result is the start of the second, which covers "56789".
   EXPECT_EQ(updateCrc32(text + 4, 5, updateCrc32(text, 4, crc32Start)), whole);
   EXPECT_EQ(whole, ~0xCBF43926u);
   // A length of zero hands the register back unchanged.
   EXPECT_EQ(updateCrc32(text, 0, 0x12345678u), 0x12345678u);
}

// The answer is greater than the minimum, so 53 gives 97, until the table runs out. From its last
// prime, 4294967291, upwards that prime is the answer.
TEST(TablePrimes, NextPrimeIsStrictlyGreater)
{
   const struct
   {
      U32 minimum;
      U32 prime;
   } cases[] = {{0, 53}, {52, 53}, {53, 97}, {1000, 1543}, {3221225473u, 4294967291u},
                {4294967291u, 4294967291u}, {4294967295u, 4294967291u}};
   for (const auto& c : cases)
      EXPECT_EQ(nextTablePrime(c.minimum), c.prime) << c.minimum;
}

// Powers round up and logarithms round down: 5 gives 8 and 2. Zero gives the top bit and -1, and
// values above 0x80000000 stay at 0x80000000, since the next power does not fit in 32 bits.
TEST(BitHelpers, PowersOfTwoAndLogarithms)
{
   const struct
   {
      U32 value;
      U32 power;
      S32 log;
   } cases[] = {{0, 0x80000000u, -1}, {1, 1, 0},      {2, 2, 1},         {3, 4, 1},
                {4, 4, 2},            {5, 8, 2},       {1000, 1024, 9},   {0x40000001u, 0x80000000u, 30},
                {0x80000000u, 0x80000000u, 31},         {0xFFFFFFFFu, 0x80000000u, 31}};
   for (const auto& c : cases)
   {
      EXPECT_EQ(nextPowerOfTwo(c.value), c.power) << c.value;
      EXPECT_EQ(floorLog2(c.value), c.log) << c.value;
   }
}
} // namespace
