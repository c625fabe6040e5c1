// The kernel table: matrix kernels checked as properties over a few kinds of
// matrix, the documented values, the integer kernels' limits, the SSE multiply
// against the portable one, and what mathInit installs.
#include "consoleOutput.h"

#include "math/mathKernelInstall.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "platform/mathExtensions.h"
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

// One input for the property tests, with a name that failure messages print so a failing loop pass
// can be told from the others.
struct NamedMatrix
{
   const char* name;
   Matrix4F matrix;
   // True when the 3x3 block is a pure rotation. A translation does not clear it: "general with
   // translation" is true and only "scaled" is false.
   bool rotationOnly;
};

Matrix4F fromEuler(F32 x, F32 y, F32 z)
{
   Matrix4F m;
   eulerToMatrix(Point3F(x, y, z), m);
   return m;
}

// Builds the matrices afresh on each call, from the simplest to the least regular. The scaled one
// starts as a copy of the moved one, so it carries rotation, translation and uneven scale
// together.
std::vector<NamedMatrix> sampleMatrices()
{
   Matrix4F moved = fromEuler(0.3f, -0.7f, 1.1f);
   moved.setPosition(Point3F(4, -2, 7.5f));
   Matrix4F scaled = moved;
   matrixScale(scaled, Point3F(2, 0.5f, 3));
   return {{"identity", Matrix4F(), true},
           {"about x", fromEuler(0.8f, 0, 0), true},
           {"about y", fromEuler(0, -1.3f, 0), true},
           {"about z", fromEuler(0, 0, 2.2f), true},
           {"general with translation", moved, true},
           {"scaled", scaled, false}};
}

// Compares element by element with a non-fatal check, so one wrong matrix reports each wrong
// element instead of stopping at the first.
void expectMatrixNear(const Matrix4F& actual, const Matrix4F& expected, F32 tolerance, const char* what)
{
   for (U32 i = 0; i < 16; ++i)
      EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << what << ", element " << i;
}

// Calls the portable multiply directly rather than through the matrixMultiply pointer, so expected
// values do not depend on which kernel is installed at the time.
Matrix4F product(const Matrix4F& a, const Matrix4F& b)
{
   Matrix4F out;
   PortableMath::matrixMultiply(a, b, out);
   return out;
}

} // namespace

TEST(MathKernels, InverseUndoesEveryMatrix)
{
   for (const NamedMatrix& sample : sampleMatrices())
   {
      // The kernel overwrites its argument, so it works on a copy and the sample stays available
      // for the products below.
      Matrix4F inverse = sample.matrix;
      matrixInverse(inverse);
      // The product is taken in both orders, and each must come out as the identity, which is what
      // a default Matrix4F holds.
      expectMatrixNear(product(inverse, sample.matrix), Matrix4F(), 1e-5f, sample.name);
      expectMatrixNear(product(sample.matrix, inverse), Matrix4F(), 1e-5f, sample.name);
   }
}

TEST(MathKernels, AffineInverseMatchesInverseOnRotations)
{
   for (const NamedMatrix& sample : sampleMatrices())
   {
      // The affine form is compared with the general one only where the 3x3 block is a rotation,
      // so the scaled sample is left out.
      if (!sample.rotationOnly)
         continue;
      Matrix4F general = sample.matrix;
      matrixInverse(general);
      Matrix4F affine = sample.matrix;
      matrixAffineInverse(affine);
      expectMatrixNear(affine, general, 1e-5f, sample.name);
   }
}

TEST(MathKernels, EulerGeneralFormulaComposesTheSingleAxisForms)
{
   // The general form is the turn about y, then about x, then about z.
   const struct
   {
      // Angles in radians. The first three rows turn about three axes; the last two leave one
      // angle at zero, so turns about two axes are compared as well.
      F32 x, y, z;
   } cases[] = {{0.3f, -0.7f, 1.1f}, {2.5f, 0.4f, -3.0f}, {-1.2f, 1.5f, 0.01f}, {0.5f, 0.5f, 0}, {0, 0.9f, -0.6f}};
   for (const auto& c : cases)
   {
      // Each factor has two zero angles, so the expected matrix is built from single-axis turns
      // alone and multiplied left to right as y, x, z.
      const Matrix4F composed = product(product(fromEuler(0, c.y, 0), fromEuler(c.x, 0, 0)), fromEuler(0, 0, c.z));
      expectMatrixNear(fromEuler(c.x, c.y, c.z), composed, 2e-6f, "general form");
   }
   EXPECT_EQ(fromEuler(0, 0, 0), Matrix4F());
}

