// Script text forms of the math types: whole texts, one argument per
// component, missing trailing components, refused argument counts, and the
// formatted forms.
#include "consoleOutput.h"

#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "console/library/mathTextForms.h"
#include "support/commaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Runs a formatter on a local buffer, telling it the size, and returns a string that owns its copy
// of the text.
template <typename T>
std::string format(void (*formatter)(const T&, char*, U32), const T& value)
{
   char buffer[256];
   formatter(value, buffer, sizeof(buffer));
   return buffer;
}

// Makes an argument array for a single call. The temporary vector lives until the end of the full
// expression, so data() stays valid during the parse but must not be kept afterwards.
std::vector<const char*> args(std::initializer_list<const char*> texts) { return texts; }

} // namespace

TEST(MathTextForms, WholeTextAndPerComponent)
{
   Point2I p2i;
   EXPECT_TRUE(parsePoint2I(1, args({"3 -4"}).data(), p2i));
   EXPECT_EQ(format(formatPoint2I, p2i), "3 -4");
   EXPECT_TRUE(parsePoint2I(2, args({"7", "8"}).data(), p2i));
   EXPECT_EQ(format(formatPoint2I, p2i), "7 8");

   Point2F p2f;
   EXPECT_TRUE(parsePoint2F(1, args({"1.23456 2"}).data(), p2f));
   EXPECT_EQ(p2f, Point2F(1.23456f, 2));
   // Point2F is written with three decimals, unlike the shorter forms of the other float types
   // below. Only the text is rounded; the parsed value keeps 1.23456.
   EXPECT_EQ(format(formatPoint2F, p2f), "1.235 2.000");
   EXPECT_TRUE(parsePoint2F(2, args({"-0.5", "1e3"}).data(), p2f));
   EXPECT_EQ(format(formatPoint2F, p2f), "-0.500 1000.000");

   Point3F p3f;
   EXPECT_TRUE(parsePoint3F(3, args({"1", "2.5", "-3"}).data(), p3f));
   EXPECT_EQ(format(formatPoint3F, p3f), "1 2.5 -3");

   Point4F p4f;
   EXPECT_TRUE(parsePoint4F(1, args({"1 2 3 4"}).data(), p4f));
   EXPECT_EQ(format(formatPoint4F, p4f), "1 2 3 4");
   EXPECT_TRUE(parsePoint4F(4, args({"5", "6", "7", "0.125"}).data(), p4f));
   EXPECT_EQ(format(formatPoint4F, p4f), "5 6 7 0.125");

   RectI ri;
   EXPECT_TRUE(parseRectI(1, args({"1 2 300 400"}).data(), ri));
   EXPECT_EQ(ri, RectI(1, 2, 300, 400));
   EXPECT_EQ(format(formatRectI, ri), "1 2 300 400");
   EXPECT_TRUE(parseRectI(4, args({"-1", "-2", "3", "4"}).data(), ri));
   EXPECT_EQ(format(formatRectI, ri), "-1 -2 3 4");

   RectF rf;
   EXPECT_TRUE(parseRectF(4, args({"0.5", "1", "2", "3"}).data(), rf));
   EXPECT_EQ(format(formatRectF, rf), "0.5 1 2 3");

   Box3F box;
   // The six numbers are the minimum corner followed by the maximum corner.
   EXPECT_TRUE(parseBox3F(1, args({"-1 -2 -3 4 5 6.5"}).data(), box));
   EXPECT_EQ(format(formatBox3F, box), "-1 -2 -3 4 5 6.5");
}

TEST(MathTextForms, MissingTrailingComponentsKeepTheirValues)
{
   Point3F p3f(1, 2, 3);
   EXPECT_TRUE(parsePoint3F(1, args({"5"}).data(), p3f));
   EXPECT_EQ(p3f, Point3F(5, 2, 3));

   RectI ri(1, 2, 3, 4);
   EXPECT_TRUE(parseRectI(1, args({"9 8"}).data(), ri));
   EXPECT_EQ(ri, RectI(9, 8, 3, 4));

   Box3F box(Point3F(1, 1, 1), Point3F(2, 2, 2));
   // Four numbers fill the minimum corner and the maximum x, so the maximum y and z keep their 2.
   EXPECT_TRUE(parseBox3F(1, args({"0 0 0 5"}).data(), box));
   EXPECT_EQ(format(formatBox3F, box), "0 0 0 5 2 2");

   Point2F p2f(7, 8);
   EXPECT_TRUE(parsePoint2F(1, args({""}).data(), p2f));
   EXPECT_EQ(p2f, Point2F(7, 8));
}

