// The 3-D shape object: its tick (the 2-D rotation held at 0, the spin turning
// the quaternion and never the Euler rotation) and the bytes of its "2DS3"
// block, with a short block refused whole.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/shape3D/k2dShape3D.h"
#include "K2D/support/k2dSceneTest.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "game/demoGame.h"
#include "math/mathScalar.h"
#include "platform/platformPaths.h"
#include "platform/resourceTypes.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Sine and cosine of 45 degrees: a quarter turn's quaternion holds the half angle, so x, y or z
// and w all have this size.
const F32 HalfRoot2 = 0.70710678f;

class K2DShape3D : public K2DSceneTest
{
protected:
   // The cube is on disk before the folder becomes a search path, and the shape type is registered
   // before a test body can call cube(), which loads the file.
   void SetUp() override
   {
      K2DSceneTest::SetUp();
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      mGame.writeFile("game/cube.qsf", writeShapeFile(ShapeFixtures::texturedCube(24), 24));
      ResManager::startUp();
      ResManager::addSearchPath(mGame.path().c_str(), false);
      DemoGame game;
      game.services().resourceTypes().registerShapeType();
   }
   // The scene goes first, while the resource manager is still up, and the directory comes last.
   // The working directory belongs to the whole process, so leaving it in the scratch folder would
   // affect the tests that follow.
   void TearDown() override
   {
      K2DSceneTest::TearDown();
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   // Uses EXPECT_TRUE because the fatal ASSERT macros can't stand in a function that returns a
   // value. On failure the test goes on with an object that has no shape.
   k2dShape3D* cube()
   {
      k2dShape3D* object = join<k2dShape3D>();
      EXPECT_TRUE(object->setShape("game/cube.qsf"));
      return object;
   }

   ScratchFolder mGame;
   std::string mPreviousDirectory;
};

// Compares component by component, so a quaternion with all signs flipped fails here although it
// describes the same turn.
void expectQuat(const Quat4F& expected, const Quat4F& actual)
{
   EXPECT_NEAR(expected.x, actual.x, 1e-4);
   EXPECT_NEAR(expected.y, actual.y, 1e-4);
   EXPECT_NEAR(expected.z, actual.z, 1e-4);
   EXPECT_NEAR(expected.w, actual.w, 1e-4);
}

// Copies the bytes because the name and the single-byte fields leave later fields at unaligned
// offsets. There is no bounds check: offset + sizeof(T) must lie inside bytes.
template <class T>
T readAt(const std::vector<U8>& bytes, size_t offset)
{
   T value;
   std::memcpy(&value, bytes.data() + offset, sizeof(T));
   return value;
}
} // namespace

