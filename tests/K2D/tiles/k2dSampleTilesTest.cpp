// The sample active tiles: the test tile's reset from the general generator,
// its cycle, its datablock check and its "2DAT" blocks; the gun turret's
// turned corners and its tracked object.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/tiles/k2dGunTurret.h"
#include "K2D/tiles/k2dTestTile.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/memStream.h"
#include "math/processRandom.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

// Checks two kinds of active tile against a live scene: one that draws its look from the shared
// random generator and cycles a phase, and one that turns its corners towards a target and follows
// an object. Tiles that must be registered are made with new and leave through deleteSelf(); the
// others are locals. The stream tests save into a fixed buffer, then load it back whole and from
// cut or altered bytes.
class K2DSampleTilesTest : public K2DSceneTest
{
};

TEST_F(K2DSampleTilesTest, TestTileResetTakesOffsetBlueGreenRedInOrder)
{
   // These draws use up the values the tile should get. Seeding again with the same number just
   // before resetTile() replays them, so the comparisons can be exact.
   generalRandom().setSeedValue(1234);
   const F32 offset = generalRandom().nextUnitFloat();
   const F32 blue = generalRandom().nextUnitFloat();
   const F32 green = generalRandom().nextUnitFloat();
   const F32 red = generalRandom().nextUnitFloat();
   // Equal values could not show in which order they were taken.
   ASSERT_NE(offset, blue);

   k2dTestTile tile;
   // Moves the phase off 0, so that the check after the reset proves something.
   tile.integrateTile(0, 0.5f, scene->getDebugStats());
   generalRandom().setSeedValue(1234);
   tile.resetTile();
   EXPECT_EQ(tile.getPhase(), 0.0f);
   EXPECT_EQ(tile.getOffset(), offset);
   EXPECT_EQ(tile.getColour().blue, blue);
   EXPECT_EQ(tile.getColour().green, green);
   EXPECT_EQ(tile.getColour().red, red);
   EXPECT_EQ(tile.getColour().alpha, 1.0f);
}

TEST_F(K2DSampleTilesTest, TestTileCyclesOncePerSecond)
{
   k2dTestTile tile;
   tile.resetTile();
   // Steps of 0.3 give 0.3, 0.6 and 0.9; the fourth reaches 1.2 and wraps to 0.2.
   const F32 phases[] = {0.3f, 0.6f, 0.9f, 0.2f, 0.5f};
   for (F32 phase : phases)
   {
      tile.integrateTile(0, 0.3f, scene->getDebugStats());
      EXPECT_NEAR(tile.getPhase(), phase, 1e-4f);
      // Intensity wraps like the phase: an offset of 0.5 with phase 0.9 makes 1.4, expected as
      // 0.4.
      const F32 intensity = tile.getOffset() + phase;
      EXPECT_NEAR(tile.getIntensity(), intensity >= 1.0f ? intensity - 1.0f : intensity, 1e-4f);
   }
}

TEST_F(K2DSampleTilesTest, TestTileAcceptsOnlyItsOwnDatablockClass)
{
   Con::evaluateText("datablock k2dTestTileDatablock(SampleTTD) { defaultConfig = \"\"; }; "
                     "datablock k2dActiveTileDatablock(SampleATD) { defaultConfig = \"\"; };");
   // Without these checks a datablock that failed to declare would give a null pointer below, and
   // its row would test a tile without a datablock.
   ASSERT_NE(nullptr, dynamic_cast<k2dTestTileDatablock*>(Sim::lookupObject("SampleTTD")));
   ASSERT_NE(nullptr, dynamic_cast<k2dActiveTileDatablock*>(Sim::lookupObject("SampleATD")));
   struct Case
   {
      const char* datablock;
      bool added;
      const char* message;
   };
   const Case cases[] = {
      {"SampleTTD", true, nullptr},
      {"SampleATD", false, "k2dTestTile::onAdd() - k2dTestTile Datablock is invalid! (UNKNOWN!)"},
      {"", true, nullptr},
   };
   for (const Case& c : cases)
   {
      auto* tile = new k2dTestTile;
      // The setter takes the base type, so the wrong class gets this far and is refused only by
      // addToSimulation().
      tile->setDatablock(dynamic_cast<k2dActiveTileDatablock*>(Sim::lookupObject(c.datablock)));
      OutputCapture capture;
      EXPECT_EQ(tile->addToSimulation(), c.added) << c.datablock;
      EXPECT_TRUE(!c.message || hasLine(capture, c.message)) << c.datablock;
      // A tile that was refused is not in the simulation, so it is freed directly instead of
      // through deleteSelf().
      if (c.added)
         tile->deleteSelf();
      else
         delete tile;
   }
}

