// Quaternions and axis-angles: the matrix round trip through every branch,
// agreement with the Euler kernel and with Rodrigues' formula, the Hamilton
// product, and the degenerate cases.
#include "math/axisAngle.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "math/quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Lets the tables use round figures: the squares of (0.1, -0.2, 0.3, 0.9) add up to 0.95, so they
// need scaling before they describe a rotation.
Quat4F unit(F32 x, F32 y, F32 z, F32 w)
{
   Quat4F q(x, y, z, w);
   q.normalizeOrIdentity();
   return q;
}

Matrix4F toMatrix(const Quat4F& q)
{
   Matrix4F m;
   q.toMatrix(m);
   return m;
}

void expectQuatMatrixNear(const Matrix4F& actual, const Matrix4F& expected, F32 tolerance, const char* what)
{
   for (U32 i = 0; i < 16; ++i)
      EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << what << ", element " << i;
}

// The sign of the four-component dot product tells which of the two forms came back. If it is
// negative, the expected values are flipped before they are compared.
void expectSameRotation(const Quat4F& actual, const Quat4F& expected)
{
   // q and -q are the same rotation.
   const F32 sign = (actual.w * expected.w + actual.x * expected.x + actual.y * expected.y +
                     actual.z * expected.z) < 0 ? -1.0f : 1.0f;
   EXPECT_NEAR(actual.x, sign * expected.x, 1e-6f);
   EXPECT_NEAR(actual.y, sign * expected.y, 1e-6f);
   EXPECT_NEAR(actual.z, sign * expected.z, 1e-6f);
   EXPECT_NEAR(actual.w, sign * expected.w, 1e-6f);
}

// Rodrigues' rotation by angle about the unit axis, transposed: the engine's
// matrices turn the other way round from the textbook's column convention.
Matrix4F rodriguesTransposed(const Point3F& a, F32 angle)
{
   const F64 c = std::cos(angle);
   const F64 s = std::sin(angle);
   const F64 t = 1 - c;
   const F64 r[3][3] = {{c + t * a.x * a.x, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
                        {t * a.x * a.y + s * a.z, c + t * a.y * a.y, t * a.y * a.z - s * a.x},
                        {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, c + t * a.z * a.z}};
   Matrix4F m;
   // r is in the textbook's layout, and reading it as r[column][row] transposes it. For a turn
   // about z, r[1][0] = sin lands in m[1] and r[0][1] = -sin in m[4]. The fourth row and column
   // stay as the default matrix has them.
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
         m.m[row * 4 + column] = F32(r[column][row]);
   return m;
}

} // namespace

TEST(Quat, MatrixRoundTripThroughEveryBranch)
{
   const struct
   {
      const char* branch;
      Quat4F q;
      // Index of the diagonal element that must be the greatest: 0, 1 and 2 stand for m[0], m[5]
      // and m[10].
      S32 largestDiagonal; // -1: positive trace
   } cases[] = {
      {"positive trace", unit(0.1f, -0.2f, 0.3f, 0.9f), -1},
      {"x largest", unit(0.9f, 0.2f, -0.1f, 0.3f), 0},
      {"y largest", unit(0.2f, -0.9f, 0.1f, 0.3f), 1},
      {"z largest", unit(-0.1f, 0.2f, 0.9f, -0.3f), 2},
      {"half turn about z", Quat4F(0, 0, 1, 0), 2},
   };
   for (const auto& c : cases)
   {
      const Matrix4F m = toMatrix(c.q);
      // For a unit quaternion this sum is 4w² - 1, so it is positive only when |w| is above 0.5.
      // The first case has w² of about 0.85 and a trace of about 2.4; the half turn has w = 0 and
      // a trace of -1.
      const F32 trace = m.m[0] + m.m[5] + m.m[10];
      if (c.largestDiagonal < 0)
         EXPECT_GT(trace, 0) << c.branch;
      else
      {
         EXPECT_LE(trace, 0) << c.branch;
         for (S32 other = 0; other < 3; ++other)
            EXPECT_GE(m.m[5 * c.largestDiagonal], m.m[5 * other]) << c.branch;
      }
      Quat4F back;
      back.setFromMatrix(m);
      SCOPED_TRACE(c.branch);
      expectSameRotation(back, c.q);
   }
}

