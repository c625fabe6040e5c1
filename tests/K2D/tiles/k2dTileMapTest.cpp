// Tile maps: nodes shared over layers and released with their last tile,
// animations in step and on their own, the order of the map's tick over
// controllers and active tiles (also when a tile deletes or clears itself or
// another, or makes one), a layer's reset whose tile deletes tiles, the layer
// or the map, and the active tile's class checks, datablock check and "2DAT"
// block.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/objects/simManager.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Records its resets and integrations, and runs an action inside its
// integration.
class k2dRecordingTile : public k2dActiveTile
{
   DECLARE_SCRIPT_CLASS(k2dRecordingTile, k2dActiveTile);

public:
   // One log for all tiles, so that it shows the order between them. Being static it outlives a
   // test, which is why the fixture clears it.
   static std::vector<std::string> log;
   // Empty until tileAt() sets it, so the reset during creation is logged as "reset " with nothing
   // after it.
   std::string label;
   std::function<void()> onIntegrate;
   std::function<void()> onReset;

   // The entry is logged before the action runs, so whatever the action deletes or resets shows up
   // after it.
   void resetTile() override
   {
      log.push_back("reset " + label);
      if (onReset)
         onReset();
   }
   void integrateTile(F32, F32, k2dDebugStats&) override
   {
      log.push_back("tile " + label);
      if (onIntegrate)
         onIntegrate();
   }
};
DEFINE_SCRIPT_CLASS(k2dRecordingTile);
std::vector<std::string> k2dRecordingTile::log;

// A class a tile layer must refuse: a plain object that is no active tile.
class k2dNotATile : public SimObject
{
   DECLARE_SCRIPT_CLASS(k2dNotATile, SimObject);

public:
   k2dNotATile() { ++made; }
   // Counts constructions over the whole run, so a test has to compare it with a value taken
   // beforehand.
   static int made;
};
DEFINE_SCRIPT_CLASS(k2dNotATile);
int k2dNotATile::made = 0;

namespace
{
// Gives null when the id belongs to no object or to one that is not a tile layer.
k2dTileLayer* mapLayerOf(S32 id)
{
   return dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(id)));
}
} // namespace

class K2DTileMapTest : public K2DSpriteTest
{
protected:
   // The base set-up creates the scene whose global map is used here, so it goes first. The log is
   // emptied because entries of an earlier test would still be in it.
   void SetUp() override
   {
      K2DSpriteTest::SetUp();
      tileMap = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      ASSERT_NE(nullptr, tileMap);
      k2dRecordingTile::log.clear();
   }

   k2dTileLayer* newLayer(U32 countX, U32 countY)
   {
      return mapLayerOf(tileMap->createTileLayer(countX, countY, 1, 1));
   }
   // Makes the tile through the layer, as a caller would, and labels it afterwards, so its
   // creation reset carries no label. Returns null if the layer made no such tile.
   k2dRecordingTile* tileAt(k2dTileLayer* layer, S32 x, S32 y, const char* label)
   {
      const S32 id = layer->setActiveTile(x, y, "k2dRecordingTile", "");
      auto* tile = dynamic_cast<k2dRecordingTile*>(Sim::findObjectById(SimId(id)));
      if (tile)
         tile->label = label;
      return tile;
   }

   // Belongs to the scene; the fixture only borrows it.
   k2dTileMap* tileMap = nullptr;
};