TEST(MathKernels, EulerQuarterTurnAboutZ)
{
   const Matrix4F m = fromEuler(0, 0, kPiF32 / 2);
   // Fixes the sign convention. With a matrix row times a column vector, the x axis (1, 0, 0) goes
   // to (0, -1, 0) and the y axis goes to (1, 0, 0). A turn of the opposite sense would swap the 1
   // and the -1.
   const F32 rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
         EXPECT_NEAR(m.at(row, column), rows[row][column], 1e-6f) << row << "," << column;
   EXPECT_EQ(m.getPosition(), Point3F());
   EXPECT_EQ(m.m[15], 1.0f);

   Matrix4F placed;
   // The combined kernel must give the same matrix as eulerToMatrix followed by setPosition.
   eulerPosToMatrix(Point3F(0, 0, kPiF32 / 2), Point3F(1, 2, 3), placed);
   Matrix4F expected = m;
   expected.setPosition(Point3F(1, 2, 3));
   EXPECT_EQ(placed, expected);
}

TEST(MathKernels, TransformBoxBoundsTheTransformedCorners)
{
   const Point3F low(-1, 2, -3);
   const Point3F high(4, 2.5f, 6);
   for (const NamedMatrix& sample : sampleMatrices())
   {
      // The limits start far outside the transformed coordinates and the wrong way round, so the
      // first corner replaces both of them.
      Point3F expectedLow(1e30f, 1e30f, 1e30f);
      Point3F expectedHigh(-1e30f, -1e30f, -1e30f);
      for (U32 corner = 0; corner < 8; ++corner)
      {
         // Bits 0, 1 and 2 of the corner number choose high or low for x, y and z. Corner 5 is
         // binary 101, which gives (4, 2, 6).
         Point3F p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
         sample.matrix.transformPoint(p, p);
         expectedLow = Point3F(minF32(expectedLow.x, p.x), minF32(expectedLow.y, p.y), minF32(expectedLow.z, p.z));
         expectedHigh = Point3F(maxF32(expectedHigh.x, p.x), maxF32(expectedHigh.y, p.y), maxF32(expectedHigh.z, p.z));
      }
      // matrixTransformBox replaces the two corners it is given, so each sample needs fresh copies
      // of the original box.
      Point3F boxLow = low;
      Point3F boxHigh = high;
      matrixTransformBox(sample.matrix, boxLow, boxHigh);
      EXPECT_NEAR(boxLow.x, expectedLow.x, 1e-4f) << sample.name;
      EXPECT_NEAR(boxLow.y, expectedLow.y, 1e-4f) << sample.name;
      EXPECT_NEAR(boxLow.z, expectedLow.z, 1e-4f) << sample.name;
      EXPECT_NEAR(boxHigh.x, expectedHigh.x, 1e-4f) << sample.name;
      EXPECT_NEAR(boxHigh.y, expectedHigh.y, 1e-4f) << sample.name;
      EXPECT_NEAR(boxHigh.z, expectedHigh.z, 1e-4f) << sample.name;
   }
}

TEST(MathKernels, TransformedPlaneHoldsTheTransformedPoints)
{
   // The plane x + 2y - 2z = 6 (unit normal, d = -2) and points on it.
   const PlaneF plane(Point3F(1.0f / 3, 2.0f / 3, -2.0f / 3), -2);
   const Point3F onPlane[] = {Point3F(6, 0, 0), Point3F(0, 3, 0), Point3F(2, 1, -1), Point3F(-4, 1, -4)};
   // The second scale is uneven, so the normal cannot simply be scaled like the points: x + 2y -
   // 2z = 6 becomes x/2 + 4y - 2z/3 = 6. The third mirrors x.
   const Point3F scales[] = {Point3F(1, 1, 1), Point3F(2, 0.5f, 3), Point3F(-1, 1, 1)};
   for (const NamedMatrix& sample : sampleMatrices())
      for (const Point3F& scale : scales)
      {
         PlaneF moved;
         matrixTransformPlane(sample.matrix, scale, plane, moved);
         // Without the length check a plane of zeros would pass, because its distance to each
         // point is 0.
         EXPECT_NEAR(moved.normal.length(), 1.0f, 1e-5f) << sample.name;
         for (const Point3F& p : onPlane)
         {
            // The scale is applied to the point first and the matrix second. matrixTransformPlane
            // has to combine its two arguments in that same order for the point to stay on the
            // plane.
            Point3F q(p.x * scale.x, p.y * scale.y, p.z * scale.z);
            sample.matrix.transformPoint(q, q);
            EXPECT_NEAR(moved.distanceTo(q), 0.0f, 1e-4f) << sample.name << " scale " << scale.x;
         }
      }
}

