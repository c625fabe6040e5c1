// Moving short byte runs inline: every length around the inline sizes, with
// the source before, on and after the destination.
#include "core/byteMove.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ByteMove, MatchesMemmoveForEveryLengthAndOverlap)
{
   for (size_t count = 0; count <= 40; ++count)
   {
      for (int shift = -9; shift <= 9; ++shift)
      {
         char expected[96];
         char actual[96];
         for (size_t i = 0; i < sizeof(expected); ++i)
            expected[i] = actual[i] = char('a' + i % 26 + (i / 26) * 7);
         const size_t to = 30;
         const size_t from = size_t(int(to) + shift);
         std::memmove(expected + to, expected + from, count);
         moveBytes(actual + to, actual + from, count);
         EXPECT_EQ(std::string(expected, sizeof(expected)), std::string(actual, sizeof(actual)))
            << "count " << count << " shift " << shift;
      }
   }
}
