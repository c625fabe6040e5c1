// Tile-layer and tile-map files: the bytes written, what a round trip keeps
// (texts in their letter case, flags, shared nodes, version-2 blocks, looks
// that can't be written), and crafted files refused with their messages,
// making no object and keeping no file open.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/support/k2dFileBytes.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "K2D/support/k2dTileFileWriter.h"
#include "K2D/tiles/k2dTestTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/growingMemStream.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Null if the id finds no object or one of another class, so callers can check a failed creation
// with one assertion.
k2dTileLayer* layerOf(S32 id)
{
   return dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(id)));
}

// The range must lie inside the vector; nothing here checks it.
std::vector<U8> bytesAt(const std::vector<U8>& bytes, size_t from, size_t count)
{
   return std::vector<U8>(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

// Joins the captured console output for failure messages, so a missing line can be compared with
// what was really printed.
std::string allLines(const OutputCapture& capture)
{
   std::string all;
   for (const std::string& line : capture.texts())
      all += line + "\n";
   return all;
}
} // namespace

// Adds the scene's tile map to the sprite fixture, together with helpers that make layers, move
// raw files in and out of the game folder and look into cells. The tests go two ways: they save
// real layers and compare or reload the bytes, or they build files with TileFileWriter and check
// what the loader keeps, prints and leaves behind. The layers belong to tileMap, and a map load
// replaces them, so layer pointers taken before one must not be used after it.
class K2DTileFileTest : public K2DSpriteTest
{
protected:
   void SetUp() override
   {
      K2DSpriteTest::SetUp();
      // The scene supplies this map, so the tests neither create nor free it.
      tileMap = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      ASSERT_NE(nullptr, tileMap);
   }
   void TearDown() override
   {
      // The preference is a console global that outlives the fixture, so a value set by one test
      // would reach the next.
      Con::writeVariable("$pref::K2D::warnFileDeprecated", "");
      K2DSpriteTest::TearDown();
   }

   k2dTileLayer* newLayer(U32 countX, U32 countY) { return layerOf(tileMap->createTileLayer(countX, countY, 1, 1)); }

   std::vector<U8> readFile(const char* name) const { return readFileBytes(mGame, name); }
   void writeFile(const char* name, const std::vector<U8>& bytes) { writeFileBytes(mGame, name, bytes); }

   // The layer's stream read into another layer, as a file would carry it.
   static bool passThrough(k2dTileLayer* from, k2dTileLayer* to)
   {
      GrowingMemStream stream;
      // Each call begins a new save pass, because an object already written in a pass is left out
      // when saved again in the same one.
      if (!from->saveStream(stream, from->getSceneGraph()->beginSavePass(), 1))
         return false;
      // Writing left the position at the end; the load must start from the first byte.
      stream.seek(0);
      return to->loadStream(stream, to->getSceneGraph(), k2dLoadedObjects(), 0);
   }

   static cTileRecord* tile(k2dTileLayer* layer, S32 x, S32 y)
   {
      // Starts as null, which is also what the tests expect for an empty cell.
      cTileRecord* record = nullptr;
      layer->getTile(x, y, record);
      return record;
   }

   k2dTileMap* tileMap = nullptr;
};

// The bytes of a little-endian value, appended.
template <class T>
void append(std::vector<U8>& bytes, T value)
{
   // The type of the argument decides how many bytes are added, which is why callers write 3u or
   // 1.0f: each gives four.
   const U8* begin = reinterpret_cast<const U8*>(&value);
   bytes.insert(bytes.end(), begin, begin + sizeof(value));
}

void appendText(std::vector<U8>& bytes, const char* text)
{
   // The terminating zero is left out, since texts in these files carry a length or have a fixed
   // size.
   bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// Builds the expected bytes by hand from the layer's tag onwards and compares them with the saved
// file. Only the phases and the physics bodies are taken from the live tiles.
TEST_F(K2DTileFileTest, LayerFileBytes)
{
   k2dTileLayer* layer = newLayer(2, 3);
   // The tiles are set in the opposite order to the file's, so the comparison also shows that the
   // order comes from the grid and not from the calls.
   ASSERT_NE(0, layer->setActiveTile(1, 0, "k2dTestTile", ""));
   ASSERT_NE(0, layer->setActiveTile(0, 2, "k2dTestTile", ""));
   ASSERT_TRUE(layer->setTileFlip(1, 0, true, false));
   // Gives the tiles a phase above 0, which could otherwise not be told from zero bytes.
   for (int tick = 0; tick < 5; ++tick)
      scene->processTick();
   ASSERT_TRUE(layer->saveTileLayer("./level1.tl"));
   const std::vector<U8> bytes = readFile("level1.tl");

   std::vector<U8> expected;
   appendText(expected, "2DTL");
   // Version 3, then 2 columns and 3 rows.
   for (U32 value : {3u, 2u, 3u})
      append(expected, value);
   append(expected, 1.0f);
   append(expected, 1.0f);
   // Two wrap flags of one byte, then pan and auto pan as four floats, all zero.
   expected.insert(expected.end(), 2 + 16, 0);
   // Column 0, then column 1; rows 0 to 2 inside.
   expected.insert(expected.end(), {0, 0});
   // Cells are written column by column. The two zeros before this loop are (0, 0) and (0, 1), the
   // loop adds (0, 2) and (1, 0), and the two zeros after it are (1, 1) and (1, 2).
   for (const Point2I at : {Point2I(0, 2), Point2I(1, 0)})
   {
      cTileRecord* record = tile(layer, at.x, at.y);
      ASSERT_NE(nullptr, record);
      // The static casts hold because both cells were filled with this class above.
      auto* testTile = static_cast<k2dTestTile*>(static_cast<cActiveTileNode*>(record->node)->activeTile);
      ASSERT_GT(testTile->getPhase(), 0.0f);
      // After the byte that marks a filled cell comes the node type, 2 for an active tile, then
      // the class name behind its length of 11 and the length of an empty datablock name.
      expected.push_back(1);
      append(expected, 2u);
      expected.push_back(11);
      appendText(expected, "k2dTestTile");
      expected.push_back(0);
      // Two blocks with the same tag and version follow each other, and the phase belongs to the
      // second.
      for (int level = 0; level < 2; ++level)
      {
         appendText(expected, "2DAT");
         append(expected, 1u);
      }
      append(expected, testTile->getPhase());
      // The body is saved separately in a pass of its own, as the file's pass has already written
      // it. This test thus checks where the body lies, not what is in it.
      GrowingMemStream body;
      ASSERT_TRUE(record->physics.saveStream(body, scene->beginSavePass()));
      ASSERT_EQ(0, std::memcmp(body.data(), "2DPM", 4));
      expected.insert(expected.end(), body.data(), body.data() + body.totalSize());
      // The lengths of custom data and script, then script actioned, collision active, flip x and
      // flip y. Only the tile at (1, 0) was flipped.
      expected.insert(expected.end(), {0, 0, 0, 0, U8(record->flipX), 0});
   }
   expected.insert(expected.end(), {0, 0});

   // The layer's scene-object block comes first in the file, so the comparison starts at the tag.
   const size_t at = findBytes(bytes, "2DTL");
   ASSERT_NE(std::string::npos, at);
   EXPECT_EQ(expected, bytesAt(bytes, at, bytes.size() - at));
   // The same end spelled out in numbers: six tail bytes of the tile at (1, 0) with flip x set,
   // then two empty cells.
   EXPECT_EQ((std::vector<U8>{0, 0, 0, 0, 1, 0, 0, 0}), bytesAt(bytes, bytes.size() - 8, 8));
}

TEST_F(K2DTileFileTest, TestTilePhaseIsReadThenResetByAFileLoad)
{
   k2dTileLayer* layer = newLayer(1, 1);
   ASSERT_NE(0, layer->setActiveTile(0, 0, "k2dTestTile", ""));
   for (int tick = 0; tick < 5; ++tick)
      scene->processTick();
   // Only for layers whose cell (0, 0) holds a test tile, since neither cast is checked.
   const auto testTileOf = [](k2dTileLayer* l) {
      return static_cast<k2dTestTile*>(static_cast<cActiveTileNode*>(tile(l, 0, 0)->node)->activeTile);
   };
   const F32 phase = testTileOf(layer)->getPhase();
   ASSERT_GT(phase, 0.0f);
   ASSERT_TRUE(layer->saveTileLayer("phase.tl"));
   k2dTileLayer* streamed = newLayer(1, 1);
   ASSERT_TRUE(passThrough(layer, streamed));
   // Reading the stream directly keeps the phase exactly, which shows that it is stored and read.
   EXPECT_EQ(phase, testTileOf(streamed)->getPhase());
   k2dTileLayer* loaded = newLayer(1, 1);
   ASSERT_TRUE(loaded->loadTileLayer("phase.tl"));
   // Loading the same kind of layer through a file ends with the phase at 0, so the reset comes
   // after the read. Code that needs the saved phase can't rely on loadTileLayer().
   EXPECT_EQ(0.0f, testTileOf(loaded)->getPhase());
}

TEST_F(K2DTileFileTest, MapFileHoldsItsBlockAfterTheSceneObjectBlock)
{
   newLayer(2, 1);
   newLayer(1, 1);
   ASSERT_TRUE(tileMap->saveTileMap("./world.tm"));
   const std::vector<U8> bytes = readFile("world.tm");
   const size_t at = findBytes(bytes, "2DTM");
   ASSERT_NE(std::string::npos, at);
   // The object block has to come first, because the loader reads the file from front to back.
   EXPECT_LT(findBytes(bytes, "2DSO"), at);
   // Behind the 4-byte tag stand the version, 2, and the number of layers, also 2 here.
   EXPECT_EQ((std::vector<U8>{2, 0, 0, 0, 2, 0, 0, 0}), bytesAt(bytes, at + 4, 8));
}

TEST_F(K2DTileFileTest, RoundTrips)
{
   ASSERT_NE(nullptr, makeAnimation("Spin", "animationFrames = \"0 1 2 3\"; animationTime = 1;"));
   struct Case
   {
      const char* name;
      std::function<void(k2dTileLayer*)> setUp;
      std::function<void(k2dTileLayer*)> check;
   };
   const Case cases[] = {
      {"texts and flags",
       [](k2dTileLayer* l) {
          ASSERT_TRUE(l->setStaticTile(1, 0, "IM", 3));
          l->setTileCustomData(1, 0, "7");
          l->setTileScript(1, 0, "s");
          cTileRecord* record = tile(l, 1, 0);
          // Set on the record itself, while the other flags go through the layer's setters.
          record->scriptActioned = true;
          l->setTileCollisionActive(1, 0, true);
          l->setTileFlip(1, 0, true, true);
       },
       [](k2dTileLayer* l) {
          cTileRecord* record = tile(l, 1, 0);
          ASSERT_NE(nullptr, record);
          EXPECT_STREQ("7", record->customData);
          EXPECT_STREQ("s", record->script);
          EXPECT_TRUE(record->scriptActioned && record->collisionActive && record->flipX && record->flipY);
          EXPECT_EQ(3u, static_cast<cStaticTileNode*>(record->node)->frame);
          EXPECT_EQ(nullptr, tile(l, 0, 0));
       }},
      {"a script keeps its letter case beside its lower-case twin",
       [](k2dTileLayer* l) {
          // Puts the lower-case text into the string table first. A load that looked strings up
          // without regard to case would then get this twin back instead of "Hi".
          StringTable::intern("echo(\"hi\")", false);
          ASSERT_TRUE(l->setStaticTile(0, 0, "IM", 0));
          l->setTileScript(0, 0, "echo(\"Hi\")");
          l->setTileCustomData(0, 0, "Mixed Case");
       },
       [](k2dTileLayer* l) {
          EXPECT_STREQ("echo(\"Hi\")", tile(l, 0, 0)->script);
          EXPECT_STREQ("Mixed Case", tile(l, 0, 0)->customData);
       }},
      {"animated tiles share a node, a unique one keeps its own",
       [](k2dTileLayer* l) {
          // The last argument asks for a node of the tile's own: the first two tiles share one,
          // the third doesn't.
          ASSERT_TRUE(l->setAnimatedTile(0, 0, "Spin", false));
          ASSERT_TRUE(l->setAnimatedTile(1, 0, "Spin", false));
          ASSERT_TRUE(l->setAnimatedTile(0, 1, "Spin", true));
       },
       [this](k2dTileLayer* l) {
          EXPECT_EQ(tile(l, 0, 0)->node, tile(l, 1, 0)->node);
          EXPECT_NE(tile(l, 0, 0)->node, tile(l, 0, 1)->node);
          // Three tiles but two nodes: one shared, one unique.
          EXPECT_EQ(2u, tileMap->getAnimationNodes().size());
       }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      k2dTileLayer* layer = newLayer(2, 2);
      c.setUp(layer);
      // Read back into the same layer: its old tiles go before the new ones
      // are set, so only what the stream holds can share.
      ASSERT_TRUE(passThrough(layer, layer));
      c.check(layer);
      // Removing the layers must also release the nodes, and it leaves an empty map for the next
      // case.
      tileMap->deleteAllLayers();
      EXPECT_TRUE(tileMap->getTileNodes().empty());
   }
}

TEST_F(K2DTileFileTest, VersionTwoBlocksHaveNoCustomDataAndWarnOnlyWhenAsked)
{
   TileEntryTail tail;
   tail.customData = "7";
   tail.script = "s";
   // Four combinations of version and preference; only version 2 with the preference at "1" may
   // print the warning.
   for (const U32 version : {3u, 2u})
      for (const char* warn : {"0", "1"})
      {
         SCOPED_TRACE(std::to_string(version) + " warn " + warn);
         TileLayerHeader header;
         header.version = version;
         header.countX = header.countY = 1;
         TileFileWriter file;
         file.layerHeader(header);
         // For version 2 the writer leaves the custom data out, although the tail has one, so the
         // script follows the body directly. A loader that expected the missing text would take
         // the script for it.
         file.staticTile("IM", 1, version, tail);
         writeFile("old.tl", file.bytes);
         Con::writeVariable("$pref::K2D::warnFileDeprecated", warn);
         k2dTileLayer* layer = newLayer(1, 1);
         OutputCapture capture;
         ASSERT_TRUE(layer->loadTileLayer("old.tl")) << allLines(capture);
         // The "7" survives only in version 3; the script must come through in both.
         EXPECT_STREQ(version == 3 ? "7" : "", tile(layer, 0, 0)->customData);
         EXPECT_STREQ("s", tile(layer, 0, 0)->script);
         EXPECT_EQ(version == 2 && warn[0] == '1',
                   hasLine(capture, "k2dTileLayer::loadStream() - Loading Deprecated Version 2! (Save as higher "
                                    "version!)"));
         layer->deleteSelf();
      }
}

TEST_F(K2DTileFileTest, StaticTilesOfOneFrameShareOneNodeAfterAMapLoad)
{
   k2dTileLayer* first = newLayer(2, 1);
   k2dTileLayer* second = newLayer(1, 2);
   // Two tiles in different layers use frame 2 and a third uses frame 1, so two nodes should serve
   // three tiles.
   ASSERT_TRUE(first->setStaticTile(1, 0, "IM", 2));
   ASSERT_TRUE(second->setStaticTile(0, 1, "IM", 2));
   ASSERT_TRUE(second->setStaticTile(0, 0, "IM", 1));
   ASSERT_TRUE(tileMap->saveTileMap("world.tm"));
   // Loading into the same map replaces its layers, so first and second are not used again and the
   // new layers are looked up by index.
   ASSERT_TRUE(tileMap->loadTileMap("world.tm"));
   ASSERT_EQ(2u, tileMap->getTileLayerCount());
   k2dTileLayer* loadedFirst = layerOf(tileMap->getTileLayer(0));
   k2dTileLayer* loadedSecond = layerOf(tileMap->getTileLayer(1));
   EXPECT_EQ(2u, loadedFirst->getTileCountX());
   EXPECT_EQ(2u, loadedSecond->getTileCountY());
   ASSERT_EQ(2u, tileMap->getTileNodes().size());
   EXPECT_EQ(tile(loadedFirst, 1, 0)->node, tile(loadedSecond, 0, 1)->node);
   // One use for each of the two tiles that show frame 2. A wrong count would free the node too
   // early or keep it too long.
   EXPECT_EQ(2u, tile(loadedFirst, 1, 0)->node->useCount);
}

TEST_F(K2DTileFileTest, LooksThatCannotBeFoundAgainAreSavedAsEmpty)
{
   Con::evaluateText("datablock k2dImageMapDatablock(Doomed) { imageName = \"img/cells\"; cellWidth = 32; "
                     "cellHeight = 32; };");
   ASSERT_NE(nullptr, makeAnimation("Fading", "animationFrames = \"0 1\"; animationTime = 1;"));
   k2dTileLayer* layer = newLayer(3, 1);
   ASSERT_TRUE(layer->setStaticTile(0, 0, "Doomed", 1));
   ASSERT_TRUE(layer->setAnimatedTile(1, 0, "Fading", false));
   ASSERT_TRUE(layer->setStaticTile(2, 0, "IM", 1));
   // Both datablocks go while tiles still use them, so the tiles are left with looks that no name
   // can find.
   Sim::lookupObject("Doomed")->deleteSelf();
   Sim::lookupObject("Fading")->deleteSelf();
   {
      OutputCapture capture;
      // The save succeeds all the same and names each cell it had to give up.
      ASSERT_TRUE(layer->saveTileLayer("looks.tl"));
      EXPECT_TRUE(hasLine(capture, "k2dTileLayer::saveStream() - Tile (0, 0) has no valid look; saved as empty!"));
      EXPECT_TRUE(hasLine(capture, "k2dTileLayer::saveStream() - Tile (1, 0) has no valid look; saved as empty!"));
   }
   // Made as 1 x 1; the load takes the 3 x 1 size from the file.
   k2dTileLayer* loaded = newLayer(1, 1);
   ASSERT_TRUE(loaded->loadTileLayer("looks.tl"));
   EXPECT_EQ(nullptr, tile(loaded, 0, 0));
   EXPECT_EQ(nullptr, tile(loaded, 1, 0));
   // The lost tiles are written as empty cells and not skipped, so the good tile keeps its column.
   ASSERT_NE(nullptr, tile(loaded, 2, 0));
}

TEST_F(K2DTileFileTest, LongTextsAreCutAtAWholeCharacter)
{
   k2dTileLayer* layer = newLayer(1, 1);
   ASSERT_TRUE(layer->setStaticTile(0, 0, "IM", 0));
   // 127 two-byte characters (254 bytes), then a third two-byte one.
   std::string text;
   // 128 characters of two bytes make 256 bytes, one more than a one-byte length can tell. A plain
   // cut at 255 would split the last character, so 254 bytes are expected to remain.
   for (int i = 0; i < 128; ++i)
      text += "\xC3\xA9";
   layer->setTileScript(0, 0, text.c_str());
   OutputCapture capture;
   // The cut is no error: the save and the load both succeed, with a message.
   ASSERT_TRUE(passThrough(layer, layer));
   EXPECT_EQ(text.substr(0, 254), std::string(tile(layer, 0, 0)->script));
   EXPECT_TRUE(hasLine(capture, "k2dTileLayer::saveStream() - Tile (0, 0) text cut to 255 bytes!"));
}

TEST_F(K2DTileFileTest, AZeroCountLoadsAsAGridOfNoCells)
{
   // A count of 0 holds no cells whatever the other count says; the grid comes
   // back 0 x 0, so that nothing walks the other count's columns or rows.
   const std::pair<U32, U32> counts[] = {{419430402u, 0u}, {0u, 419430402u}};
   k2dTileLayer* layer = newLayer(2, 2);
   for (const auto& [countX, countY] : counts)
   {
      SCOPED_TRACE(std::to_string(countX) + " x " + std::to_string(countY));
      // Restores a 2 x 2 grid with one tile in it, so that the load has something to clear in both
      // rounds.
      layer->createLayer(2, 2, 1, 1);
      ASSERT_TRUE(layer->setStaticTile(1, 1, "IM", 0));
      TileLayerHeader header;
      header.version = 2;
      header.countX = countX;
      header.countY = countY;
      TileFileWriter file;
      // No cells follow the header: 419430402 times 0 is 0, so the file is complete as it is.
      file.layerHeader(header);
      writeFile("none.tl", file.bytes);
      ASSERT_TRUE(layer->loadTileLayer("none.tl"));
      // An empty grid still counts as a grid, which is what lets the layer be saved and resized
      // below.
      EXPECT_TRUE(layer->hasGrid());
      EXPECT_EQ(0u, layer->getTileCountX());
      EXPECT_EQ(0u, layer->getTileCountY());
      EXPECT_TRUE(tileMap->getTileNodes().empty());
      // What it holds saves and loads again, and the grid grows back.
      ASSERT_TRUE(layer->saveTileLayer("again.tl"));
      ASSERT_TRUE(layer->loadTileLayer("again.tl"));
      // The counts are unsigned, so a sum of 0 means that both are 0.
      EXPECT_EQ(0u, layer->getTileCountX() + layer->getTileCountY());
      ASSERT_TRUE(layer->resizeLayer(3, 2));
      // Cell (2, 1) is the far corner of the 3 x 2 grid, so the new size is really in use.
      EXPECT_TRUE(layer->setStaticTile(2, 1, "IM", 0));
   }
}

TEST_F(K2DTileFileTest, CraftedFilesAreRefusedLeavingNothingBehind)
{
   struct Crafted
   {
      const char* name;
      std::vector<U8> bytes;
      std::vector<std::string> lines;
      // The grid the layer is left with (its old one when the header is
      // refused).
      U32 countX;
      U32 countY;
   };
   // Without a function for the tiles the file ends after the header, enough for rows that are
   // refused there.
   const auto layerFile = [](TileLayerHeader header, const std::function<void(TileFileWriter&)>& tiles) {
      TileFileWriter file;
      file.layerHeader(header);
      if (tiles)
         tiles(file);
      return file.bytes;
   };
   const auto withCounts = [](U32 x, U32 y) {
      TileLayerHeader header;
      header.countX = x;
      header.countY = y;
      return header;
   };
   const auto withSize = [](F32 x) {
      TileLayerHeader header;
      header.sizeX = x;
      return header;
   };
   // A 2 x 2 layer needs four cells. With all of them present, only the bad size is left as a
   // reason to refuse the file.
   const auto fourEmpty = [](TileFileWriter& file) {
      for (int i = 0; i < 4; ++i)
         file.emptyTile();
   };
   // The returned function copies the arguments, because it runs after this call has ended.
   const auto oneActive = [](const char* className, const char* datablock, U32 type) {
      return [=](TileFileWriter& file) { file.activeTile(className, datablock, type); };
   };
   const std::string readFailed = "k2dTileMap::loadTileLayer() - Could not Read from Stream 'bad.tl' for Tile-Layer "
                                  "Load.";
   TileLayerHeader version4;
   version4.version = 4;
   TileLayerHeader wrongTag;
   wrongTag.tag = "2DTX";
   // The large counts would pass a check done in 32 bits: 65536 times 65537 wraps to 65536, and
   // 4294967295 times 2 to 4294967294. 100 x 100 doesn't wrap but promises 10,000 cells where one
   // byte follows. FileObject and k2dTileMap are named where an active tile class belongs, so
   // being able to create an object from a name is not enough. Rows refused at the header keep the
   // 3 x 2 grid; those refused at a tile have already taken the file's counts.
   const Crafted rows[] = {
      {"version 4", layerFile(version4, nullptr),
       {"k2dTileLayer::loadStream() - Could not find handler for Version 4!", readFailed}, 3, 2},
      {"wrong tag", layerFile(wrongTag, nullptr), {"k2dTileLayer::loadStream() - Invalid Stream Header ID!"}, 3, 2},
      {"65,536 x 65,537", layerFile(withCounts(65536, 65537), nullptr),
       {"k2dTileLayer::loadStream() - Invalid Tile Count [65536/65537]"}, 3, 2},
      {"4,294,967,295 x 2", layerFile(withCounts(4294967295u, 2), nullptr),
       {"k2dTileLayer::loadStream() - Invalid Tile Count [4294967295/2]"}, 3, 2},
      {"more cells than bytes", layerFile(withCounts(100, 100), [](TileFileWriter& f) { f.emptyTile(); }),
       {"k2dTileLayer::loadStream() - Invalid Tile Count [100/100]"}, 3, 2},
      {"size 0", layerFile(withSize(0), fourEmpty), {"k2dTileLayer::loadStream() - Invalid Tile Size or Pan!"}, 3, 2},
      {"size NaN", layerFile(withSize(std::numeric_limits<F32>::quiet_NaN()), fourEmpty),
       {"k2dTileLayer::loadStream() - Invalid Tile Size or Pan!"}, 3, 2},
      {"unknown class", layerFile(withCounts(1, 1), oneActive("k2dNoSuchTile", "", 2)),
       {"k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (k2dNoSuchTile)",
        "k2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!"},
       1, 1},
      {"FileObject as a class", layerFile(withCounts(1, 1), oneActive("FileObject", "", 2)),
       {"k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (FileObject)"}, 1, 1},
      {"k2dTileMap as a class", layerFile(withCounts(1, 1), oneActive("k2dTileMap", "", 2)),
       {"k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (k2dTileMap)"}, 1, 1},
      {"unknown datablock", layerFile(withCounts(1, 1), oneActive("k2dActiveTile", "NoSuchData", 2)),
       {"k2dTileMap::createActiveTileNode() - Invalid k2dActiveTileDatablock datablock (NoSuchData)"}, 1, 1},
      {"node type 3", layerFile(withCounts(1, 1), oneActive("k2dActiveTile", "", 3)), {readFailed}, 1, 1},
      {"missing image map", layerFile(withCounts(2, 2), [](TileFileWriter& f) { f.staticTile("Nope", 0); }),
       {"k2dTileLayer::setStaticTile() - k2dImageMapDatablock Datablock is invalid! (Nope)", readFailed}, 2, 2},
   };
   k2dTileLayer* layer = newLayer(3, 2);
   // Taken before the first load and compared after the last, so a file left open by any row
   // shows.
   const size_t descriptors = openDescriptorCount();
   for (const Crafted& row : rows)
   {
      SCOPED_TRACE(row.name);
      writeFile("bad.tl", row.bytes);
      // Each row starts from the same grid with one tile, whatever the row before left behind.
      layer->createLayer(3, 2, 1, 1);
      ASSERT_TRUE(layer->setStaticTile(0, 0, "IM", 0));
      // A refused load may have made a tile object before it failed; one left in the root group
      // would raise this count.
      const U32 objects = Sim::rootGroup()->count();
      OutputCapture capture;
      // Each refusal repeated, so that a stream kept open would show.
      for (int i = 0; i < 20; ++i)
         EXPECT_FALSE(layer->loadTileLayer("bad.tl"));
      for (const std::string& line : row.lines)
         EXPECT_TRUE(hasLine(capture, line)) << line << "\n" << allLines(capture);
      EXPECT_EQ(objects, Sim::rootGroup()->count());
      EXPECT_EQ(row.countX, layer->getTileCountX());
      EXPECT_EQ(row.countY, layer->getTileCountY());
      // The tiles are gone even where the old grid stayed: the one set at (0, 0) above must read
      // as empty after a refused header too.
      for (U32 x = 0; x < layer->getTileCountX(); ++x)
         for (U32 y = 0; y < layer->getTileCountY(); ++y)
            EXPECT_EQ(nullptr, tile(layer, S32(x), S32(y)));
   }
   EXPECT_EQ(descriptors, openDescriptorCount());
}

TEST_F(K2DTileFileTest, RefusedMapFilesLeaveTheMapWithoutLayers)
{
   // The layer count is unsigned in the file: one with its top bit set is as
   // impossible as any other count the bytes can't hold. A map refused after
   // some layers were read keeps none of them, however far they were read.
   struct Refused
   {
      const char* what;
      std::vector<U8> bytes;
      std::vector<std::string> lines;
   };
   // The count goes into the header as given, apart from the layers written, so a file can promise
   // more than it holds.
   const auto mapFile = [](S32 count, const std::function<void(TileFileWriter&)>& layers) {
      TileFileWriter file;
      file.mapHeader(count);
      if (layers)
         layers(file);
      return file.bytes;
   };
   const auto wholeLayer = [](TileFileWriter& file) {
      TileLayerHeader header;
      header.countX = 1;
      header.countY = 1;
      file.layerHeader(header);
      file.staticTile("IM", 1);
   };
   // Read as far as its first tile; the second is missing.
   const auto layerCutAfterATile = [](TileFileWriter& file) {
      // The default header says 2 x 2, so four cells are due and one is there.
      file.layerHeader(TileLayerHeader());
      file.staticTile("IM", 2);
   };
   const auto layerWithAMissingMap = [](TileFileWriter& file) {
      // Here the first tile is good and the second names an image map that doesn't exist, so the
      // load fails on a lookup and not at the end of the data.
      file.layerHeader(TileLayerHeader());
      file.staticTile("IM", 2);
      file.staticTile("Nope", 0);
   };
   const std::string readFailed = "k2dTileMap::loadTileMap() - Could not Read from Stream 'bad.tm' for TileMap Load.";
   // As unsigned numbers, -1 reads 4294967295 and -2 reads 4294967294, which is how the messages
   // show them. In the last two rows the first layer is complete, so it has been read by the time
   // the second fails and must be removed again.
   const Refused rows[] = {
      {"count -1", mapFile(-1, nullptr), {"k2dTileMap::loadStream() - Invalid Layer Count [4294967295]!", readFailed}},
      {"count -2 with a layer after it", mapFile(-2, wholeLayer),
       {"k2dTileMap::loadStream() - Invalid Layer Count [4294967294]!", readFailed}},
      {"count 2,000,000,000", mapFile(2000000000, nullptr),
       {"k2dTileMap::loadStream() - Invalid Layer Count [2000000000]!", readFailed}},
      {"second layer cut after a tile",
       mapFile(2,
               [&](TileFileWriter& file) {
                  wholeLayer(file);
                  layerCutAfterATile(file);
               }),
       {readFailed}},
      {"second layer naming a missing map",
       mapFile(2,
               [&](TileFileWriter& file) {
                  wholeLayer(file);
                  layerWithAMissingMap(file);
               }),
       {"k2dTileLayer::setStaticTile() - k2dImageMapDatablock Datablock is invalid! (Nope)", readFailed}},
   };
   // Counted before the loop makes a layer, so the check inside it expects each row's former layer
   // to be gone as well.
   const U32 objects = Sim::rootGroup()->count();
   const size_t descriptors = openDescriptorCount();
   for (const Refused& row : rows)
   {
      SCOPED_TRACE(row.what);
      writeFile("bad.tm", row.bytes);
      k2dTileLayer* former = newLayer(1, 1);
      ASSERT_NE(nullptr, former);
      ASSERT_TRUE(former->setStaticTile(0, 0, "IM", 0));
      // Also shows that the row before left the map empty.
      ASSERT_EQ(1u, tileMap->getTileLayerCount());
      OutputCapture capture;
      EXPECT_FALSE(tileMap->loadTileMap("bad.tm"));
      for (const std::string& line : row.lines)
         EXPECT_TRUE(hasLine(capture, line)) << line << "\n" << allLines(capture);
      // The former layer is not brought back: a refused load leaves the map empty, not as it was.
      EXPECT_EQ(0u, tileMap->getTileLayerCount());
      EXPECT_TRUE(tileMap->getTileNodes().empty());
      EXPECT_EQ(objects, Sim::rootGroup()->count());
   }
   EXPECT_EQ(descriptors, openDescriptorCount());

   // The same map whole loads both its layers.
   TileFileWriter whole;
   // Uses the same wholeLayer as the refused rows, which shows that their good layer was not the
   // reason, and that the map can still load after the refusals.
   whole.mapHeader(2);
   wholeLayer(whole);
   wholeLayer(whole);
   writeFile("good.tm", whole.bytes);
   ASSERT_TRUE(tileMap->loadTileMap("good.tm"));
   EXPECT_EQ(2u, tileMap->getTileLayerCount());
}

TEST_F(K2DTileFileTest, EveryPrefixOfAValidFileIsRefused)
{
   ASSERT_NE(nullptr, makeAnimation("Spin", "animationFrames = \"0 1\"; animationTime = 1;"));
   // One layer with a static, an animated and an active tile and an empty cell, so that the cuts
   // fall into each kind.
   k2dTileLayer* first = newLayer(2, 2);
   ASSERT_TRUE(first->setStaticTile(0, 0, "IM", 1));
   ASSERT_TRUE(first->setAnimatedTile(1, 0, "Spin", true));
   ASSERT_NE(0, first->setActiveTile(1, 1, "k2dActiveTile", ""));
   // This cell is the last one written, so some prefixes end inside or just after its script.
   first->setTileScript(1, 1, "echo(1);");
   k2dTileLayer* second = newLayer(1, 1);
   ASSERT_TRUE(second->setStaticTile(0, 0, "IM", 2));
   GrowingMemStream layerBytes;
   ASSERT_TRUE(first->saveStream(layerBytes, scene->beginSavePass(), 1));
   GrowingMemStream mapBytes;
   // Needs a new pass: the first layer was written in the one before and would be left out of the
   // map's bytes if the pass were the same.
   ASSERT_TRUE(tileMap->saveStream(mapBytes, scene->beginSavePass(), 1));

   k2dTileLayer* target = newLayer(1, 1);
   // Runs from no bytes at all up to one byte short of the whole.
   for (U32 size = 0; size < layerBytes.totalSize(); ++size)
   {
      // MemStream takes a pointer to non-const bytes, hence the cast.
      MemStream prefix(size, const_cast<U8*>(layerBytes.data()), true, false);
      EXPECT_FALSE(target->loadStream(prefix, scene, k2dLoadedObjects(), 0)) << size;
   }
   // A second map takes the loads, so the one that was saved keeps its layers.
   auto* otherMap = new k2dTileMap;
   ASSERT_TRUE(otherMap->addToSimulation());
   scene->addToScene(otherMap, false);
   for (U32 size = 0; size < mapBytes.totalSize(); ++size)
   {
      // Clears what the attempt before may have left, so each size starts from an empty map.
      otherMap->deleteAllLayers();
      MemStream prefix(size, const_cast<U8*>(mapBytes.data()), true, false);
      EXPECT_FALSE(otherMap->loadStream(prefix, scene, k2dLoadedObjects(), 0)) << size;
   }
   otherMap->deleteAllLayers();
   MemStream whole(mapBytes.totalSize(), const_cast<U8*>(mapBytes.data()), true, false);
   // The same bytes in full do load, so the prefixes were refused for their length alone.
   EXPECT_TRUE(otherMap->loadStream(whole, scene, k2dLoadedObjects(), 0));
   EXPECT_EQ(2u, otherMap->getTileLayerCount());
}

// A map of thousands of layers read again from its file (which deletes the
// layers it had first), deleted layer by layer and taken down with its
// scene: each layer costs a constant number of look-ups among the scene's
// members and the objects' deletion notes, however many the map holds.
TEST_F(K2DTileFileTest, AMapOfManyLayersGoesWithAConstantNumberOfLookUpsALayer)
{
   const U32 count = 2000;
   for (U32 i = 0; i < count; ++i)
      ASSERT_NE(nullptr, newLayer(1, 1));
   ASSERT_TRUE(tileMap->saveTileMap("many.tm"));
   // Both counters run on for the whole program, so only the difference between two readings means
   // anything.
   const auto lookUps = [] { return SimSet::getMembersExamined() + SimObject::getNotesExamined(); };
   // 20 for each layer, 40,000 in all. A search through half of 2000 members for each layer would
   // cost about 2,000,000, far over the bound.
   const U64 bound = U64(20) * count;

   U64 before = lookUps();
   // This step deletes 2000 layers and makes 2000 new ones, all within the one bound.
   ASSERT_TRUE(tileMap->loadTileMap("many.tm"));
   ASSERT_EQ(count, tileMap->getTileLayerCount());
   EXPECT_LE(lookUps() - before, bound) << "read again";

   before = lookUps();
   tileMap->deleteAllLayers();
   EXPECT_EQ(0u, tileMap->getTileLayerCount());
   EXPECT_LE(lookUps() - before, bound) << "deleted";

   // The layers were just deleted, so they are loaded again before the last measurement, and the
   // count starts after that.
   ASSERT_TRUE(tileMap->loadTileMap("many.tm"));
   // The map itself goes with the scene, so its id is kept to ask for it afterwards without
   // touching the old pointer.
   const SimId mapId = tileMap->getId();
   before = lookUps();
   scene->clearScene(true);
   // Carries out the deletions still waiting, so that their look-ups are counted and the map is
   // gone when its id is looked up.
   scene->processDeleteRequests(true);
   EXPECT_EQ(nullptr, Sim::findObjectById(mapId));
   EXPECT_LE(lookUps() - before, bound) << "taken down with the scene";
}