TEST(MathKernels, NormalizeGivesOrthonormalColumns)
{
   Matrix4F skewed = fromEuler(0.3f, -0.7f, 1.1f);
   matrixScale(skewed, Point3F(2, 0.5f, 3));
   // Changing two off-diagonal elements shears the block, so this sample needs its columns turned
   // as well as brought to unit length.
   skewed.m[1] += 0.4f;
   skewed.m[8] -= 0.25f;
   std::vector<NamedMatrix> samples = sampleMatrices();
   samples.push_back({"skewed", skewed, false});
   for (const NamedMatrix& sample : samples)
   {
      Matrix4F m = sample.matrix;
      matrixNormalize(m);
      Point3F columns[3];
      for (U32 i = 0; i < 3; ++i)
         m.getColumn(i, columns[i]);
      for (U32 i = 0; i < 3; ++i)
      {
         EXPECT_NEAR(columns[i].length(), 1.0f, 1e-6f) << sample.name;
         // The index wraps round, which covers the pairs 0-1, 1-2 and 2-0.
         EXPECT_NEAR(dotProduct(columns[i], columns[(i + 1) % 3]), 0.0f, 1e-6f) << sample.name;
      }
      // Right-handed: column 2 = column 0 x column 1.
      Point3F cross;
      crossProduct(columns[0], columns[1], cross);
      // For three perpendicular unit columns this dot product is 1 when they are right-handed and
      // -1 when they are mirrored, so the sign matters here as much as the size.
      EXPECT_NEAR(dotProduct(cross, columns[2]), 1.0f, 1e-6f) << sample.name;
      EXPECT_EQ(m.getPosition(), sample.matrix.getPosition());
   }
}

TEST(MathKernels, TransposeDeterminantScaleAndPoint4)
{
   Matrix4F m;
   // Gives each element a different value, -1, 2, 3, -4, 5 and so on, so a swapped or skipped
   // element cannot go unnoticed.
   for (U32 i = 0; i < 16; ++i)
      m.m[i] = F32(i + 1) * (i % 3 == 0 ? -1.0f : 1.0f);
   Matrix4F t = m;
   matrixTranspose(t);
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         EXPECT_EQ(t.at(row, column), m.at(column, row));

   // The 3x3 block of a scaled rotation has the product of the scales as determinant.
   Matrix4F scaled = fromEuler(0.3f, -0.7f, 1.1f);
   // The scales multiply to 2 * 0.5 * -3 = -3; the negative factor shows that the determinant
   // keeps its sign.
   matrixScale(scaled, Point3F(2, 0.5f, -3));
   EXPECT_NEAR(matrixDeterminant(scaled), -3.0f, 1e-5f);

   const Point4F p(1, -2, 0.5f, 1);
   Point4F out;
   matrixMultiplyPoint4(m, p, out);
   Point4F expected;
   // The pointers let the loop below write the four named members by row number.
   F32* parts[] = {&expected.x, &expected.y, &expected.z, &expected.w};
   for (U32 row = 0; row < 4; ++row)
      *parts[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3) * p.w;
   // Exact comparison is possible because the terms are small multiples of 0.5, which F32 holds
   // without rounding in whatever order they are added.
   EXPECT_EQ(out, expected);
}

TEST(MathKernels, DocumentedValues)
{
   // The product is 2^32, which does not fit in 32 bits, while the quotient 2^32 / 2^8 = 2^24
   // does. The intermediate must therefore be wider than the result.
   EXPECT_EQ(mulDivS(0x10000, 0x10000, 0x100), 0x1000000);

   Point3F zero;
   // A zero vector has no direction, and the kernel gives it the z axis instead of dividing by a
   // length of 0.
   point3FNormalize(zero);
   EXPECT_EQ(zero, Point3F(0, 0, 1));
   Point3F p(3, 0, 4);
   point3FNormalize(p);
   EXPECT_NEAR(p.x, 0.6f, 1e-7f);
   EXPECT_EQ(p.y, 0.0f);
   EXPECT_NEAR(p.z, 0.8f, 1e-7f);

   // The parameter comes first, then four control values. At 0 the curve is at the second value
   // and at 1 at the third; the outer two only shape it between. Halfway the weights are (-1, 9,
   // 9, -1) / 16, so 0, 1, 2, 3 gives (9 + 18 - 3) / 16 = 1.5.
   EXPECT_EQ(catmullRom(0, 3, -1.5f, 7.25f, 2), -1.5f);
   EXPECT_EQ(catmullRom(1, 3, -1.5f, 7.25f, 2), 7.25f);
   EXPECT_NEAR(catmullRom(0.5f, 0, 1, 2, 3), 1.5f, 1e-6f);
}

