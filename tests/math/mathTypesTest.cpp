// Member operations of the math value types: 2-D rotations and products,
// rectangles at their inclusive and exclusive edges, normalising, colours.
#include "math/box3.h"
#include "math/color.h"
#include "math/matrix2.h"
#include "math/matrix4.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "math/rect.h"

#include <gtest/gtest.h>

#include <cstring>

// Each test builds small values from literals, runs one member operation at a time and compares
// the outcome with figures worked out by hand. Exact comparison is used where the floats come out
// exactly, a tolerance where sines, cosines or divisions round. One test swaps the global function
// pointers point2FNormalize and point2FNormalizeTo for replacements that count their calls. It has
// to put the old pointers back, because whatever runs later in the process calls through the same
// pointers.
TEST(MathTypes, Matrix2Rotation)
{
   // The constructor takes degrees, and m0 to m3 hold cos, -sin, sin, cos row by row, so 90 gives
   // 0, -1, 1, 0.
   const Matrix2F quarter(90);
   EXPECT_NEAR(quarter.m0, 0.0f, 1e-7f);
   EXPECT_NEAR(quarter.m1, -1.0f, 1e-7f);
   EXPECT_NEAR(quarter.m2, 1.0f, 1e-7f);
   EXPECT_NEAR(quarter.m3, 0.0f, 1e-7f);

   // Both turn counter-clockwise.
   Point2F turned(1, 0);
   turned.rotateByDegrees(90);
   EXPECT_NEAR(turned.x, 0.0f, 1e-7f);
   EXPECT_NEAR(turned.y, 1.0f, 1e-7f);
   Point2F transformed;
   // The result goes to the first argument. Transforming (1, 0) picks out the matrix's first
   // column, (m0, m2) = (0, 1).
   Point2F(1, 0).transformBy(transformed, quarter);
   EXPECT_NEAR(transformed.x, 0.0f, 1e-7f);
   EXPECT_NEAR(transformed.y, 1.0f, 1e-7f);

   // A rotation times its own transpose is the identity.
   const Matrix2F some(33);
   Matrix2F product;
   some.multiplyTransposed(product, some);
   EXPECT_NEAR(product.m0, 1.0f, 1e-6f);
   EXPECT_NEAR(product.m1, 0.0f, 1e-6f);
   EXPECT_NEAR(product.m2, 0.0f, 1e-6f);
   EXPECT_NEAR(product.m3, 1.0f, 1e-6f);

   Matrix2F scaled;
   // The point's x scales the first column and its y the second: 1 and 3 become 10 and 30, 2 and 4
   // become -2 and -4.
   Matrix2F(1, 2, 3, 4).scaleColumns(scaled, Point2F(10, -1));
   EXPECT_EQ(scaled, Matrix2F(10, -2, 30, -4));
   EXPECT_TRUE(scaled != Matrix2F::identity());
   scaled.setIdentity();
   EXPECT_FALSE(scaled != Matrix2F::identity());
}

