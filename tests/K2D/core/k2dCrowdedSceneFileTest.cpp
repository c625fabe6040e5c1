// Scene files whose size once cost time or memory growing with the square of
// their objects: a chain of objects each mounted to the one before, and
// objects stacked at one spot that all collide. Each is loaded small and its
// look-ups or its stored collisions are counted.
#include "K2D/support/k2dSceneFileWriter.h"
#include "K2D/support/k2dSceneTest.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class K2DCrowdedSceneFile : public K2DSceneTest
{
protected:
   // An object that collides with every layer and group and moves nothing
   // by itself.
   static ObjectBlockFields plainObject(U32 serial)
   {
      ObjectBlockFields fields;
      fields.serial = serial;
      fields.paused = false;
      fields.visible = true;
      fields.layer = 0;
      fields.graphGroup = 0;
      fields.worldLimitCallback = false;
      fields.physicsSend = true;
      fields.collisionLayers = ~0u;
      fields.collisionGroups = ~0u;
      fields.collisionCallback = false;
      fields.physics.positionTargetActive = false;
      fields.physics.linearVelocity = {0, 0};
      fields.physics.angularVelocity = 0;
      fields.physics.constantForce = {0, 0};
      return fields;
   }

   bool load(SceneFileWriter& w, k2dLoadedObjects& loaded)
   {
      MemStream stream(U32(w.bytes.size()), w.bytes.data(), true, false);
      return scene->loadStream(stream, scene, loaded, 0);
   }
};

// Each object names the one before it as its mount parent: every look-up by
// serial takes one step, so the load examines as many entries as it mounts.
TEST_F(K2DCrowdedSceneFile, AChainOfMountedObjectsLooksEachParentUpInOneStep)
{
   const U32 count = 300;
   SceneFileWriter w;
   w.sceneHeader(3, SceneBlockFields(), count);
   for (U32 i = 0; i < count; ++i)
   {
      ObjectBlockFields fields = plainObject(i + 1);
      fields.activeSend = fields.activeReceive = false;
      fields.mounted = i > 0;
      fields.parentSerial = i;
      w.sceneObject("k2dSceneObject", 11, fields);
   }
   k2dLoadedObjects loaded;
   ASSERT_TRUE(load(w, loaded));
   ASSERT_EQ(count, loaded.count());
   for (U32 i = 1; i < count; ++i)
      ASSERT_EQ(loaded.at(i - 1), loaded.at(i)->getMountParent()) << "object " << i;
   EXPECT_LE(loaded.getEntriesExamined(), U64(count));
}

// A serial that names no earlier object leaves its object unmounted, and a
// serial named twice finds the first object that holds it.
TEST_F(K2DCrowdedSceneFile, SerialsNamingNothingOrTwiceFindTheFirstOrNone)
{
   SceneFileWriter w;
   w.sceneHeader(3, SceneBlockFields(), 4);
   const U32 serials[] = {7, 7, 8, 9};
   const U32 parents[] = {0, 0, 7, 42};
   for (U32 i = 0; i < 4; ++i)
   {
      ObjectBlockFields fields = plainObject(serials[i]);
      fields.mounted = parents[i] != 0;
      fields.parentSerial = parents[i];
      w.sceneObject("k2dSceneObject", 11, fields);
   }
   k2dLoadedObjects loaded;
   ASSERT_TRUE(load(w, loaded));
   EXPECT_EQ(loaded.at(0), loaded.at(2)->getMountParent());
   EXPECT_EQ(nullptr, loaded.at(3)->getMountParent());
   EXPECT_EQ(loaded.at(0), loaded.findBySerial(7));
   EXPECT_EQ(nullptr, loaded.findBySerial(42));
}

// Objects stacked at one spot all collide with one another: a tick keeps no
// object's room for a collision with every other one.
TEST_F(K2DCrowdedSceneFile, ObjectsStackedAtOneSpotKeepNoRoomForEveryPair)
{
   const U32 count = 150;
   SceneFileWriter w;
   SceneBlockFields running;
   running.paused = false;
   running.force = {0, 0};
   w.sceneHeader(3, running, count);
   for (U32 i = 0; i < count; ++i)
      w.sceneObject("k2dSceneObject", 11, plainObject(i + 1));
   k2dLoadedObjects loaded;
   ASSERT_TRUE(load(w, loaded));
   for (U32 tick = 0; tick < 3; ++tick)
      scene->processTick();

   size_t stored = 0;
   for (U32 i = 0; i < loaded.count(); ++i)
      stored += loaded.at(i)->getCollisionCandidates().capacity();
   EXPECT_LE(stored, size_t(count));
   EXPECT_GT(scene->getPreviousDebugStats().actualCollisions, 0u);
}
} // namespace