TEST_F(K2DTileMapTest, StaticNodeIsSharedOverLayersAndFreedWithItsLastTile)
{
   k2dTileLayer* first = newLayer(3, 3);
   k2dTileLayer* second = newLayer(2, 2);
   // The image map may already be in use, so the test compares with this count instead of with
   // fixed numbers.
   const S32 usesBefore = map->getUseCount();
   ASSERT_TRUE(first->setStaticTile(0, 0, "IM", 2));
   ASSERT_TRUE(first->setStaticTile(2, 1, "IM", 2));
   ASSERT_TRUE(second->setStaticTile(1, 1, "IM", 2));
   ASSERT_TRUE(second->setStaticTile(0, 0, "IM", 3));
   // Four tiles need only two nodes: frame 2 is used three times over both layers, frame 3 once.
   // The image map gains one use for each node, not for each tile, hence + 2.
   ASSERT_EQ(2u, tileMap->getTileNodes().size());
   auto* shared = static_cast<cStaticTileNode*>(tileMap->getTileNodes()[0]);
   EXPECT_EQ(3u, shared->useCount);
   EXPECT_EQ(2u, shared->frame);
   EXPECT_EQ(usesBefore + 2, map->getUseCount());

   // Taking one tile from each layer lowers the shared count from 3 to 1, and the node stays.
   first->clearTile(0, 0);
   second->clearTile(1, 1);
   ASSERT_EQ(2u, tileMap->getTileNodes().size());
   EXPECT_EQ(1u, shared->useCount);
   // This was the last tile with frame 2, so its node is gone and the pointer to it must not be
   // used any more. The node left at index 0 is the one for frame 3.
   first->clearTile(2, 1);
   ASSERT_EQ(1u, tileMap->getTileNodes().size());
   EXPECT_EQ(3u, static_cast<cStaticTileNode*>(tileMap->getTileNodes()[0])->frame);
   EXPECT_EQ(usesBefore + 1, map->getUseCount());
   second->clearLayer();
   EXPECT_TRUE(tileMap->getTileNodes().empty());
   EXPECT_EQ(usesBefore, map->getUseCount());
}

TEST_F(K2DTileMapTest, AnimatedTilesShareOneControllerUnlessForcedUnique)
{
   // Four frames in one second give each frame 0.25 s.
   ASSERT_NE(nullptr, makeAnimation("Spin", "animationFrames = \"0 1 2 3\"; animationTime = 1;"));
   k2dTileLayer* layer = newLayer(3, 1);
   ASSERT_TRUE(layer->setAnimatedTile(0, 0, "Spin", false));
   // The loop runs before the second tile is placed. If that tile got a controller of its own, it
   // would start at frame 0 and not share the first tile's progress.
   for (int tick = 0; tick < 10; ++tick)
      scene->processTick();
   ASSERT_TRUE(layer->setAnimatedTile(1, 0, "Spin", false));
   // The last argument forces a node of its own, even though one for the same animation exists.
   ASSERT_TRUE(layer->setAnimatedTile(2, 0, "Spin", true));
   ASSERT_EQ(2u, tileMap->getAnimationNodes().size());
   cTileRecord* early = nullptr;
   cTileRecord* late = nullptr;
   cTileRecord* unique = nullptr;
   layer->getTile(0, 0, early);
   layer->getTile(1, 0, late);
   layer->getTile(2, 0, unique);
   EXPECT_EQ(early->node, late->node);
   EXPECT_EQ(2u, early->node->useCount);
   // References into the nodes, so they show later changes such as the rewind by resetLayer().
   // They hold only while the tiles keep those nodes alive.
   const auto& shared = static_cast<cAnimationTileNode*>(early->node)->controller;
   const auto& own = static_cast<cAnimationTileNode*>(unique->node)->controller;
   // Ten ticks of 32 ms into a 1 s loop of four frames.
   EXPECT_EQ(1, shared.getCurrentFrame());
   // The shared controller is 0.32 s in, past the 0.25 s of frame 0, while the forced one has not
   // been ticked yet.
   EXPECT_EQ(0, own.getCurrentFrame());
   // Searching by animation finds the shared node and not the forced one, which is what lets later
   // tiles join it.
   EXPECT_EQ(early->node, tileMap->findAnimationTileNode(shared.getAnimation()));

   layer->resetLayer();
   EXPECT_EQ(0.0, shared.getAnimationTime());
}

TEST_F(K2DTileMapTest, TickAdvancesControllersThenActiveTilesInArrayOrder)
{
   // The loop is 100 s long, so the clock cannot wrap during the test and its time equals the
   // ticks elapsed.
   ASSERT_NE(nullptr, makeAnimation("Clock", "animationFrames = \"0 1 2 3\"; animationTime = 100;"));
   k2dTileLayer* layer = newLayer(4, 2);
   ASSERT_TRUE(layer->setAnimatedTile(0, 1, "Clock", false));
   const auto& clock = static_cast<cAnimationTileNode*>(tileMap->getAnimationNodes()[0])->controller;
   k2dRecordingTile* a = tileAt(layer, 0, 0, "a");
   tileAt(layer, 1, 0, "b");
   tileAt(layer, 2, 0, "c");
   tileAt(layer, 3, 0, "d");
   ASSERT_NE(nullptr, a);
   // Each was reset once when it was made, before it had its label.
   EXPECT_EQ(std::vector<std::string>(4, "reset "), k2dRecordingTile::log);

   // A negative start value tells a hook that never ran from one that read zero.
   double clockSeenByA = -1;
   a->onIntegrate = [&] { clockSeenByA = clock.getAnimationTime(); };
   k2dRecordingTile::log.clear();
   scene->processTick();
   EXPECT_EQ((std::vector<std::string>{"tile a", "tile b", "tile c", "tile d"}), k2dRecordingTile::log);
   // One full tick is already on the clock when the first tile integrates, so controllers advance
   // before active tiles.
   EXPECT_NEAR(0.032, clockSeenByA, 1e-6);

   // Releasing b moves the last tile, d, into its slot.
   layer->clearTile(1, 0);
   k2dRecordingTile::log.clear();
   // The array goes from a, b, c, d to a, d, c: removal fills the gap with the last entry instead
   // of shifting the rest.
   scene->processTick();
   EXPECT_EQ((std::vector<std::string>{"tile a", "tile d", "tile c"}), k2dRecordingTile::log);
}