TEST(MathTypes, RectIEdges)
{
   // The rectangle covers x 10 to 14 and y 20 to 22. The far edges, 10 + 5 = 15 and 20 + 3 = 23,
   // are already outside.
   const RectI rect(10, 20, 5, 3);
   const struct
   {
      Point2I p;
      bool inside;
   } points[] = {{{10, 20}, true}, {{14, 22}, true}, {{15, 20}, false}, {{10, 23}, false}, {{9, 21}, false},
                 {{12, 19}, false}};
   for (const auto& c : points)
      EXPECT_EQ(rect.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

   const struct
   {
      RectI other;
      bool overlaps;
      // What the rectangle holds afterwards. Without an overlap it must be unchanged, so those
      // rows expect rect itself.
      RectI result;
   } cases[] = {
      {RectI(14, 22, 10, 10), true, RectI(14, 22, 1, 1)},    // last pixels touch
      {RectI(15, 20, 4, 3), false, rect},                     // starts just past the right edge
      {RectI(0, 0, 11, 21), true, RectI(10, 20, 1, 1)},
      {RectI(11, 0, 2, 100), true, RectI(11, 20, 2, 3)},
      {RectI(10, 23, 5, 3), false, rect},
      {RectI(12, 21, 0, 1), false, rect},                     // no extent
   };
   for (const auto& c : cases)
   {
      RectI r = rect;
      EXPECT_EQ(r.intersectWith(c.other), c.overlaps) << c.other.point.x << "," << c.other.point.y;
      EXPECT_EQ(r, c.result) << c.other.point.x << "," << c.other.point.y;
   }

   // Corners at the end of the range don't wrap.
   const RectI far(0x7ffffff0, 0, 0x7fffffff, 1);
   // The right edge, 0x7ffffff0 + 0x7fffffff, doesn't fit in 32 signed bits. Wrapped, it would be
   // negative and this point would count as outside.
   EXPECT_TRUE(far.containsPoint(Point2I(0x7fffffff, 0)));
}

TEST(MathTypes, RectF)
{
   RectF r(0, 0, 4, 2);
   // x 0 to 4 meets 1 to 11 and y 0 to 2 meets -1 to 1, which leaves (1, 0) with extent (3, 1).
   EXPECT_TRUE(r.intersectWith(RectF(1, -1, 10, 2)));
   EXPECT_EQ(r.point, Point2F(1, 0));
   EXPECT_EQ(r.extent, Point2F(3, 1));
   // r now ends at x = 4, just where the other one starts, and a shared edge is no overlap. Unlike
   // RectI, the failed call leaves r empty.
   EXPECT_FALSE(r.intersectWith(RectF(4, 0, 1, 1)));
   EXPECT_FALSE(r.isNonEmpty());

   RectF shrunk(0, 0, 10, 6);
   // The margins come off both sides: the width is 10 - 2 * 1 = 8, the height 6 - 2 * 2 = 2.
   shrunk.shrinkBy(1, 2);
   EXPECT_EQ(shrunk.point, Point2F(1, 2));
   EXPECT_EQ(shrunk.extent, Point2F(8, 2));
}

TEST(MathTypes, PointOperations)
{
   Point2F p(3, 4);
   // The return value is the length before normalising, here 5 for (3, 4). The next call therefore
   // returns about 1 although it stretches the point to 10.
   EXPECT_EQ(p.normalizeToUnitIfNonZero(), 5.0f);
   EXPECT_NEAR(p.x, 0.6f, 1e-7f);
   EXPECT_NEAR(p.y, 0.8f, 1e-7f);
   EXPECT_NEAR(p.normalizeIfNonZero(10), 1.0f, 1e-6f);
   EXPECT_NEAR(p.length(), 10.0f, 1e-5f);
   Point2F zero;
   EXPECT_EQ(zero.normalizeToUnitIfNonZero(), 0.0f);
   EXPECT_EQ(zero, Point2F::zero());

   Point2F mid;
   Point2F(1, 1).lerpTo(Point2F(3, -1), 0.25f, mid);
   EXPECT_EQ(mid, Point2F(1.5f, 0.5f));
   EXPECT_TRUE(Point2F(1, 1).isNearlyEqual(Point2F(1.00005f, 0.99995f)));
   EXPECT_FALSE(Point2F(1, 1).isNearlyEqual(Point2F(1.0002f, 1)));
   Point2F a(1, 2), b(3, 4);
   a.swapWith(b);
   EXPECT_EQ(a, Point2F(3, 4));
   EXPECT_EQ(b, Point2F(1, 2));
   b.setZero();
   EXPECT_EQ(b, Point2F());

   // The limit applies to each component and includes 0.01. This point's length is about 0.014, so
   // a test on the length could not accept it and still refuse 0.011 below.
   EXPECT_TRUE(Point3F(0.01f, -0.01f, 0).isNearZero());
   EXPECT_FALSE(Point3F(0, 0.011f, 0).isNearZero());
   EXPECT_EQ(Point3F(2, 3, 6).length(), 7.0f);

   Point3F center;
   Box3F(Point3F(-1, 2, 4), Point3F(3, 2, 10)).getCenter(center);
   EXPECT_EQ(center, Point3F(1, 2, 7));

   Point3F lerped;
   point3FLerp(Point3F(0, 10, -2), Point3F(4, 0, 2), 0.25f, lerped);
   EXPECT_EQ(lerped, Point3F(1, 7.5f, -1));
}

namespace
{
// Compares bytes rather than values, so 0 and -0 differ here although == calls them equal.
bool sameBits(const Point2F& a, const Point2F& b)
{
   return std::memcmp(&a.x, &b.x, sizeof(F32)) == 0 && std::memcmp(&a.y, &b.y, sizeof(F32)) == 0;
}

U32 gReplacedNormaliseCalls = 0;
// Writes a point that no normalising could give, so (7, 7) in a result proves that the call came
// through here.
void replacedNormalize(Point2F& point)
{
   ++gReplacedNormaliseCalls;
   point = Point2F(7, 7);
}
void replacedNormalizeTo(Point2F& point, F32 length)
{
   ++gReplacedNormaliseCalls;
   point = Point2F(length, -length);
}
} // namespace

// With the portable kernels installed the point's own normalising gives what
// those kernels give, to the bit; with others installed it goes through them.
TEST(MathTypes, PointNormalisingFollowsTheInstalledKernels)
{
   // The tiny and huge samples have squares near the ends of the F32 range: 1e19 squared is 1e38,
   // and -1e-20 squared is about 1e-40, below the smallest normal float.
   const Point2F samples[] = {{3, 4}, {0.1f, 0.2f}, {-1e-20f, 3e-21f}, {1e19f, -7e18f}, {1, 0},
                              {0.3f, -0.7f}, {1.0e-19f, 1.0e-19f}, {123.456f, 0.001f}};
   for (const Point2F& sample : samples)
   {
      Point2F unit = sample;
      Point2F expectedUnit = sample;
      PortableMath::point2FNormalize(expectedUnit);
      EXPECT_EQ(unit.normalizeToUnitIfNonZero(), sample.length());
      EXPECT_TRUE(sameBits(unit, expectedUnit)) << sample.x << ", " << sample.y;

      Point2F scaled = sample;
      Point2F expectedScaled = sample;
      PortableMath::point2FNormalizeTo(expectedScaled, 2.5f);
      EXPECT_EQ(scaled.normalizeIfNonZero(2.5f), sample.length());
      EXPECT_TRUE(sameBits(scaled, expectedScaled)) << sample.x << ", " << sample.y;
   }

   const auto keptNormalize = point2FNormalize;
   const auto keptNormalizeTo = point2FNormalizeTo;
   point2FNormalize = replacedNormalize;
   point2FNormalizeTo = replacedNormalizeTo;
   gReplacedNormaliseCalls = 0;
   Point2F unit(3, 4);
   // The replacement returns nothing and overwrites the point, so the 5 checked below has to be
   // measured by the member itself before it calls the kernel.
   const F32 unitBefore = unit.normalizeToUnitIfNonZero();
   Point2F scaled(3, 4);
   const F32 scaledBefore = scaled.normalizeIfNonZero(2);
   Point2F zero;
   // A zero point must not reach the kernel, or it would become (7, 7) and the count would be 3.
   zero.normalizeToUnitIfNonZero();
   point2FNormalize = keptNormalize;
   point2FNormalizeTo = keptNormalizeTo;
   EXPECT_EQ(unitBefore, 5.0f);
   EXPECT_EQ(unit, Point2F(7, 7));
   EXPECT_EQ(scaledBefore, 5.0f);
   EXPECT_EQ(scaled, Point2F(2, -2));
   EXPECT_EQ(zero, Point2F());
   EXPECT_EQ(gReplacedNormaliseCalls, 2u);
}

TEST(MathTypes, Matrix4Transforms)
{
   Matrix4F m;
   eulerToMatrix(Point3F(0, 0, kPiF32 / 2), m);
   m.setPosition(Point3F(10, 20, 30));
   Point3F v(1, 0, 0);
   // Source and destination are the same object, so the function may not write a component it
   // still has to read. The result, (0, -1, 0), turns the opposite way from Point2F's rotation.
   m.rotateVector(v, v);
   EXPECT_NEAR(v.x, 0.0f, 1e-7f);
   EXPECT_NEAR(v.y, -1.0f, 1e-7f);
   EXPECT_EQ(v.z, 0.0f);
   Point3F p(1, 0, 0);
   // The rotated (0, -1, 0) plus the position (10, 20, 30) gives (10, 19, 30).
   m.transformPoint(p, p);
   EXPECT_NEAR(p.x, 10.0f, 1e-6f);
   EXPECT_NEAR(p.y, 19.0f, 1e-6f);
   EXPECT_EQ(p.z, 30.0f);
}

TEST(MathTypes, Colours)
{
   EXPECT_EQ(ColorI(1, 2, 3).alpha, 255);
   EXPECT_EQ(ColorF(0.1f, 0.2f, 0.3f).alpha, 1.0f);
   EXPECT_TRUE(ColorI(1, 2, 3, 4).equals(ColorI(1, 2, 3, 4)));
   EXPECT_FALSE(ColorI(1, 2, 3, 4).equals(ColorI(1, 2, 3, 5)));

   // Channels are clamped and then rounded: 0.5 * 255 = 127.5 becomes 128, -0.5 becomes 0 and 2
   // becomes 255.
   EXPECT_EQ(ColorI(ColorF(1, 0.5f, -0.5f, 2)), ColorI(255, 128, 0, 255));
   const ColorF back(ColorI(255, 0, 51, 255));
   EXPECT_EQ(back.red, 1.0f);
   EXPECT_EQ(back.green, 0.0f);
   EXPECT_NEAR(back.blue, 0.2f, 1e-7f);

   ColorF wild(1.5f, -0.5f, 0.5f, 7);
   wild.clamp();
   EXPECT_EQ(wild, ColorF(1, 0, 0.5f, 1));
}
