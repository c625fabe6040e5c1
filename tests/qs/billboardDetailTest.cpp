// Billboard detail levels: how many images a packed description builds, the
// descriptions refused with the budget error, and the image chosen for a
// view direction.
#include "support/instanceFixture.h"

#include "qs/qsLastDetail.h"
#include "support/consoleCapture.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds billboard images in two ways. Most tests load a cube and make an instance with materials,
// which fills the shape's mBillboardDetails, one slot for each detail level; the packed
// description sits in level 2. Because the result belongs to the shape, the tests read it there
// and not from the instance. The view tests construct a QSLastDetail directly and hand it
// modelview matrices, then read back the image and angle it chose.
const F32 Pi = 3.14159265f;

// Fields from bit 0 up: equator 7 bits, polar 6, polarAngle 6, level 4, dimension 8, poles 1.
// Nothing is masked, so a value too wide for its field, such as a dimension of 256, would spill
// into the next one.
int32_t packBillboard(U32 equator, U32 polar, U32 polarAngle, U32 level, U32 dimension, bool poles)
{
   // With poles the top bit is set and the result is negative; it is a bit pattern, not a
   // quantity.
   return int32_t(equator | (polar << 7) | (polarAngle << 13) | (level << 19) | (dimension << 23) |
                  (poles ? 1u << 31 : 0u));
}

Matrix4F modelview(const F32 (&rows)[3][3], const Point3F& translation)
{
   Matrix4F m;
   // The matrix is stored row by row, four to a row, so row 1, column 2 lands in m[6].
   for (U32 r = 0; r < 3; ++r)
      for (U32 c = 0; c < 3; ++c)
         m.m[r * 4 + c] = rows[r][c];
   m.setPosition(translation);
   return m;
}

const F32 Identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
} // namespace

TEST_F(ShapeInstanceTest, ABillboardLevelBuildsTheImagesItsDescriptionAsksFor)
{
   const char* const none = "cube.qsf - billboard detail level 2 asks for %d images of %d x %d; none built.";
   // The count asked for is equator * (2 * polar + 1), plus 2 with poles: 8 * 3 + 2 = 26, 127 *
   // 127 = 16129, 127 * 3 + 2 = 383. An images value of -1 marks a refused description, and the
   // asked values are read only for those.
   const struct
   {
      const char* name;
      int32_t description;
      S32 images;
      S32 askedImages;
      S32 askedSide;
   } cases[] = {
      {"8 steps, 1 polar step and poles", packBillboard(8, 1, 16, 0, 64, true), 26, 0, 0},
      {"4 steps, no polar steps, no poles", packBillboard(4, 0, 0, 1, 32, false), 4, 0, 0},
      {"no equator steps", packBillboard(0, 1, 16, 0, 64, true), -1, 2, 64},
      {"127 x 63 directions", packBillboard(127, 63, 0, 0, 8, false), -1, 16129, 8},
      {"over 64 MB with mip-maps", packBillboard(127, 1, 0, 0, 255, true), -1, 383, 255},
      {"its own level's geometry", packBillboard(8, 1, 16, 2, 64, true), -1, 26, 64},
      {"a level the shape lacks", packBillboard(8, 1, 16, 9, 64, true), -1, 26, 64},
      {"images without pixels", packBillboard(8, 1, 16, 0, 0, true), -1, 26, 0},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      ShapeModel::Shape model = ShapeFixtures::texturedCube(24);
      model.details[2].objectDetail = c.description;
      OutputCapture capture;
      std::unique_ptr<QSShapeInstance> instance = makeInstance(model, true);
      ASSERT_NE(nullptr, instance);
      const QSShape& shape = *instance->getShape();
      ASSERT_EQ(3u, shape.mBillboardDetails.count());
      EXPECT_EQ(nullptr, shape.mBillboardDetails[0]);
      EXPECT_EQ(nullptr, shape.mBillboardDetails[1]);
      if (c.images >= 0)
      {
         ASSERT_NE(nullptr, shape.mBillboardDetails[2]);
         EXPECT_EQ(U32(c.images), shape.mBillboardDetails[2]->getImageCount());
         EXPECT_TRUE(capture.errorTexts().empty());
      }
      else
      {
         // A refusal costs the shape only its billboard: the instance was still made and the slot
         // stays null.
         EXPECT_EQ(nullptr, shape.mBillboardDetails[2]);
         char expected[160];
         std::snprintf(expected, sizeof(expected), none, c.askedImages, c.askedSide, c.askedSide);
         EXPECT_EQ(std::vector<std::string>{expected}, capture.errorTexts());
      }
      // Building the images leaves the instance at the detail it had.
      EXPECT_EQ(0, instance->getCurrentDetail());
      EXPECT_EQ(1.0f, instance->getCurrentIntraDetail());
      // The instance has to go first, since it keeps the shape in use and the purge drops only
      // unlocked resources. Otherwise the next case could meet this case's cube again. The shape
      // reference above is dead from here on.
      instance.reset();
      ResManager::purgeUnlocked();
   }
}

