// The quick number texts against the C library's own "%d": every length
// boundary (powers of ten and of two, either side), both signs, both ends.
#include "platform/numberText.h"

#include <gtest/gtest.h>

#include "platform/platformString.h"

#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Compares the number formatters with printf-style output at the values where digit count, sign or
// rounding changes. boundaryValues supplies the integers, which are checked against snprintf; the
// floats are built in their own test and checked against formatString with "%f". Both tests fill
// the output buffer with 'x' first, so a missing terminator shows up as a wrong text, and both
// compare the returned length with strlen.
std::vector<long long> boundaryValues()
{
   std::vector<long long> values{0, INT_MAX, INT_MIN, INT_MIN + 1};
   for (long long power = 1; power <= 1000000000LL; power *= 10)
      values.insert(values.end(), {power - 1, power, power + 1});
   for (int bit = 0; bit < 31; ++bit)
      values.insert(values.end(), {(1LL << bit) - 1, 1LL << bit, (1LL << bit) + 1});
   // The count is taken before the loop, because the loop appends to the same vector.
   const size_t positives = values.size();
   for (size_t i = 0; i < positives; ++i)
      values.push_back(-values[i]);
   return values;
}

TEST(NumberText, IntTextMatchesPrintfAtEveryLengthBoundary)
{
   for (long long wide : boundaryValues())
   {
      // Negating INT_MIN gives 2147483648, which long long holds but int does not, so that value
      // is dropped here.
      if (wide < INT_MIN || wide > INT_MAX)
         continue;
      const int value = int(wide);
      char expected[16];
      std::snprintf(expected, sizeof(expected), "%d", value);
      // The longest text, "-2147483648", needs 11 characters and the terminator.
      char buffer[16];
      std::memset(buffer, 'x', sizeof(buffer));
      const U32 length = formatIntText(value, buffer);
      EXPECT_STREQ(expected, buffer) << value;
      EXPECT_EQ(std::strlen(expected), length) << value;
   }
}

TEST(NumberText, FixedTextMatchesPrintf)
{
   std::vector<float> values{0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.0000005f, -0.0000005f, 0.0000015f, 0.0000025f,
                             -0.0000001f, 25.0f, 0.02f, 19.999998f, 123456.789f, 3999999999.0f, 4.0e9f, -4.5e9f,
                             3.4028235e38f, -3.4028235e38f, 1.0e-30f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
   // Every power-of-two step and a spread of values between them, where the
   // sixth decimal rounds up, down and on ties.
   for (int exponent = -24; exponent <= 32; ++exponent)
      for (float step : {1.0f, 1.0000001f, 1.2345678f, 1.5f, 1.9999999f})
      {
         values.push_back(std::ldexp(step, exponent));
         values.push_back(-std::ldexp(step, exponent));
      }
   // Steps of 12.5 millionths from -0.0123 to about 0.0127 put the seventh decimal near 5 at every
   // other value, close to where the sixth decimal changes its rounding.
   for (int i = 0; i < 2000; ++i)
      values.push_back(float(i) * 0.0000125f - 0.0123f);

   for (float value : values)
   {
      char expected[FixedTextSize];
      // Widening a float to double is exact, so the expected text describes the same value that
      // formatFixedText gets.
      formatString(expected, sizeof(expected), "%f", double(value));
      char buffer[FixedTextSize];
      std::memset(buffer, 'x', sizeof(buffer));
      const U32 length = formatFixedText(value, buffer);
      EXPECT_STREQ(expected, buffer) << value;
      EXPECT_EQ(std::strlen(expected), length) << value;
   }
}
} // namespace