TEST_F(K2DShape3D, TicksKeepTheTwoDRotationAtZeroAndSpinOnlyTheQuaternion)
{
   struct Case
   {
      const char* name;
      bool withShape;
      Point3F euler;
      Point3F spin;
      // Number of equal ticks that together make one second.
      U32 steps;
      // For the turn about x, (-h, 0, 0, h) times (0, 0, -h, h) with h = HalfRoot2 gives (-0.5,
      // -0.5, -0.5, 0.5). With the factors swapped y would be +0.5, so this case pins the order.
      Quat4F expected;
   };
   const F32 quarter = kPiF32 / 2;
   // The engine's quaternion of a turn by a about an axis holds -sin(a / 2)
   // along it.
   const Case cases[] = {
      // (0, 90, 0) degrees a second from scripts is a turn about the internal z.
      {"quarter turn about z", true, Point3F(0, 0, 0), Point3F(0, 0, quarter), 4, Quat4F(0, 0, -HalfRoot2, HalfRoot2)},
      {"the same in one step", true, Point3F(0, 0, 0), Point3F(0, 0, quarter), 1, Quat4F(0, 0, -HalfRoot2, HalfRoot2)},
      // The spin multiplies on the right of the rotation set by script.
      {"after a quarter turn about x", true, Point3F(quarter, 0, 0), Point3F(0, 0, quarter), 4,
       Quat4F(-0.5f, -0.5f, -0.5f, 0.5f)},
      {"no spin", true, Point3F(quarter, 0, 0), Point3F(0, 0, 0), 4, Quat4F(-HalfRoot2, 0, 0, HalfRoot2)},
      {"no shape", false, Point3F(0, 0, 0), Point3F(0, 0, quarter), 4, Quat4F(0, 0, 0, 1)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      k2dShape3D* object = c.withShape ? cube() : join<k2dShape3D>();
      object->setShapeRotation(c.euler);
      object->setShapeAngularVelocity(c.spin);
      // A rotation other than 0, so that the check below can see the tick clear it, with or
      // without a shape.
      object->setRotation(30);
      // Four steps start at 0, 0.25, 0.5 and 0.75 s and last 0.25 s each, an eighth of pi per tick
      // for a quarter turn in all.
      for (U32 i = 0; i < c.steps; ++i)
         object->integrateObject(F32(i) / F32(c.steps), 1.0f / F32(c.steps));
      EXPECT_EQ(0.0f, object->getPhysics().getRotation());
      expectQuat(c.expected, object->getShapeQuaternion());
      // Compared exactly: a tick that wrote the Euler rotation back from the quaternion would show
      // up as a rounding difference.
      EXPECT_EQ(c.euler.x, object->getShapeRotation().x);
      EXPECT_EQ(c.euler.y, object->getShapeRotation().y);
      EXPECT_EQ(c.euler.z, object->getShapeRotation().z);
      object->deleteSelf();
   }
}

TEST_F(K2DShape3D, WritesItsBlockFieldByFieldAndRefusesAShortOneWhole)
{
   k2dShape3D* source = cube();
   source->setTriggerActive(true);
   ASSERT_TRUE(source->setDetailLevel(1, 0.5f));
   source->setShapeRotation(Point3F(kPiF32 / 2, 0, 0));
   // Internal order (x, z, y): scripts gave (0.1, 0.3, 0.2) and so on.
   source->setShapeAngularVelocity(Point3F(0.1f, 0.2f, 0.3f));
   source->setShapeOffset(Point3F(1, 2, 3));
   ASSERT_TRUE(source->setShapeScale(Point3F(4, 5, 6)));

   std::vector<U8> bytes(4096, 0);
   MemStream stream(U32(bytes.size()), bytes.data());
   ASSERT_TRUE(source->saveStream(stream, scene->beginSavePass(), 1));
   bytes.resize(stream.tell());
   const std::string file = source->getShapeFile();
   // Tag, version, name length, name, trigger flag, detail level, detail size, quaternion, spin,
   // offset and scale: 70 bytes plus the name.
   const size_t blockSize = 4 + 4 + 1 + file.size() + 1 + 4 + 4 + 16 + 12 + 12 + 12;
   ASSERT_LE(blockSize, bytes.size());
   // The block is located from the end, since the object writes other data ahead of it.
   const size_t at = bytes.size() - blockSize;
   EXPECT_EQ(0, std::memcmp(bytes.data() + at, "2DS3", 4));
   EXPECT_EQ(1u, readAt<U32>(bytes, at + 4));
   EXPECT_EQ(file.size(), bytes[at + 8]);
   EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(bytes.data() + at + 9), file.size()));
   size_t field = at + 9 + file.size();
   EXPECT_EQ(1, bytes[field]);
   EXPECT_EQ(1u, readAt<U32>(bytes, field + 1));
   EXPECT_EQ(0.5f, readAt<F32>(bytes, field + 5));
   field += 9;
   const F32 degrees = 180.0f / kPiF32;
   // The quaternion's components are scaled to degrees like the spin, so x is stored as about
   // -40.5. Spin, offset and scale swap y and z: the offset (1, 2, 3) is stored as 1, 3, 2.
   const F32 expected[] = {-HalfRoot2 * degrees, 0, 0, HalfRoot2 * degrees, 0.1f * degrees, 0.3f * degrees,
                           0.2f * degrees, 1, 3, 2, 4, 6, 5};
   for (U32 i = 0; i < 13; ++i)
   {
      SCOPED_TRACE(i);
      EXPECT_NEAR(expected[i], readAt<F32>(bytes, field + 4 * i), 1e-3);
   }

   k2dShape3D* loaded = join<k2dShape3D>();
   // A marker value that a partly applied block would overwrite.
   loaded->setShapeOffset(Point3F(7, 7, 7));
   // The cuts end the data inside the last scale value, inside the offset, and right after the tag
   // and version.
   for (size_t cut : {size_t(1), size_t(20), blockSize - 8})
   {
      SCOPED_TRACE(cut);
      std::vector<U8> shortBlock(bytes.begin(), bytes.end() - std::ptrdiff_t(cut));
      MemStream shortStream(U32(shortBlock.size()), shortBlock.data(), true, false);
      OutputCapture capture;
      EXPECT_FALSE(loaded->loadStream(shortStream, scene, k2dLoadedObjects(), 0));
      const std::vector<std::string> texts = capture.texts();
      EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "k2dShape3D::loadStream() - Invalid stream contents!"));
      EXPECT_EQ(nullptr, loaded->getShapeInstance());
      EXPECT_EQ(7.0f, loaded->getShapeOffset().x);
   }
   // The same object takes the whole block after three refusals, so a refusal must leave it able
   // to load.
   MemStream whole(U32(bytes.size()), bytes.data(), true, false);
   ASSERT_TRUE(loaded->loadStream(whole, scene, k2dLoadedObjects(), 0));
   EXPECT_EQ(source->getShapeFile(), loaded->getShapeFile());
   EXPECT_TRUE(loaded->getTriggerActive());
   EXPECT_EQ(1, loaded->getStoredDetailLevel());
   expectQuat(source->getShapeQuaternion(), loaded->getShapeQuaternion());
   // The file holds 0.3 as the second spin value in degrees; loading has to undo both the swap and
   // the unit.
   EXPECT_NEAR(0.3f, loaded->getShapeAngularVelocity().z, 1e-6);
   EXPECT_EQ(6.0f, loaded->getShapeScale().z);
}
