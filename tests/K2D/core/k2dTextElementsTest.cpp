// The 2-D argument helpers and the point-list console type: elements are runs
// between blanks, tabs and newlines, views point into the caller's text, and
// a point list reads pairs until one is incomplete.
#include "K2D/core/k2dPointList.h"
#include "K2D/core/k2dTextElements.h"
#include "console/consoleTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The comma does not separate, so "a,b c" is two elements, and a run of several blanks parts
// elements just as a single one does: "1  2" counts 2.
TEST(K2DTextElements, CountsRunsBetweenBlanksTabsAndNewlines)
{
   const struct
   {
      const char* text;
      U32 count;
   } cases[] = {{"", 0}, {"   ", 0}, {"1", 1}, {"1 2", 2}, {"1  2", 2}, {" 1\t2\n3 ", 3}, {"a,b c", 2}};
   for (const auto& c : cases)
      EXPECT_EQ(c.count, countTextElements(c.text)) << '"' << c.text << '"';
}

TEST(K2DTextElements, ElementsAreViewsIntoTheText)
{
   const char* text = "  10\t-2.5  abc";
   const k2dTextElement second = getTextElement(text, 1);
   // Two blanks, "10" and the tab fill offsets 0 to 4, so element 1 starts at offset 5 and its
   // four characters are "-2.5". Comparing addresses would catch a helper that copied the text.
   EXPECT_EQ(text + 5, second.text);
   EXPECT_EQ(4u, second.length);
   EXPECT_FLOAT_EQ(-2.5f, second.toFloat());
   EXPECT_EQ("abc", std::string(getTextElement(text, 2).text, getTextElement(text, 2).length));
   // A missing element is empty and reads as 0; two views stay valid side by side.
   const k2dTextElement missing = getTextElement(text, 3);
   EXPECT_TRUE(missing.isEmpty());
   EXPECT_EQ(0, missing.toInt());
   EXPECT_EQ(10, getTextElement(text, 0).toInt());
   EXPECT_FLOAT_EQ(-2.5f, second.toFloat());
}

TEST(K2DTextElements, PointsAndRectanglesNeedAllTheirElements)
{
   // The index counts elements from 0, so index 2 of "1 2 3 4" reads 3 and 4. With "1 2 3" only
   // one element is left, and the result is (0, 0) rather than (3, 0).
   EXPECT_EQ(Point2F(3, 4), elementsToPoint2F("1 2 3 4", 2));
   EXPECT_EQ(Point2F(0, 0), elementsToPoint2F("1 2 3", 2));
   const Point3F point = elementsToPoint3F("9 1 2 3", 1);
   EXPECT_EQ(1.0f, point.x);
   EXPECT_EQ(3.0f, point.z);
   EXPECT_EQ(0.0f, elementsToPoint3F("1 2", 0).x);
   const RectI rect = elementsToRectI("5 1 2 3 4", 1);
   EXPECT_EQ(Point2I(1, 2), rect.point);
   EXPECT_EQ(Point2I(3, 4), rect.extent);
   // Fewer than index + 4 elements gives all zeros, not a partly read rectangle.
   const RectI shortRect = elementsToRectI("1 2 3 4", 1);
   EXPECT_EQ(Point2I(0, 0), shortRect.point);
   EXPECT_EQ(Point2I(0, 0), shortRect.extent);
}

TEST(K2DPointList, ReadsCompletePairsAndFormatsWithThreeDecimals)
{
   const struct
   {
      const char* text;
      const char* formatted;
   } cases[] = {
      {"1 2 3 4", "1.000 2.000 3.000 4.000"},
      {"1 2 3", "1.000 2.000"},
      {"1 0 0 1 -1", "1.000 0.000 0.000 1.000"},
      {"", ""},
      {"x 1", ""},
   };
   for (const auto& c : cases)
   {
      k2dPointList points;
      // The list holds (7, 7) before each assignment, so the cases that expect an empty text pass
      // only if assigning replaces the old points instead of adding to them.
      points.pushBack(Point2F(7, 7));
      const char* argv[] = {c.text};
      Con::setTypedValue(TypePoint2FVector, &points, 0, 1, argv, nullptr, 0);
      EXPECT_STREQ(c.formatted, Con::getTypedValue(TypePoint2FVector, &points, 0, nullptr, 0)) << c.text;
   }
}

TEST(K2DPointList, TakesOnePointPerPairOfArgumentsAndNeverCutsItsText)
{
   k2dPointList points;
   // Arguments 0 and 1 make the first point, 2 and 3 the second; the fifth has no partner and is
   // dropped.
   const char* argv[] = {"1", "2", "3", "4", "5"};
   Con::setTypedValue(TypePoint2FVector, &points, 0, 5, argv, nullptr, 0);
   ASSERT_EQ(2u, points.count());
   EXPECT_EQ(Point2F(3, 4), points[1]);

   points.clear();
   // One point formats as "-1000000.000" (12 characters), a blank and 1e30 with three decimals (35
   // characters), so 400 points need about 19,600 characters.
   for (U32 i = 0; i < 400; ++i)
      points.pushBack(Point2F(-1000000.0f, 1e30f));
   const std::string text = Con::getTypedValue(TypePoint2FVector, &points, 0, nullptr, 0);
   k2dPointList again;
   readPointList(again, text.c_str());
   ASSERT_EQ(400u, again.count());
   // Exact equality is fair here: both coordinates are whole numbers, so three decimals lose
   // nothing on the way out and back.
   EXPECT_EQ(points[399], again[399]);
}

TEST(K2DTextElements, FixedFloatsMatchTheCLibrary)
{
   // Ties at the sixth decimal, signed zeros, tiny and huge values, and a
   // sweep through every exponent of random bit patterns.
   std::vector<F32> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-7f, -1e-7f, 4.0000005f, 0.0000005f, 0.0000015f,
                              -0.0000025f, 123456.789f, 16777216.0f, 9.0e12f, -9.3e12f, 1e20f, 3.4e38f, 1e-45f,
                              std::numeric_limits<F32>::infinity(), -std::numeric_limits<F32>::infinity()};
   // The 32-bit overflow in the loop is intended: it makes a repeatable sequence, so a failure
   // comes back with the same bits on the next run.
   U32 bits = 12345;
   for (S32 i = 0; i < 200000; ++i)
   {
      bits = bits * 1664525u + 1013904223u;
      F32 value;
      std::memcpy(&value, &bits, sizeof(value));
      if (!std::isnan(value))
         values.push_back(value);
   }
   for (F32 value : values)
   {
      // The longest finite value has a sign, 39 digits, the point and six decimals, 47 characters
      // in all, so 64 bytes hold every expected text.
      char expected[64];
      std::snprintf(expected, sizeof(expected), "%f", F64(value));
      char actual[64];
      const U32 length = formatFloatFixed(actual, sizeof(actual), value);
      U32 valueBits;
      std::memcpy(&valueBits, &value, sizeof(valueBits));
      ASSERT_STREQ(expected, actual) << "bits " << std::hex << valueBits;
      ASSERT_EQ(std::strlen(expected), length);
   }
}