TEST(MathTextForms, RefusedArgumentCountsPrintAndKeepTheValue)
{
   // Each row parses a copy of a value with a refused count; the copy must
   // stay the same to the byte.
   struct Row
   {
      // The only line the parser may print when it refuses a count.
      const char* message;
      std::vector<S32> refusedCounts;
      // Hides the value's type, so parsers for different types fit in one table. The last
      // parameter reports whether the value survived unchanged.
      std::function<bool(S32, const char* const*, bool&)> parse;
   };
   // Wraps a parser with its starting value, held by copy. Each call parses into a new copy, so
   // one refused count cannot affect the next.
   auto row = [](auto parser, auto initial) {
      return [parser, initial](S32 argc, const char* const* argv, bool& unchanged) {
         auto value = initial;
         const bool accepted = parser(argc, argv, value);
         unchanged = std::memcmp(&value, &initial, sizeof(value)) == 0;
         return accepted;
      };
   };
   // A rotation and a position away from the defaults, so a parser that reset the matrix before
   // refusing would be caught.
   Matrix4F turned;
   eulerToMatrix(Point3F(0.2f, 0.4f, 0.6f), turned);
   turned.setPosition(Point3F(1, 2, 3));
   // The counts listed lie between or beyond the accepted ones. Point3F takes 1 or 3 and so
   // refuses 2 and 4, while Box3F refuses even six separate numbers. The matrix position accepts
   // partial counts, so only 5 is listed for it.
   const Row rows[] = {
      {"Point2I must be set as { x, y } or \"x y\"", {0, 3}, row(parsePoint2I, Point2I(1, 2))},
      {"Point2F must be set as { x, y } or \"x y\"", {3}, row(parsePoint2F, Point2F(1, 2))},
      {"Point3F must be set as { x, y, z } or \"x y z\"", {2, 4}, row(parsePoint3F, Point3F(1, 2, 3))},
      {"Point4F must be set as { x, y, z, w } or \"x y z w\"", {3, 5}, row(parsePoint4F, Point4F(1, 2, 3, 4))},
      {"RectI must be set as { x, y, w, h } or \"x y w h\"", {2}, row(parseRectI, RectI(1, 2, 3, 4))},
      {"RectF must be set as { x, y, w, h } or \"x y w h\"", {3}, row(parseRectF, RectF(1, 2, 3, 4))},
      {"Matrix position must be set as { x, y, z, w } or \"x y z w\"", {5}, row(parseMatrixPosition, turned)},
      {"Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"", {2, 3},
       row(parseMatrixRotation, turned)},
      {"Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"", {2, 6},
       row(parseBox3F, Box3F(Point3F(1, 2, 3), Point3F(4, 5, 6)))},
   };
   // Six entries cover the largest count tried. No starting value contains a 9, so a component
   // stored before the refusal would show up in the byte comparison.
   const char* const many[] = {"9", "9", "9", "9", "9", "9"};
   for (const Row& r : rows)
      for (S32 count : r.refusedCounts)
      {
         bool unchanged = false;
         ConsoleOutput output;
         EXPECT_FALSE(r.parse(count, many, unchanged)) << r.message << " with " << count;
         EXPECT_EQ(output.lines(), std::vector<std::string>{r.message}) << count;
         EXPECT_TRUE(unchanged) << r.message << " with " << count;
      }
}