TEST(MathKernels, MulDivSaturatesAndNeverTraps)
{
   constexpr S32 sMax = std::numeric_limits<S32>::max();
   constexpr S32 sMin = std::numeric_limits<S32>::min();
   const struct
   {
      // A zero divisor gives 0, and a quotient out of range gives the limit on its own side. sMin
      // * -1 / 1 is 2^31, one above sMax, so it becomes sMax. -3e10 / 70000 is -428571.4 and drops
      // its fraction towards zero, while -3e10 / 7 is below sMin and becomes sMin.
      S32 a, b, c, expected;
   } signedCases[] = {
      {7, 6, 0, 0},         {sMin, -1, 0, 0},       {sMax, sMax, 1, sMax},  {sMin, sMax, 1, sMin},
      {sMin, -1, 1, sMax},  {sMin, sMin, -1, sMin}, {sMax, sMax, sMax, sMax}, {sMin, 1, -1, sMax},
      {-100000, 300000, 70000, -428571}, {-100000, 300000, 7, sMin}};
   for (const auto& c : signedCases)
      EXPECT_EQ(mulDivS(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;

   constexpr U32 uMax = std::numeric_limits<U32>::max();
   const struct
   {
      // The last row has a product of 2^33, beyond 32 bits, but its quotient 2^30 fits and must
      // come back exact.
      U32 a, b, c, expected;
   } unsignedCases[] = {{5, 5, 0, 0}, {uMax, uMax, 1, uMax}, {uMax, uMax, uMax, uMax}, {0x80000000u, 4, 8, 0x40000000u}};
   for (const auto& c : unsignedCases)
      EXPECT_EQ(mulDivU(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(MathKernels, DotProductsFollowTheStride)
{
   struct Vertex
   {
      Point3F position;
      // Padding between positions. A kernel that stepped by the size of a point instead of the
      // given stride would read these nines and miss the expected products.
      F32 extra[2];
   };
   const Vertex vertices[] = {{Point3F(1, 0, 0), {9, 9}}, {Point3F(0, 2, 0), {9, 9}}, {Point3F(1, 1, 1), {9, 9}}};
   const Point3F v(2, 3, -1);
   F32 out[3];
   dotProducts(v, vertices, 3, sizeof(Vertex), out);
   EXPECT_EQ(out[0], 2.0f);
   EXPECT_EQ(out[1], 6.0f);
   EXPECT_EQ(out[2], 4.0f);

   // Results follow the order of the index list, not of the vertices: out[i] belongs to vertex
   // indices[i]. The repeated 2 gives 4 twice, and vertex 0 gives 2 last.
   const S32 indices[] = {2, 2, 0};
   indexedDotProducts(v, vertices, 3, sizeof(Vertex), indices, out);
   EXPECT_EQ(out[0], 4.0f);
   EXPECT_EQ(out[1], 4.0f);
   EXPECT_EQ(out[2], 2.0f);
}

TEST(MathKernels, SseMultiplyEqualsPortableBitForBit)
{
   // The fixed seed makes a failing round repeat on the next run.
   std::mt19937 generator(20240611);
   std::uniform_real_distribution<F32> element(-1000.0f, 1000.0f);
   for (U32 round = 0; round < 400; ++round)
   {
      Matrix4F a, b;
      for (U32 i = 0; i < 16; ++i)
      {
         a.m[i] = element(generator);
         // One round in four shrinks b a thousandfold, so the kernels are compared at different
         // magnitudes.
         b.m[i] = element(generator) * (round % 4 == 0 ? 1e-3f : 1.0f);
      }
      Matrix4F portable, sse;
      PortableMath::matrixMultiply(a, b, portable);
      SSEMath::matrixMultiply(a, b, sse);
      // Compares bytes, so even 0 and -0 count as different. Float addition is not associative, so
      // the SSE kernel has to add its terms in an order that rounds like the portable one. The
      // fatal check stops at the first round that differs.
      ASSERT_EQ(std::memcmp(portable.m, sse.m, sizeof(portable.m)), 0) << "round " << round;
   }
}

TEST(MathKernels, MultiplyByItself)
{
   Matrix4F m = fromEuler(0.3f, -0.7f, 1.1f);
   m.setPosition(Point3F(1, 2, 3));
   // Taken before the call because m is both an operand and the destination. A multiply that wrote
   // into m while still reading it would use elements already replaced.
   const Matrix4F expected = product(m, m);
   m.multiplyBy(m);
   EXPECT_EQ(m, expected);
}

namespace
{

// Runs mathInit with a processor that reports every property, restoring the
// detected properties and the portable table afterwards.
class MathInitTest : public testing::Test
{
protected:
   void SetUp() override
   {
      mDetected = gProcessorInfo.properties;
      // With the bits forced on, the expected install lines do not depend on the machine that runs
      // the test.
      gProcessorInfo.properties = ProcessorPortable | ProcessorFPU | ProcessorMMX | Processor3DNow | ProcessorSSE;
   }
   // Both the properties and the kernel table are global, and several cases end with the SSE
   // multiply installed. Google Test calls this even after a fatal assertion, so later tests do
   // not inherit that state.
   void TearDown() override
   {
      gProcessorInfo.properties = mDetected;
      installMathKernels(MatrixMultiplyVariant::Portable);
   }

private:
   U32 mDetected = 0;
};

} // namespace

TEST_F(MathInitTest, EachArgumentFormInstallsItsMultiply)
{
   using Multiply = void (*)(const Matrix4F&, const Matrix4F&, Matrix4F&);
   const Multiply portable = PortableMath::matrixMultiply;
   const Multiply sse = SSEMath::matrixMultiply;
   // These three lines are expected whatever the arguments, even for "C" alone, which adds no
   // further line.
   const std::vector<std::string> head = {"Math Init:", "   Installing Standard C extensions",
                                          "   Installing Assembly extensions"};
   const std::vector<std::string> everything = {"   Installing FPU extensions", "   Installing MMX extensions",
                                                "   Installing 3DNow extensions", "   Installing SSE extensions"};
   // No words, or "detect" among them, installs what the processor reports. Otherwise only the
   // named extensions are added, with "mmx" and "Sse" accepted in those spellings. "3DNOW" gives
   // neither an install line nor an error. Only SSE changes the multiply; FPU, MMX and 3DNow leave
   // the portable one.
   const struct
   {
      std::vector<const char*> words;
      std::vector<std::string> lines;
      Multiply multiply;
   } cases[] = {
      {{}, everything, sse},
      {{"C"}, {}, portable},
      {{"SSE"}, {"   Installing SSE extensions"}, sse},
      {{"mmx", "3DNow"}, {"   Installing MMX extensions", "   Installing 3DNow extensions"}, portable},
      {{"3DNOW"}, {}, portable},
      {{"detect", "SSE"}, everything, sse},
      {{"FPU", "Sse"}, {"   Installing FPU extensions", "   Installing SSE extensions"}, sse},
   };
   for (const auto& c : cases)
   {
      // A stray kernel must be put back by the portable step.
      matrixMultiply = nullptr;
      catmullRom = nullptr;
      ConsoleOutput output;
      // For the empty case data() need not point at anything readable, so the count of 0 alone has
      // to select detection.
      mathInit(S32(c.words.size()), c.words.data());
      std::vector<std::string> expected = head;
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
      expected.push_back(" ");
      const std::string label = c.words.empty() ? "(none)" : c.words[0];
      EXPECT_EQ(output.lines(), expected) << label;
      EXPECT_EQ(matrixMultiply, c.multiply) << label;
      EXPECT_EQ(catmullRom, &PortableMath::catmullRom) << label;
   }
}

TEST_F(MathInitTest, UnknownWordIsReportedAndSkipped)
{
   const char* words[] = {"AVX", "SSE"};
   ConsoleOutput output;
   mathInit(2, words);
   const std::vector<std::string> lines = output.lines();
   ASSERT_FALSE(lines.empty());
   EXPECT_EQ(lines.front(), "Error: MathInit(): ignoring unknown math extension 'AVX'");
   // The last line is the closing " ", so the final install line is next to last. Finding SSE
   // there shows that the words after an unknown one still take effect.
   EXPECT_EQ(lines[lines.size() - 2], "   Installing SSE extensions");
   EXPECT_EQ(matrixMultiply, &SSEMath::matrixMultiply);
}