TEST_F(K2DSampleTilesTest, TestTileWritesItsPhaseOncePerPassAndReadsItBack)
{
   k2dTestTile tile;
   tile.resetTile();
   tile.integrateTile(0, 0.25f, scene->getDebugStats());
   U8 bytes[64] = {};
   MemStream out(sizeof(bytes), bytes);
   EXPECT_TRUE(tile.saveStream(out, 9, scene));
   // The same pass number again: the call succeeds but adds nothing. The buffer has room to spare,
   // so a second copy would show in tell().
   EXPECT_TRUE(tile.saveStream(out, 9, scene));
   // Two headers of 8 bytes, each a tag and a version, then the 4-byte phase.
   ASSERT_EQ(20u, out.tell());
   const U8 headers[16] = {'2', 'D', 'A', 'T', 1, 0, 0, 0, '2', 'D', 'A', 'T', 1, 0, 0, 0};
   EXPECT_EQ(0, std::memcmp(headers, bytes, sizeof(headers)));
   F32 phase = 0;
   std::memcpy(&phase, bytes + 16, sizeof(phase));
   EXPECT_EQ(phase, 0.25f);

   k2dTestTile loaded;
   k2dLoadedObjects objects;
   MemStream in(20, bytes);
   EXPECT_TRUE(loaded.loadStream(in, scene, objects, 0));
   EXPECT_EQ(loaded.getPhase(), 0.25f);

   // A truncated block, another version and phases outside [0, 1) are refused.
   struct Case
   {
      U32 size;
      U8 version;
      F32 phase;
   };
   // Each row breaks one thing: 18 bytes leave only half of the phase, the second row has an
   // unknown version, and 1.0 and -0.5 lie at the open end and below the start of the range.
   const Case cases[] = {{18, 1, 0.5f}, {20, 2, 0.5f}, {20, 1, 1.0f}, {20, 1, -0.5f}};
   for (const Case& c : cases)
   {
      U8 block[20];
      std::memcpy(block, bytes, 16);
      // Byte 12 is the low byte of the second header's version: 8 bytes of first header and 4 of
      // tag come before it.
      block[12] = c.version;
      std::memcpy(block + 16, &c.phase, sizeof(c.phase));
      MemStream bad(c.size, block);
      OutputCapture capture;
      EXPECT_FALSE(loaded.loadStream(bad, scene, objects, 0)) << c.size << " " << int(c.version) << " " << c.phase;
      // A refused load must leave the phase from the good load above untouched.
      EXPECT_EQ(loaded.getPhase(), 0.25f);
   }
}