TEST(MathTextForms, MatrixPosition)
{
   Matrix4F m;
   // Stale values that the single-text form has to clear.
   m.m[3] = 5;
   m.m[15] = 2;
   // A single text starts again from the origin with w = 1.
   EXPECT_TRUE(parseMatrixPosition(1, args({"1 2"}).data(), m));
   EXPECT_EQ(format(formatMatrixPosition, m), "1 2 0");
   EXPECT_EQ(m.m[15], 1.0f);
   EXPECT_TRUE(parseMatrixPosition(1, args({"1 2 3 0.5"}).data(), m));
   // The fourth number appears in the text only when w is not 1, so this one has four parts while
   // the texts with w = 1 have three.
   EXPECT_EQ(format(formatMatrixPosition, m), "1 2 3 0.5");
   // Separate arguments set the elements in turn and keep the rest.
   EXPECT_TRUE(parseMatrixPosition(2, args({"7", "8"}).data(), m));
   EXPECT_EQ(format(formatMatrixPosition, m), "7 8 3 0.5");
   EXPECT_TRUE(parseMatrixPosition(4, args({"7", "8", "9", "1"}).data(), m));
   EXPECT_EQ(format(formatMatrixPosition, m), "7 8 9");
   // The rotation block is never touched.
   EXPECT_EQ(m.m[0], 1.0f);
   EXPECT_EQ(m.m[5], 1.0f);
}

TEST(MathTextForms, MatrixRotation)
{
   Matrix4F m;
   m.setPosition(Point3F(4, 5, 6));
   // The text is an axis and an angle in degrees. Only the rotation block may change, so the
   // position set above must still be there afterwards.
   EXPECT_TRUE(parseMatrixRotation(1, args({"0 0 1 90"}).data(), m));
   Matrix4F quarter;
   eulerToMatrix(Point3F(0, 0, kPiF32 / 2), quarter);
   // These are the indices of the 3x3 block; the position and element 15 are checked separately
   // below.
   for (U32 i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u})
      EXPECT_NEAR(m.m[i], quarter.m[i], 1e-6f) << i;
   EXPECT_EQ(m.getPosition(), Point3F(4, 5, 6));
   EXPECT_EQ(m.m[15], 1.0f);

   F32 axisX, axisY, axisZ, angle;
   const std::string text = format(formatMatrixRotation, m);
   // The text is read back as numbers because the components may carry small rounding errors. The
   // check is fatal, since a short read would leave some of the variables unset.
   ASSERT_EQ(std::sscanf(text.c_str(), "%g %g %g %g", &axisX, &axisY, &axisZ, &angle), 4) << text;
   EXPECT_NEAR(axisX, 0.0f, 1e-5f);
   EXPECT_NEAR(axisY, 0.0f, 1e-5f);
   EXPECT_NEAR(axisZ, 1.0f, 1e-5f);
   EXPECT_NEAR(angle, 90.0f, 1e-3f);

   // Four arguments; a negative angle reads back about the opposite axis.
   EXPECT_TRUE(parseMatrixRotation(4, args({"0", "1", "0", "-45"}).data(), m));
   const std::string tilted = format(formatMatrixRotation, m);
   ASSERT_EQ(std::sscanf(tilted.c_str(), "%g %g %g %g", &axisX, &axisY, &axisZ, &angle), 4) << tilted;
   // A turn of -45 degrees about (0, 1, 0) is the same rotation as 45 degrees about (0, -1, 0),
   // and the formatter gives the positive angle.
   EXPECT_NEAR(axisY, -1.0f, 1e-5f);
   EXPECT_NEAR(angle, 45.0f, 1e-3f);

   // No rotation reads back as the axis (1, 0, 0) and 0 degrees.
   EXPECT_EQ(format(formatMatrixRotation, Matrix4F()), "1 0 0 0");
}

TEST(MathTextForms, NumbersIgnoreTheLocale)
{
   ScopedCommaLocale comma;
   // The test means something only under a locale that writes decimals with a comma. There, C
   // library number parsing would stop "1.5" at the point and read 1, and printing would give
   // "1,500".
   if (!comma.active())
      GTEST_SKIP() << "no locale with a decimal comma on this machine";
   Point2F p;
   EXPECT_TRUE(parsePoint2F(1, args({"1.5 -2.25"}).data(), p));
   EXPECT_EQ(p, Point2F(1.5f, -2.25f));
   EXPECT_EQ(format(formatPoint2F, p), "1.500 -2.250");
   Box3F box;
   EXPECT_TRUE(parseBox3F(1, args({"0.5 1 1.5 2 2.5 3"}).data(), box));
   EXPECT_EQ(format(formatBox3F, box), "0.5 1 1.5 2 2.5 3");
}
