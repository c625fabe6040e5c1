// The compact form of 32-bit counts in bit streams, bit by bit, and reading
// it back.
#include "core/bitStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The bits from the start of the buffer, in stream order, as '0' and '1'.
std::string bitsOf(const U8* buffer, U32 count)
{
   std::string bits;
   for (U32 i = 0; i < count; ++i)
      bits += ((buffer[i >> 3] >> (i & 7)) & 1) ? '1' : '0';
   return bits;
}

TEST(CompactU32, EachWidthIsChosenByItsFlagsAndReadsBack)
{
   struct Case
   {
      U32 value;
      std::string bits;
      U32 readBack;
   };
   const std::string zeros24(24, '0');
   const Case cases[] = {
      {0, "1", 0},
      {15, "01" "1111", 15},
      {16, "001" "00001000", 16},
      {255, "001" "11111111", 255},
      {256, "0001" "0000000010000000", 256},
      {65536, "00001" "000000000000000010000000", 65536},
      {1u << 24, "00000" + zeros24 + "1000000", 1u << 24},
      {0x7FFFFFFFu, "00000" + std::string(31, '1'), 0x7FFFFFFFu},
      // The top bit doesn't fit in the 31 bits.
      {0x80000001u, "00000" "1" + std::string(30, '0'), 1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.value);
      U8 buffer[16] = {};
      BitStream out(buffer, sizeof(buffer));
      out.writeCompactU32(c.value);
      EXPECT_FALSE(out.hasError());
      EXPECT_EQ(c.bits, bitsOf(buffer, out.getBitPosition()));

      BitStream in(buffer, sizeof(buffer));
      EXPECT_EQ(c.readBack, in.readCompactU32());
      EXPECT_EQ(out.getBitPosition(), in.getBitPosition());
      EXPECT_FALSE(in.hasError());
   }
}

TEST(CompactU32, ReadingPastTheEndIsAnError)
{
   U8 empty[1] = {0};
   BitStream nothing(empty, 0);
   nothing.readCompactU32();
   EXPECT_TRUE(nothing.hasError());

   // Five 0 flags, then 31 value bits of which only 11 are there.
   U8 shortValue[2] = {0x00, 0x00};
   BitStream cut(shortValue, sizeof(shortValue));
   cut.readCompactU32();
   EXPECT_TRUE(cut.hasError());
}
} // namespace