TEST(Quat, AxisAngleMatchesRodriguesAndTheEulerKernel)
{
   // The axes must have unit length, as Rodrigues' formula assumes: 0.48² + 0.6² + 0.64² = 1.
   const struct
   {
      Point3F axis;
      F32 angle;
   } cases[] = {{Point3F(0, 0, 1), 1.2f},       {Point3F(1, 0, 0), -0.7f},  {Point3F(0, 1, 0), 2.9f},
                {Point3F(0.48f, 0.6f, 0.64f), 0.9f}, {Point3F(-0.6f, 0, 0.8f), 3.1f}};
   for (const auto& c : cases)
   {
      const AxisAngleF rotation(c.axis, c.angle);
      Matrix4F viaAxisAngle;
      rotation.toMatrix(viaAxisAngle);
      Quat4F q;
      q.setFromAxisAngle(rotation);
      // No tolerance here: both routes have to give the same matrix exactly.
      EXPECT_EQ(toMatrix(q), viaAxisAngle);
      expectQuatMatrixNear(viaAxisAngle, rodriguesTransposed(c.axis, c.angle), 2e-6f, "Rodrigues");

      AxisAngleF back;
      back.setFromMatrix(viaAxisAngle);
      // A turn by -angle about the axis equals one by angle about the opposite axis, and the
      // matrix can't tell them apart. The angle comes back positive, so -0.7 about x returns as
      // 0.7 about -x.
      const F32 sign = c.angle < 0 ? -1.0f : 1.0f;
      EXPECT_NEAR(back.angle, sign * c.angle, 1e-5f);
      EXPECT_NEAR(back.axis.x, sign * c.axis.x, 1e-4f);
      EXPECT_NEAR(back.axis.y, sign * c.axis.y, 1e-4f);
      EXPECT_NEAR(back.axis.z, sign * c.axis.z, 1e-4f);
   }

   // A turn about a single axis agrees with the Euler kernel.
   Matrix4F euler;
   eulerToMatrix(Point3F(0, 0, 1.2f), euler);
   Matrix4F aboutZ;
   AxisAngleF(Point3F(0, 0, 1), 1.2f).toMatrix(aboutZ);
   expectQuatMatrixNear(aboutZ, euler, 1e-6f, "about z");
   eulerToMatrix(Point3F(-0.7f, 0, 0), euler);
   Matrix4F aboutX;
   AxisAngleF(Point3F(1, 0, 0), -0.7f).toMatrix(aboutX);
   expectQuatMatrixNear(aboutX, euler, 1e-6f, "about x");
}

TEST(Quat, EulerQuaternionIsTheInverseOfTheEulerMatrix)
{
   // The Euler quaternion halves the negated angles: it turns back what the
   // Euler matrix turns.
   const Point3F cases[] = {Point3F(0.3f, -0.7f, 1.1f), Point3F(0, 0, 0.5f), Point3F(2.0f, 0.1f, -1.4f)};
   for (const Point3F& angles : cases)
   {
      Quat4F q;
      q.setFromEuler(angles);
      EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
      Matrix4F euler;
      eulerToMatrix(angles, euler);
      // Transposing a pure rotation inverts it, which gives the matrix the quaternion should
      // match.
      matrixTranspose(euler);
      expectQuatMatrixNear(toMatrix(q), euler, 2e-6f, "Euler");
   }
}

TEST(Quat, HamiltonProduct)
{
   Quat4F i(1, 0, 0, 0);
   // The receiver is the left factor and is overwritten with the product. Components are in x, y,
   // z, w order, so this is i * j = k; the swapped order below gives -k.
   i.multiplyBy(Quat4F(0, 1, 0, 0));
   EXPECT_EQ(i, Quat4F(0, 0, 1, 0));
   Quat4F j(0, 1, 0, 0);
   j.multiplyBy(Quat4F(1, 0, 0, 0));
   EXPECT_EQ(j, Quat4F(0, 0, -1, 0));
   Quat4F k(0, 0, 1, 0);
   k.multiplyBy(Quat4F(0, 0, 1, 0));
   EXPECT_EQ(k, Quat4F(0, 0, 0, -1));

   // In the engine's convention the matrix of a x b is matrix(b) x matrix(a).
   const Quat4F a = unit(0.1f, -0.2f, 0.3f, 0.9f);
   const Quat4F b = unit(-0.5f, 0.4f, 0.1f, 0.6f);
   Quat4F ab = a;
   ab.multiplyBy(b);
   Matrix4F expected;
   // Calls the portable kernel directly, so the expected matrix doesn't depend on which kernels
   // are installed.
   PortableMath::matrixMultiply(toMatrix(b), toMatrix(a), expected);
   expectQuatMatrixNear(toMatrix(ab), expected, 1e-6f, "product");
}

TEST(Quat, DegenerateCases)
{
   AxisAngleF still;
   // Without a turn the quaternion names no axis, so a fixed one, x, is expected.
   still.setFromQuat(Quat4F(0, 0, 0, 1));
   EXPECT_EQ(still.axis, Point3F(1, 0, 0));
   EXPECT_EQ(still.angle, 0.0f);

   // w just past 1 (a rounding error) is still no rotation, not NaN.
   still.setFromQuat(Quat4F(0, 0, 0, 1.0000001f));
   // The arc cosine of a value above 1 is NaN, so w has to be caught before it gets there.
   EXPECT_EQ(still.axis, Point3F(1, 0, 0));
   EXPECT_EQ(still.angle, 0.0f);

   EXPECT_EQ(toMatrix(Quat4F(0, 0, 0, 1)), Matrix4F());
   // The comparison is exact, so even an off-diagonal term of 2 * 1e-10 would fail it. So small a
   // vector part must count as no rotation.
   EXPECT_EQ(toMatrix(Quat4F(1e-10f, 0, 0, 1)), Matrix4F());

   Quat4F zero(0, 0, 0, 0);
   // A zero quaternion has no length to divide by and becomes the identity instead.
   zero.normalizeOrIdentity();
   EXPECT_EQ(zero, Quat4F(0, 0, 0, 1));
   Quat4F scaled(0, 0, 3, 4);
   scaled.normalizeOrIdentity();
   EXPECT_EQ(scaled, Quat4F(0, 0, 0.6f, 0.8f));
}