TEST_F(ShapeInstanceTest, BillboardsAreBuiltOncePerShapeByAnInstanceWithMaterials)
{
   ResourceRef shape = loadShape(ShapeFixtures::texturedCube(24));
   QSShapeInstance bare(shape, false);
   // Must be checked before the next instance is made, because all three share one shape.
   EXPECT_EQ(0u, bare.getShape()->mBillboardDetails.count());
   QSShapeInstance first(shape, true);
   const QSLastDetail* built = first.getShape()->mBillboardDetails[2];
   ASSERT_NE(nullptr, built);
   QSShapeInstance second(shape, true);
   EXPECT_EQ(built, second.getShape()->mBillboardDetails[2]);
}

TEST_F(ShapeInstanceTest, TheImageFollowsTheViewDirection)
{
   std::unique_ptr<QSShapeInstance> instance = makeInstance(ShapeFixtures::texturedCube(24), true);
   ASSERT_NE(nullptr, instance);
   // 8 directions of 3 polar angles each (images 0 to 23), then the poles.
   QSLastDetail detail(instance.get(), 8, 1, Pi / 8, true, 0, 64);
   ASSERT_EQ(26u, detail.getImageCount());
   const F32 turnedAboutTheViewAxis[3][3] = {{std::cos(0.5f), 0, std::sin(0.5f)},
                                             {0, 1, 0},
                                             {-std::sin(0.5f), 0, std::cos(0.5f)}};
   const F32 turnedAboutZ[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
   // An image's index is equator step * 3 + polar step, so +Y gives 3 * 3 + 1 = 10 and +X, two of
   // the eight steps on, 5 * 3 + 1 = 16. The direction is the translation taken back into the
   // shape's axes: with turnedAboutZ, (0, 5, 0) becomes 5 times row 1, (-5, 0, 0), hence image 4
   // as for -X. A turn about the view axis leaves that direction alone and shows only in the
   // rotation.
   const struct
   {
      const char* name;
      Matrix4F view;
      S32 image;
      F32 rotation;
   } cases[] = {
      {"+Z", modelview(Identity, Point3F(0, 0, 5)), 24, Pi / 2},
      {"-Z", modelview(Identity, Point3F(0, 0, -5)), 25, Pi / 2},
      {"+Y", modelview(Identity, Point3F(0, 5, 0)), 10, 0},
      {"+X", modelview(Identity, Point3F(5, 0, 0)), 16, 0},
      {"-Y", modelview(Identity, Point3F(0, -5, 0)), 22, 0},
      {"-X", modelview(Identity, Point3F(-5, 0, 0)), 4, 0},
      {"above the equator", modelview(Identity, Point3F(0, 5, 5)), 9, 0},
      {"below the equator", modelview(Identity, Point3F(0, 5, -5)), 10, 0},
      {"the view axis in the shape's axes", modelview(turnedAboutZ, Point3F(0, 5, 0)), 4, 0},
      {"turned about the view axis", modelview(turnedAboutTheViewAxis, Point3F(0, 5, 0)), 10, 0.5f},
      {"no view vector", modelview(Identity, Point3F(0, 0, 0)), 0, 0},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      detail.chooseImage(c.view);
      EXPECT_EQ(c.image, detail.getChosenImage());
      EXPECT_NEAR(c.rotation, detail.getRotationAngle(), 1e-5f);
   }
}

TEST_F(ShapeInstanceTest, ADetailWithoutEquatorStepsChoosesItsFirstImage)
{
   std::unique_ptr<QSShapeInstance> instance = makeInstance(ShapeFixtures::texturedCube(24), true);
   ASSERT_NE(nullptr, instance);
   // Constructed directly, this detail gets its two pole images, although the same step counts in
   // a packed description are refused.
   QSLastDetail detail(instance.get(), 0, 1, Pi / 8, true, 0, 64);
   ASSERT_EQ(2u, detail.getImageCount());
   detail.chooseImage(modelview(Identity, Point3F(0, 5, 0)));
   EXPECT_EQ(0, detail.getChosenImage());
}
