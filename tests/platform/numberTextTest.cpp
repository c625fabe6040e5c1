// The quick number texts against the C library's own "%d": every length
// boundary (powers of ten and of two, either side), both signs, both ends.
#include "platform/numberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
std::vector<long long> boundaryValues()
{
   std::vector<long long> values{0, INT_MAX, INT_MIN, INT_MIN + 1};
   for (long long power = 1; power <= 1000000000LL; power *= 10)
      values.insert(values.end(), {power - 1, power, power + 1});
   for (int bit = 0; bit < 31; ++bit)
      values.insert(values.end(), {(1LL << bit) - 1, 1LL << bit, (1LL << bit) + 1});
   const size_t positives = values.size();
   for (size_t i = 0; i < positives; ++i)
      values.push_back(-values[i]);
   return values;
}

TEST(NumberText, IntTextMatchesPrintfAtEveryLengthBoundary)
{
   for (long long wide : boundaryValues())
   {
      if (wide < INT_MIN || wide > INT_MAX)
         continue;
      const int value = int(wide);
      char expected[16];
      std::snprintf(expected, sizeof(expected), "%d", value);
      char buffer[16];
      std::memset(buffer, 'x', sizeof(buffer));
      const U32 length = formatIntText(value, buffer);
      EXPECT_STREQ(expected, buffer) << value;
      EXPECT_EQ(std::strlen(expected), length) << value;
   }
}
} // namespace
