// Shape vectors: the drawn polygon from the unit polygon, the object's size,
// flips and polygon scale; the "2DSV" block round trip; and crafted blocks,
// refused before anything is reserved or applied.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/objects/k2dShapeVector.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/support/k2dTestSupport.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Saves shapes to byte vectors, finds the shape's block in them and overwrites single fields, so
// that the tests can load damaged streams built from real ones.
class K2DShapeVector : public K2DSceneTest
{
protected:
   // The caller chooses the pass: a second save of the same shape with the same number gives an
   // empty vector.
   std::vector<U8> saved(k2dShapeVector& shape, U32 pass)
   {
      std::vector<U8> bytes(4096, 0);
      MemStream stream(U32(bytes.size()), bytes.data());
      EXPECT_TRUE(shape.saveStream(stream, pass, 1));
      bytes.resize(stream.tell());
      return bytes;
   }

   bool load(k2dShapeVector& shape, std::vector<U8> bytes)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      return shape.loadStream(stream, scene, k2dLoadedObjects(), 1);
   }

   // Finds where the shape's block starts, behind the object block, whose length the tests do not
   // assume. The search ends at tag + 4 to leave out the string's terminating zero.
   static size_t tagAt(const std::vector<U8>& bytes)
   {
      const char tag[] = "2DSV";
      auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
      EXPECT_NE(bytes.end(), at);
      return size_t(at - bytes.begin());
   }

   // Both writers overwrite four bytes in place, so at + 4 must not pass the end of the vector.
   // memcpy allows offsets that are not aligned, which the one-byte fill flag makes likely.
   static void putU32(std::vector<U8>& bytes, size_t at, U32 value) { std::memcpy(&bytes[at], &value, 4); }
   static void putF32(std::vector<U8>& bytes, size_t at, F32 value) { std::memcpy(&bytes[at], &value, 4); }
};
} // namespace

TEST_F(K2DShapeVector, DrawsItsUnitPolygonScaledBySizeFlipsAndPolygonScale)
{
   struct Case
   {
      Point2F size;
      bool flipX, flipY;
      Point2F scale;
      std::vector<Point2F> drawn;
   };
   // A unit point is multiplied by half the size, by the polygon scale, and by -1 on a flipped
   // axis. For size 4 x 2 the point (1, 1) is drawn at (2, 1), at (-2, 1) with flipX, and at (1,
   // 0.25) with the scale (0.5, 0.25).
   const Case cases[] = {
      {{4, 2}, false, false, {1, 1}, {{0, -1}, {2, 1}, {-2, 1}}},
      {{4, 2}, true, false, {1, 1}, {{0, -1}, {-2, 1}, {2, 1}}},
      {{4, 2}, false, true, {1, 1}, {{0, 1}, {2, -1}, {-2, -1}}},
      {{4, 2}, false, false, {0.5f, 0.25f}, {{0, -0.25f}, {1, 0.25f}, {-1, 0.25f}}},
   };
   for (const Case& c : cases)
   {
      k2dShapeVector* shape = join<k2dShapeVector>();
      ASSERT_TRUE(shape->setPolyCustom(3, "0 -1 1 1 -1 1"));
      // Size, flips and scale after the polygon: each change redraws it.
      shape->setSize(c.size);
      shape->setFlip(c.flipX, c.flipY);
      ASSERT_TRUE(shape->setPolyScale(c.scale));
      const k2dPointList& drawn = shape->getRenderPolygon();
      ASSERT_EQ(c.drawn.size(), drawn.count());
      for (U32 i = 0; i < drawn.count(); ++i)
         EXPECT_POINT_NEAR(c.drawn[i].x, c.drawn[i].y, drawn[i], 1e-6);
   }
}

