// Collision queries on tile layers: one placement per body and scene tick,
// aligned and rotated, tiles that are not collision-active left out, a
// wrapped layer listing a body twice, and tile bodies kept alive for the
// collision pass when their tiles, layer or map go during it.
#include "K2D/support/k2dSpriteFixture.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/objects/simManager.h"

#include <gtest/gtest.h>

class K2DTileQueryTest : public K2DSpriteTest
{
protected:
   void SetUp() override
   {
      K2DSpriteTest::SetUp();
      tileMap = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      ASSERT_NE(nullptr, tileMap);
      makeLayer();
   }

   // A full 4 x 4 layer, corner 0 at (-2, -2), 4 x 4 units, (2, 1) solid.
   void makeLayer()
   {
      layer = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(tileMap->createTileLayer(4, 4, 1, 1))));
      ASSERT_NE(nullptr, layer);
      layer->setPosition(Point2F(0, 0));
      layer->setSize(Point2F(4, 4));
      layer->updateSpatialConfig(false);
      for (S32 y = 0; y < 4; ++y)
         for (S32 x = 0; x < 4; ++x)
            ASSERT_TRUE(layer->setStaticTile(x, y, "IM", 0));
      ASSERT_TRUE(layer->setTileCollisionActive(2, 1, true));
   }

   k2dPhysics* bodyAt(S32 x, S32 y)
   {
      cTileRecord* record = nullptr;
      layer->getTile(x, y, record);
      return record ? &record->physics : nullptr;
   }
   std::vector<k2dPhysics*> query(const RectF& area)
   {
      const Vector<k2dPhysics*>& list = layer->getCollisionPhysicsList(area);
      return std::vector<k2dPhysics*>(list.begin(), list.end());
   }

   const RectF everything = RectF(Point2F(-10, -10), Point2F(20, 20));
   k2dTileMap* tileMap = nullptr;
   k2dTileLayer* layer = nullptr;
};

TEST_F(K2DTileQueryTest, OneBodyPlacedOncePerTick)
{
   struct Case
   {
      F32 rotation;
      Point2F centre;
   };
   // Turned by 90 degrees, corner 0 lies at (2, -2) with x running down and
   // y running left.
   const Case cases[] = {{0.0f, Point2F(0.5f, -0.5f)}, {90.0f, Point2F(0.5f, 0.5f)}};
   for (const Case& c : cases)
   {
      layer->setRotation(c.rotation);
      layer->updateSpatialConfig(false);
      scene->processTick();
      k2dPhysics* body = bodyAt(2, 1);
      ASSERT_EQ(query(everything), std::vector<k2dPhysics*>{body}) << c.rotation;
      EXPECT_NEAR(body->getPosition().x, c.centre.x, 1e-4f) << c.rotation;
      EXPECT_NEAR(body->getPosition().y, c.centre.y, 1e-4f) << c.rotation;
      EXPECT_NEAR(body->getRotation(), c.rotation, 1e-4f);
      // A response moves the body; a second query in the same tick (another
      // mover) gets it as it is.
      body->setPosition(Point2F(9, 9));
      EXPECT_EQ(query(RectF(c.centre - Point2F(0.25f, 0.25f), Point2F(0.5f, 0.5f))), std::vector<k2dPhysics*>{body});
      EXPECT_EQ(body->getPosition(), Point2F(9, 9));
      scene->processTick();
      EXPECT_EQ(query(everything), std::vector<k2dPhysics*>{body});
      EXPECT_NEAR(body->getPosition().x, c.centre.x, 1e-4f);
      EXPECT_NEAR(body->getPosition().y, c.centre.y, 1e-4f);
   }
}