TEST_F(K2DTileMapTest, TileDeletedByAnotherTilesIntegrationIsSkippedAndCleared)
{
   k2dTileLayer* layer = newLayer(3, 1);
   k2dRecordingTile* a = tileAt(layer, 0, 0, "a");
   k2dRecordingTile* b = tileAt(layer, 1, 0, "b");
   tileAt(layer, 2, 0, "c");
   ASSERT_NE(nullptr, b);
   // Taken now, since the pointer to b is no longer usable after the tick deletes it.
   const SimId bId = b->getId();
   a->onIntegrate = [b] { b->deleteSelf(); };
   k2dRecordingTile::log.clear();
   scene->processTick();
   // b is deleted before its turn and so gets no call, while c, behind it, still gets one.
   EXPECT_EQ((std::vector<std::string>{"tile a", "tile c"}), k2dRecordingTile::log);
   EXPECT_EQ(nullptr, Sim::findObjectById(bId));
   cTileRecord* record = nullptr;
   // The position remains valid, so getTile() succeeds, but its record is now null.
   EXPECT_TRUE(layer->getTile(1, 0, record));
   EXPECT_EQ(nullptr, record);
   EXPECT_EQ(2u, tileMap->getActiveTileNodes().size());
   EXPECT_EQ(2u, tileMap->getTileNodes().size());

   // The hook still holds the pointer to the deleted b, so it has to go before the next tick.
   a->onIntegrate = nullptr;
   k2dRecordingTile::log.clear();
   scene->processTick();
   EXPECT_EQ((std::vector<std::string>{"tile a", "tile c"}), k2dRecordingTile::log);
}