TEST_F(K2DSampleTilesTest, TurretCornersFaceTheTarget)
{
   // A unit cell about the origin; the frame's top faces the target.
   const Point2F corners[4] = {Point2F(-0.5f, -0.5f), Point2F(0.5f, -0.5f), Point2F(0.5f, 0.5f),
                               Point2F(-0.5f, 0.5f)};
   // Half the diagonal of the unit cell, the distance from its centre to a corner. After a turn of
   // 45 degrees the corners lie on the axes at this distance.
   const F32 h = 0.70710678f;
   struct Case
   {
      const char* name;
      Point2F target;
      Point2F turned[4];
   };
   // Up is negative y. A target to +x asks for a quarter turn, which takes corner 0 at (-0.5,
   // -0.5) to (0.5, -0.5), the old place of corner 1; the expected arrays are therefore the
   // corners shifted by one or more places.
   const Case cases[] = {
      {"straight up", Point2F(0, -10), {corners[0], corners[1], corners[2], corners[3]}},
      {"to +x", Point2F(10, 0), {corners[1], corners[2], corners[3], corners[0]}},
      {"to -x", Point2F(-10, 0), {corners[3], corners[0], corners[1], corners[2]}},
      {"straight down", Point2F(0, 10), {corners[2], corners[3], corners[0], corners[1]}},
      {"45 degrees", Point2F(10, -10), {Point2F(0, -h), Point2F(h, 0), Point2F(0, h), Point2F(-h, 0)}},
   };
   for (const Case& c : cases)
   {
      Point2F turned[4];
      k2dGunTurret::turnCorners(corners, c.target, turned);
      for (U32 i = 0; i < 4; ++i)
      {
         EXPECT_NEAR(turned[i].x, c.turned[i].x, 1e-4f) << c.name << " corner " << i;
         EXPECT_NEAR(turned[i].y, c.turned[i].y, 1e-4f) << c.name << " corner " << i;
      }
   }
}

TEST_F(K2DSampleTilesTest, TurretForgetsADeletedTargetAndKeepsANewOne)
{
   auto* first = join<k2dSceneObject>();
   auto* second = join<k2dSceneObject>();
   auto* turret = new k2dGunTurret;
   ASSERT_TRUE(turret->addToSimulation());
   ASSERT_TRUE(turret->setTrackObject(first->idText()));
   // The turret must drop its pointer when the object it tracks is deleted, or it would be left
   // pointing at freed memory.
   first->deleteSelf();
   EXPECT_EQ(nullptr, turret->getTrackObject());
   ASSERT_TRUE(turret->setTrackObject(second->idText()));
   auto* third = join<k2dSceneObject>();
   ASSERT_TRUE(turret->setTrackObject(third->idText()));
   // The turret has moved on to the third object, so deleting the second one, tracked before, must
   // not clear the new target.
   second->deleteSelf();
   EXPECT_EQ(third, turret->getTrackObject());
   OutputCapture capture;
   // A name that finds nothing is refused with a message, and the current target stays.
   EXPECT_FALSE(turret->setTrackObject("NoSuchTarget"));
   EXPECT_TRUE(hasLine(capture, "k2dGunTurret::setTrackObject() - Track Object is invalid! (NoSuchTarget)"));
   EXPECT_EQ(third, turret->getTrackObject());
   turret->deleteSelf();
}

TEST_F(K2DSampleTilesTest, TurretWritesTwoEmptyBlocksOncePerPass)
{
   k2dGunTurret turret;
   U8 bytes[32] = {};
   MemStream out(sizeof(bytes), bytes);
   EXPECT_TRUE(turret.saveStream(out, 5, scene));
   EXPECT_TRUE(turret.saveStream(out, 5, scene));
   ASSERT_EQ(16u, out.tell());
   const U8 expected[16] = {'2', 'D', 'A', 'T', 1, 0, 0, 0, '2', 'D', 'A', 'T', 1, 0, 0, 0};
   EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof(expected)));
   k2dLoadedObjects objects;
   MemStream in(16, bytes);
   EXPECT_TRUE(turret.loadStream(in, scene, objects, 0));
   // 12 bytes hold the first header and the tag of the second, but not its version, so the load
   // has to fail.
   MemStream cut(12, bytes);
   OutputCapture capture;
   EXPECT_FALSE(turret.loadStream(cut, scene, objects, 0));
}
