// The logic behind the script math functions: seven-number transforms and
// their matrices, Euler angles as axis-angles, rotation bases, fixed-decimal
// text and the clock seed.
#include "math/mathScalar.h"
#include "math/mathKernels.h"
#include "math/scriptMath.h"

#include <gtest/gtest.h>

#include <string>
#include <time.h>

namespace
{

// Copies the text into a string, so the result outlives the local buffer.
std::string text(const TransformF& transform)
{
   char buffer[256];
   formatTransform(transform, buffer, sizeof(buffer));
   return buffer;
}

} // namespace

TEST(ScriptMath, TransformTexts)
{
   TransformF created;
   created.position = Point3F(1, 2, 3);
   // The angle is held and printed in radians, with six significant digits: 180 degrees reads
   // 3.14159.
   created.rotation = AxisAngleF(Point3F(0, 0, 1), degreesToRadians(180));
   EXPECT_EQ(text(created), "1 2 3 0 0 1 3.14159");

   EXPECT_EQ(text(parseTransform("1 2 3 0 1 0 0.5")), "1 2 3 0 1 0 0.5");
   // Numbers missing from the text read as 0, which includes the axis. A rotation made from zero
   // Euler angles gets the x axis instead, as the next check shows.
   EXPECT_EQ(text(parseTransform("4 5")), "4 5 0 0 0 0 0");
   TransformF fromEuler;
   fromEuler.rotation = eulerToAxisAngle(Point3F());
   EXPECT_EQ(text(fromEuler), "0 0 0 1 0 0 0");
}

TEST(ScriptMath, ProductOfTransformsComposesThem)
{
   const TransformF a = parseTransform("1 0 0 0 0 1 1.5707964");
   const TransformF b = parseTransform("0 2 0 0.6 0 0.8 0.7");
   Matrix4F ma, mb, product;
   transformToMatrix(a, ma);
   transformToMatrix(b, mb);
   // The product applies b first and then a, the order in which the loop below builds its expected
   // points.
   matrixMultiply(ma, mb, product);

   Matrix4F rebuilt;
   // Goes from matrix to seven numbers and back, so anything lost in the transform form shows up
   // as a moved point.
   transformToMatrix(matrixToTransform(product), rebuilt);
   const Point3F points[] = {Point3F(0, 0, 0), Point3F(1, 2, 3), Point3F(-4, 0.5f, 2)};
   for (const Point3F& p : points)
   {
      Point3F viaB, expected, actual;
      mb.transformPoint(p, viaB);
      ma.transformPoint(viaB, expected);
      rebuilt.transformPoint(p, actual);
      EXPECT_NEAR(actual.x, expected.x, 1e-5f);
      EXPECT_NEAR(actual.y, expected.y, 1e-5f);
      EXPECT_NEAR(actual.z, expected.z, 1e-5f);
   }
   const TransformF back = matrixToTransform(product);
   EXPECT_NEAR(back.rotation.axis.length(), 1.0f, 1e-6f);
}

TEST(ScriptMath, EulerAnglesAsAxisAngle)
{
   const AxisAngleF still = eulerToAxisAngle(Point3F());
   EXPECT_EQ(still.axis, Point3F(1, 0, 0));
   EXPECT_EQ(still.angle, 0.0f);

   // A turn about z alone comes back about z (negated, as the Euler quaternion
   // turns back what the Euler matrix turns).
   const AxisAngleF aboutZ = eulerToAxisAngle(Point3F(0, 0, 0.5f));
   // The angle stays positive and the axis carries the sign: 0.5 about -z.
   EXPECT_NEAR(aboutZ.angle, 0.5f, 1e-6f);
   EXPECT_NEAR(aboutZ.axis.z, -1.0f, 1e-6f);
}

TEST(ScriptMath, OrthoBasisIsTheRotationsColumns)
{
   Point3F columns[3];
   // The first column is where (1, 0, 0) goes: a quarter turn about z takes it to (0, -1, 0).
   orthoBasisColumns(AxisAngleF(Point3F(0, 0, 1), kPiF32 / 2), columns);
   const Point3F expected[3] = {Point3F(0, -1, 0), Point3F(1, 0, 0), Point3F(0, 0, 1)};
   for (U32 i = 0; i < 3; ++i)
   {
      EXPECT_NEAR(columns[i].x, expected[i].x, 1e-6f) << i;
      EXPECT_NEAR(columns[i].y, expected[i].y, 1e-6f) << i;
      EXPECT_NEAR(columns[i].z, expected[i].z, 1e-6f) << i;
   }
}

TEST(ScriptMath, FloatLength)
{
   const struct
   {
      F32 value;
      // A count outside 0 to 9 gives nine decimals, as the rows with 12 and -1 show. 3.141590118
      // is what the F32 nearest to 3.14159 really holds.
      S32 decimals;
      const char* text;
   } cases[] = {{3.14159f, 2, "3.14"}, {3.14159f, 0, "3"},           {3.14159f, 12, "3.141590118"},
                {3.14159f, -1, "3.141590118"}, {-2.5f, 9, "-2.500000000"}, {0.125f, 1, "0.1"}};
   for (const auto& c : cases)
   {
      char buffer[64];
      formatFloatLength(c.value, c.decimals, buffer, sizeof(buffer));
      EXPECT_STREQ(buffer, c.text) << c.value << " " << c.decimals;
   }
}

TEST(ScriptMath, ClockSeedIsTheMonotonicMilliseconds)
{
   // The clock is read on both sides of the call, so the seed must lie between the two readings
   // however long the call takes.
   timespec before, after;
   clock_gettime(CLOCK_MONOTONIC, &before);
   const U32 seed = U32(clockRandomSeed());
   clock_gettime(CLOCK_MONOTONIC, &after);
   const U32 low = U32(U64(before.tv_sec) * 1000u + U64(before.tv_nsec) / 1000000u);
   const U32 high = U32(U64(after.tv_sec) * 1000u + U64(after.tv_nsec) / 1000000u);
   // Differences in U32 stay right when the millisecond count wraps: with low = 0xffffffff, seed =
   // 0 and high = 1 this compares 1 with 2.
   EXPECT_LE(seed - low, high - low);
}