TEST_F(K2DTileQueryTest, ListsOnlyCollisionActiveTilesUnderTheArea)
{
   struct Case
   {
      RectF area;
      size_t bodies;
   };
   const Case cases[] = {
      {RectF(Point2F(0.1f, -0.9f), Point2F(0.2f, 0.2f)), 1},
      {RectF(Point2F(-1.9f, -0.9f), Point2F(1.5f, 0.5f)), 0},
      {RectF(Point2F(1.5f, 1.5f), Point2F(5, 5)), 0},
      {RectF(Point2F(20, 20), Point2F(1, 1)), 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(query(c.area).size(), c.bodies) << c.area.point.x << " " << c.area.point.y;
   layer->setTileCollisionActive(2, 1, false);
   EXPECT_TRUE(query(everything).empty());
}

TEST_F(K2DTileQueryTest, WrappedLayerListsABodyTwiceAndPlacesItOnce)
{
   layer->setTileCollisionActive(2, 1, false);
   layer->setTileCollisionActive(0, 1, true);
   layer->setWrap(true, false);
   layer->setPanPosition(0.5f, 0);
   k2dPhysics* body = bodyAt(0, 1);
   EXPECT_EQ(query(everything), (std::vector<k2dPhysics*>{body, body}));
   // Placed at the first cell met: the half column before corner 0.
   EXPECT_NEAR(body->getPosition().x, -2.0f, 1e-4f);
   EXPECT_NEAR(body->getPosition().y, -0.5f, 1e-4f);
}

TEST_F(K2DTileQueryTest, BodiesHandedOutOutliveTheirTilesUntilTheMapTicks)
{
   // Each action runs while a pass would still hold the body; the body must
   // stay readable until the map's next tick frees it.
   struct Case
   {
      const char* name;
      void (*action)(k2dTileLayer*, k2dTileMap*);
   };
   const Case cases[] = {
      {"clear the tile", [](k2dTileLayer* l, k2dTileMap*) { l->clearTile(2, 1); }},
      {"clear the layer", [](k2dTileLayer* l, k2dTileMap*) { l->clearLayer(); }},
      {"resize the layer", [](k2dTileLayer* l, k2dTileMap*) { l->resizeLayer(1, 1); }},
      {"set another tile", [](k2dTileLayer* l, k2dTileMap*) { l->setStaticTile(2, 1, "IM", 1); }},
   };
   for (const Case& c : cases)
   {
      makeLayer();
      k2dPhysics* body = bodyAt(2, 1);
      ASSERT_EQ(query(everything).size(), 1u) << c.name;
      const size_t retiredBefore = tileMap->getRetiredRecordCount();
      c.action(layer, tileMap);
      EXPECT_EQ(tileMap->getRetiredRecordCount(), retiredBefore + 1) << c.name;
      // Read as the pass would: under the sanitizers a freed body fails here.
      EXPECT_EQ(body->getPosition(), Point2F(0.5f, -0.5f)) << c.name;
      scene->processTick();
      EXPECT_EQ(tileMap->getRetiredRecordCount(), 0u) << c.name;
      layer->deleteSelf();
   }
}

TEST_F(K2DTileQueryTest, TilesNeverQueriedAreFreedAtOnce)
{
   ASSERT_NE(bodyAt(1, 1), nullptr);
   ASSERT_EQ(tileMap->getRetiredRecordCount(), 0u);
   layer->clearTile(1, 1);
   EXPECT_EQ(bodyAt(1, 1), nullptr);
   layer->clearLayer();
   EXPECT_EQ(bodyAt(2, 1), nullptr);
   EXPECT_EQ(tileMap->getRetiredRecordCount(), 0u);

   // The same clearing after a query hands a body out keeps that one.
   makeLayer();
   ASSERT_EQ(query(everything).size(), 1u);
   layer->clearLayer();
   EXPECT_EQ(tileMap->getRetiredRecordCount(), 1u);
}

TEST_F(K2DTileQueryTest, LayerOrMapDeletedDuringThePassKeepsTheBody)
{
   for (bool deleteMap : {false, true})
   {
      k2dPhysics* body = bodyAt(2, 1);
      ASSERT_EQ(query(everything).size(), 1u);
      {
         DeferredDestructionScope pass;
         if (deleteMap)
            tileMap->deleteSelf();
         else
            layer->deleteSelf();
         EXPECT_FALSE(layer->isRegistered());
         EXPECT_EQ(body->getPosition(), Point2F(0.5f, -0.5f));
      }
      scene->processTick();
      if (!deleteMap)
         makeLayer();
   }
}