TEST_F(K2DTileMapTest, EachTileIntegratesOnceATickWhateverAnIntegrationDeletesClearsOrMakes)
{
   enum Action
   {
      Deletes,
      // Clears the target's position, so the map lets go of its tile.
      Clears,
      // Makes a tile "d" at (3, 0).
      Makes
   };
   // The two lists are the full log of the tick in which the action happens and of the one after
   // it.
   struct Case
   {
      const char* what;
      char actor;
      Action action;
      char target;
      std::vector<std::string> tick;
      std::vector<std::string> nextTick;
   };
   // Removing a from a, b, c moves c into the first slot, so the following tick runs c, then b.
   // The tick under way must still reach b and c once each, despite the move. A tile made during a
   // tick logs its creation reset at once but integrates only from the next tick.
   const Case cases[] = {
      {"a tile deleting itself", 'a', Deletes, 'a', {"tile a", "tile b", "tile c"}, {"tile c", "tile b"}},
      {"a tile deleting one that went before it", 'b', Deletes, 'a', {"tile a", "tile b", "tile c"},
       {"tile c", "tile b"}},
      {"a tile clearing its own position", 'a', Clears, 'a', {"tile a", "tile b", "tile c"}, {"tile c", "tile b"}},
      {"a tile clearing the position of one still to come", 'a', Clears, 'b', {"tile a", "tile c"},
       {"tile a", "tile c"}},
      {"a tile making another", 'a', Makes, 0, {"tile a", "reset ", "tile b", "tile c"},
       {"tile a", "tile b", "tile c", "tile d"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      k2dTileLayer* layer = newLayer(4, 1);
      std::map<char, k2dRecordingTile*> tiles;
      for (char label : {'a', 'b', 'c'})
         tiles[label] = tileAt(layer, label - 'a', 0, std::string(1, label).c_str());
      // Limits the action to the first integration; an actor that survives would otherwise repeat
      // it in the second tick.
      bool acted = false;
      tiles[c.actor]->onIntegrate = [&] {
         if (acted)
            return;
         acted = true;
         if (c.action == Deletes)
            tiles[c.target]->deleteSelf();
         else if (c.action == Clears)
            layer->clearTile(c.target - 'a', 0);
         else
            tileAt(layer, 3, 0, "d");
      };
      k2dRecordingTile::log.clear();
      scene->processTick();
      EXPECT_EQ(c.tick, k2dRecordingTile::log);
      k2dRecordingTile::log.clear();
      scene->processTick();
      EXPECT_EQ(c.nextTick, k2dRecordingTile::log);
      // All layers share one map, so tiles left over from this case would integrate in the next
      // one and spoil its log.
      layer->deleteSelf();
   }
}

TEST_F(K2DTileMapTest, AResetThatDeletesTilesTheLayerOrTheMapEndsTheLayersResetSafely)
{
   struct Case
   {
      const char* what;
      std::function<void(k2dTileMap*, k2dTileLayer*, std::map<char, k2dRecordingTile*>&)> deletion;
      std::vector<std::string> resets;
   };
   // Deleting c leaves only b to be reset after a. Deleting a itself does not keep b and c from
   // their resets. Once the layer or the map is deleted, no further tile is reset.
   const Case cases[] = {
      {"another tile", [](k2dTileMap*, k2dTileLayer*, auto& tiles) { tiles['c']->deleteSelf(); },
       {"reset a", "reset b"}},
      {"itself", [](k2dTileMap*, k2dTileLayer*, auto& tiles) { tiles['a']->deleteSelf(); },
       {"reset a", "reset b", "reset c"}},
      {"the layer", [](k2dTileMap*, k2dTileLayer* layer, auto&) { layer->deleteSelf(); }, {"reset a"}},
      // Last: the scene's map is gone after it.
      {"the map", [](k2dTileMap* map, k2dTileLayer*, auto&) { map->deleteSelf(); }, {"reset a"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      k2dTileLayer* layer = newLayer(3, 1);
      // Kept because the layer may be deleted during its own reset, after which its pointer cannot
      // be asked for the id.
      const SimId layerId = layer->getId();
      std::map<char, k2dRecordingTile*> tiles;
      for (char label : {'a', 'b', 'c'})
         tiles[label] = tileAt(layer, label - 'a', 0, std::string(1, label).c_str());
      bool deleted = false;
      tiles['a']->onReset = [&] {
         if (deleted)
            return;
         // Set before the deletion, so a reset that the deletion might cause cannot start it a
         // second time.
         deleted = true;
         c.deletion(tileMap, layer, tiles);
      };
      k2dRecordingTile::log.clear();
      layer->resetLayer();
      EXPECT_EQ(c.resets, k2dRecordingTile::log);
      // Looked up by id, since the pointer may be stale. A layer that survived its reset is
      // removed so that the next case starts without its tiles.
      if (Sim::findObjectById(layerId))
         layer->deleteSelf();
   }
}

TEST_F(K2DTileMapTest, OnlyActiveTileClassesAreMadeByName)
{
   k2dTileLayer* layer = newLayer(1, 1);
   const int madeBefore = k2dNotATile::made;
   OutputCapture capture;
   EXPECT_EQ(0, layer->setActiveTile(0, 0, "k2dNotATile", ""));
   // The class is refused before an object of it is constructed, not made and then thrown away.
   EXPECT_EQ(madeBefore, k2dNotATile::made);
   // The map reports the refusal first and the layer then reports that it got no tile, so both
   // lines are expected.
   EXPECT_TRUE(hasLine(capture, "k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (k2dNotATile)"));
   EXPECT_TRUE(hasLine(capture, "k2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!"));
   // The refusal leaves no node behind, and the same position accepts a proper class afterwards.
   EXPECT_TRUE(tileMap->getTileNodes().empty());
   EXPECT_NE(0, layer->setActiveTile(0, 0, "k2dRecordingTile", ""));
}

TEST_F(K2DTileMapTest, ActiveTileRefusesADatablockThatIsNotValid)
{
   // It gets a name but is not registered, which is what makes it invalid. setDatablock() takes it
   // without complaint; the refusal comes when the tile is added.
   auto* unregistered = new k2dActiveTileDatablock;
   unregistered->assignName("Unadded");
   k2dActiveTile tile;
   tile.setDatablock(unregistered);
   OutputCapture capture;
   EXPECT_FALSE(tile.addToSimulation());
   EXPECT_TRUE(hasLine(capture, "k2dActiveTile::onAdd() - k2dActiveTile Datablock is invalid! (Unadded)"));
   // Not registered with the simulation, so the test has to delete it itself.
   delete unregistered;

   // Having no datablock at all is allowed.
   k2dActiveTile plain;
   EXPECT_TRUE(plain.addToSimulation());
   // The tile lives on the stack, so it has to leave the simulation before the scope ends.
   plain.removeFromSimulation();
}

TEST_F(K2DTileMapTest, ActiveTileBlockIsWrittenOncePerPassAndChecked)
{
   k2dActiveTile tile;
   U8 bytes[32] = {};
   MemStream out(sizeof(bytes), bytes);
   // The second argument identifies the pass. The repeated call with 7 succeeds but writes
   // nothing, so the stream stays at 8 bytes; with 8 a second block follows and ends at 16.
   EXPECT_TRUE(tile.saveStream(out, 7, scene));
   EXPECT_TRUE(tile.saveStream(out, 7, scene));
   EXPECT_EQ(8u, out.tell());
   // Four characters of tag, then version 1 as a 32-bit number with its low byte first.
   const U8 expected[8] = {'2', 'D', 'A', 'T', 1, 0, 0, 0};
   EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof(expected)));
   EXPECT_TRUE(tile.saveStream(out, 8, scene));
   EXPECT_EQ(16u, out.tell());

   k2dLoadedObjects loaded;
   MemStream good(8, bytes);
   EXPECT_TRUE(tile.loadStream(good, scene, loaded, 0));
   struct Row
   {
      U8 block[8];
      const char* message;
   };
   // Each block differs from the good one in a single byte, first in the tag and then in the
   // version, so each of the two checks fails on its own.
   const Row rows[] = {
      {{'2', 'D', 'A', 'X', 1, 0, 0, 0}, "k2dActiveTile::loadStream() - Invalid Stream Header ID!"},
      {{'2', 'D', 'A', 'T', 2, 0, 0, 0}, "k2dActiveTile::loadStream() - Could not find handler for Version 2!"},
   };
   for (const Row& row : rows)
   {
      // The row is const, so the stream works on a writable copy.
      U8 block[8];
      std::memcpy(block, row.block, sizeof(block));
      MemStream in(sizeof(block), block);
      OutputCapture capture;
      EXPECT_FALSE(tile.loadStream(in, scene, loaded, 0));
      EXPECT_TRUE(hasLine(capture, row.message)) << row.message;
   }
}

TEST_F(K2DTileMapTest, TileBodiesFollowTheTileSizeAndRefusedSizesChangeNothing)
{
   k2dTileLayer* layer = newLayer(2, 1);
   ASSERT_NE(0, layer->setActiveTile(1, 0, "k2dActiveTile", ""));
   cTileRecord* record = nullptr;
   layer->getTile(1, 0, record);
   ASSERT_NE(nullptr, record);
   // A tile's body is named after its position, x then y, and is owned by the layer, not by the
   // active tile.
   EXPECT_STREQ("1 0", record->physics.getName());
   EXPECT_EQ(static_cast<k2dPhysicsOwner*>(layer), record->physics.getOwner());
   EXPECT_TRUE(record->physics.getImmovable());
   EXPECT_FALSE(record->collisionActive);
   // The new size also reaches bodies that already exist, not just those of tiles made later.
   EXPECT_TRUE(layer->setTileSize(2, 3));
   EXPECT_EQ(Point2F(2, 3), record->physics.getSize());
   // Zero, negative, not-a-number and infinite sizes, the faulty value once in the second place.
   // The body must keep 2 by 3 after each refusal.
   const F32 refused[][2] = {{0, 1}, {-1, 1}, {1, std::nanf("")}, {INFINITY, 1}};
   for (const auto& size : refused)
   {
      EXPECT_FALSE(layer->setTileSize(size[0], size[1]));
      EXPECT_EQ(Point2F(2, 3), record->physics.getSize());
   }
   k2dCollisionStatus status;
   // Asked as the sending side of a collision, the layer reports none even though it holds a tile.
   EXPECT_FALSE(layer->checkCollisionSend(0.032f, status));
}