TEST_F(K2DShapeVector, StreamsItsPolygonScaleFillAndColoursAsVersionOne)
{
   k2dShapeVector* source = join<k2dShapeVector>(Point2F(0, 0), Point2F(4, 2));
   // These coordinates and the scale are exact in binary floating point, so the texts can be
   // compared for equality and the scale with a tolerance of 0 after the round trip.
   ASSERT_TRUE(source->setPolyCustom(4, "-1 -1 0.5 -0.25 1 1 -0.75 0.125"));
   ASSERT_TRUE(source->setPolyScale(Point2F(0.5f, 0.25f)));
   source->setFillMode(true);
   source->setFillColour(ColorF(0.2f, 0.4f, 0.6f, 0.8f));
   source->setLineColour(ColorF(1, 0, 0.5f, 0.25f));
   const std::vector<U8> bytes = saved(*source, 10);
   const size_t tag = tagAt(bytes);
   // Tag, version, count, scale, fill flag, two colours, four points.
   ASSERT_EQ(tag + 8 + 4 + 8 + 1 + 8 + 4 * 8, bytes.size());
   // The version and the count are little-endian U32s, so their low bytes alone show 1 and 4.
   EXPECT_EQ(1, bytes[tag + 4]);
   EXPECT_EQ(4, bytes[tag + 8]);
   EXPECT_TRUE(saved(*source, 10).empty());

   // The new shape is not given the source's size. Its first drawn point, (-1, -1) times half of 4
   // x 2 times the scale, is (-1, -0.25) only if the size came from the object block.
   k2dShapeVector* loaded = join<k2dShapeVector>();
   ASSERT_TRUE(load(*loaded, bytes));
   EXPECT_EQ(source->getPoly(), loaded->getPoly());
   EXPECT_POINT_NEAR(0.5f, 0.25f, loaded->getPolyScale(), 0);
   EXPECT_TRUE(loaded->getFillMode());
   // Colours keep a byte a channel.
   const ColorF& fill = loaded->getFillColour();
   const ColorF& line = loaded->getLineColour();
   // Channels are rounded to the nearest of 255 steps: 0.2 is exactly 51, while 0.5 gives 127.5
   // and is stored as 128, so it comes back as about 0.502.
   const F32 expected[8] = {51, 102, 153, 204, 255, 0, 128, 64};
   const F32 actual[8] = {fill.red, fill.green, fill.blue, fill.alpha, line.red, line.green, line.blue, line.alpha};
   for (U32 i = 0; i < 8; ++i)
      EXPECT_NEAR(expected[i] / 255.0f, actual[i], 1e-6) << i;
   // The drawn polygon is rebuilt for the loaded size.
   EXPECT_POINT_NEAR(-1, -0.25f, loaded->getRenderPolygon()[0], 1e-6);
}

TEST_F(K2DShapeVector, RefusesCraftedBlocksBeforeReservingOrApplyingAnything)
{
   k2dShapeVector* source = join<k2dShapeVector>();
   ASSERT_TRUE(source->setPolyCustom(2, "0.5 -0.5 -1 1"));
   source->setFillMode(true);
   const std::vector<U8> bytes = saved(*source, 10);
   const size_t tag = tagAt(bytes);
   const size_t count = tag + 8;
   // Skips the count (4), the scale (8), the fill flag (1) and two colours of 4 bytes each. The
   // four coordinates follow as F32s, so + 4 is the first point's y and + 8 the second point's x.
   const size_t firstPoint = count + 4 + 8 + 1 + 8;

   struct Crafted
   {
      const char* what;
      size_t at;
      // Selects whether the value is written as a U32 count or as an F32 coordinate. A count of 0
      // stands for 0xFFFFFFFF, which an F32 cannot hold exactly.
      bool isCount;
      F32 value;
      const char* message;
   };
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   // The block has 16 bytes of points, enough for two, so a count of 3 already asks for 24. In the
   // coordinate cases the message prints the whole point, the patched value beside the untouched
   // one.
   const Crafted crafted[] = {
      {"the largest count", count, true, 0, "k2dShapeVector::loadStream() - Invalid stream contents!"},
      {"one point more than the bytes left", count, true, 3, "k2dShapeVector::loadStream() - Invalid stream contents!"},
      {"a point outside the unit box", firstPoint, false, 1.5f,
       "k2dShapeVector::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(1.500000,-0.500000)'"},
      {"a point that is not a number", firstPoint + 4, false, nan,
       "k2dShapeVector::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(0.500000,nan)'"},
      {"an infinite point", firstPoint + 8, false, std::numeric_limits<F32>::infinity(),
       "k2dShapeVector::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(inf,1.000000)'"},
   };
   for (const Crafted& c : crafted)
   {
      std::vector<U8> patched = bytes;
      if (c.isCount)
         putU32(patched, c.at, c.value == 0 ? 0xFFFFFFFFu : U32(c.value));
      else
         putF32(patched, c.at, c.value);
      k2dShapeVector* target = join<k2dShapeVector>();
      // The target differs from the stream in both polygon and fill mode. The fill flag comes
      // before the points in the block, so a loader that applied fields as it read them would
      // leave the fill on when a point is refused.
      ASSERT_TRUE(target->setPolyCustom(1, "0 0"));
      OutputCapture capture;
      EXPECT_FALSE(load(*target, patched)) << c.what;
      // Looks for the message among those captured, so other output from the load does not fail
      // the test.
      const std::vector<std::string> texts = capture.texts();
      EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), c.message)) << c.what;
      EXPECT_EQ("0.00000 0.00000 ", target->getPoly()) << c.what;
      EXPECT_FALSE(target->getFillMode()) << c.what;
   }

   // Every prefix of the block fails, leaving the shape as it was.
   for (size_t length = tag; length < bytes.size(); ++length)
   {
      // Lengths run from no shape block at all to one byte short of its 45. A fresh shape for each
      // length keeps one failed load from affecting the next, and its polygon must still be empty.
      k2dShapeVector* target = join<k2dShapeVector>();
      OutputCapture capture;
      EXPECT_FALSE(load(*target, std::vector<U8>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length))))
         << length;
      EXPECT_TRUE(target->getPolygon().isEmpty()) << length;
      EXPECT_FALSE(target->getFillMode()) << length;
   }
}
