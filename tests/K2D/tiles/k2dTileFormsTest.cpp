// Tile-layer script methods whose effect no script can read back, and forms
// no script call can reach: the editing displays' settings after each call
// form, the cursor's default blink, and a custom polygon of 32 vertices given
// coordinate by coordinate (69 arguments, more than a script call carries).
#include "K2D/support/k2dSpriteFixture.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/objects/simManager.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Each test starts with a fresh 3 by 3 layer, registered under the name FormLayer so that script
// text can call it while the C++ pointer reads back what the call did.
class K2DTileFormsTest : public K2DSpriteTest
{
protected:
   // The base set-up has to run first, because the scene used on the next lines comes from it. A
   // failed ASSERT here stops the test body from running, so tests use the layer without a null
   // check.
   void SetUp() override
   {
      K2DSpriteTest::SetUp();
      auto* tileMap = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      ASSERT_NE(nullptr, tileMap);
      // The map hands back an object id, not a pointer. A missing object or one of another type
      // comes out of the cast as null.
      layer = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(tileMap->createTileLayer(3, 3, 1, 1))));
      ASSERT_NE(nullptr, layer);
      layer->assignName("FormLayer");
   }

   // Looked up through the simulation and not deleted here.
   k2dTileLayer* layer = nullptr;
};

TEST_F(K2DTileFormsTest, EditingDisplaysTakeTheirForms)
{
   // Rows run in order on one layer, so an expected state includes whatever the earlier rows left
   // behind.
   struct Row
   {
      const char* script;
      std::function<std::string(k2dTileLayer*)> state;
      const char* expected;
      const char* warning;
   };
   // Four digits, in the order grid, custom icon, script icon, cursor icon: "1100" means that only
   // the first two are on.
   const auto flags = [](k2dTileLayer* l) {
      return std::to_string(l->getGridActive()) + std::to_string(l->getCustomIconActive()) +
             std::to_string(l->getScriptIconActive()) + std::to_string(l->getCursorIconActive());
   };
   const auto cursor = [](k2dTileLayer* l) {
      const Point2I at = l->getCursorPosition();
      return std::to_string(at.x) + " " + std::to_string(at.y);
   };
   // A layer without icons yields an empty string, so a null pointer is not dereferenced.
   const auto icons = [](k2dTileLayer* l) { return std::string(l->getTileIcons() ? l->getTileIcons()->getName() : ""); };
   // A refused call must leave the state as it was. setGridActive(0, 1) would turn "1111" into
   // "0111" if its first argument were taken before the count was checked. Likewise the cursor
   // stays at "0 2" after the two bad position calls, though the first of them carries a valid "2
   // 1".
   const Row rows[] = {
      {"FormLayer.setGridActive(1);", flags, "1000", nullptr},
      {"FormLayer.setCustomIconActive(1);", flags, "1100", nullptr},
      {"FormLayer.setScriptIconActive(1);", flags, "1110", nullptr},
      {"FormLayer.setCursorIconActive(1);", flags, "1111", nullptr},
      {"FormLayer.setGridActive(0, 1);", flags, "1111", "k2dTileLayer::setGridActive - wrong number of arguments."},
      {"FormLayer.setCursorIconActive(0, 0.5, 1);", flags, "1111",
       "k2dTileLayer::setCursorIconActive - wrong number of arguments."},
      {"FormLayer.setCursorPosition(\"2 1\");", cursor, "2 1", nullptr},
      {"FormLayer.setCursorPosition(0, 2);", cursor, "0 2", nullptr},
      {"FormLayer.setCursorPosition(\"2 1\", 1);", cursor, "0 2",
       "k2dTileLayer::setCursorPosition() - Invalid number of parameters!"},
      {"FormLayer.setCursorPosition(1);", cursor, "0 2",
       "k2dTileLayer::setCursorPosition() - Invalid number of parameters!"},
      {"FormLayer.setTileIcons(IM);", icons, "IM", nullptr},
      {"FormLayer.setTileIcons();", icons, "IM", "k2dTileLayer::setTileIcons - wrong number of arguments."},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.script);
      // Made anew for each row, so a warning printed by an earlier row cannot satisfy a later one.
      OutputCapture capture;
      Con::evaluateText(row.script);
      EXPECT_EQ(row.expected, row.state(layer));
      bool warned = false;
      // Matches part of a line, so text printed around the message does not matter.
      for (const std::string& line : capture.texts())
         warned = warned || (row.warning && line.find(row.warning) != std::string::npos);
      EXPECT_EQ(row.warning != nullptr, warned);
   }
}

TEST_F(K2DTileFormsTest, CursorBlinksEveryQuarterSecondUnlessTold)
{
   // 32 ms ticks: a phase of 0.25 s ends on the eighth, one of 0.1 s on the
   // fourth.
   for (const auto& [script, flipTick] : std::vector<std::pair<const char*, int>>{
           {"FormLayer.setCursorIconActive(1);", 8}, {"FormLayer.setCursorIconActive(1, 0.1);", 4}})
   {
      SCOPED_TRACE(script);
      // The second script runs while the cursor is hidden by the first case's flip, so its first
      // check also shows that activating the cursor again makes it visible and starts a new phase.
      Con::evaluateText(script);
      // Visibility is read before each tick, which pins the flip to one exact tick: seven ticks
      // make 0.224 s and eight 0.256 s, three make 0.096 s and four 0.128 s.
      for (int tick = 1; tick <= flipTick; ++tick)
      {
         EXPECT_TRUE(layer->getCursorShown()) << tick;
         scene->processTick();
      }
      EXPECT_FALSE(layer->getCursorShown());
   }
}

TEST_F(K2DTileFormsTest, CustomPolygonOfThirtyTwoSeparateVertices)
{
   // The polygon is stored in the physics body of a tile's record, so the position needs a tile
   // before it can take one.
   ASSERT_NE(0, layer->setActiveTile(1, 1, "k2dActiveTile", ""));
   // Five leading entries: the method name, an empty slot, the tile position 1 1 and the vertex
   // count. With 32 pairs of coordinates that makes 5 + 64 = 69.
   std::vector<std::string> texts = {"setTileCollisionPolyCustom", "", "1", "1", "32"};
   // Points on the unit circle, 11.25 degrees apart. For i = 8 the angle is a quarter turn and the
   // texts are "0.000000" and "1.000000".
   for (int i = 0; i < 32; ++i)
   {
      const double angle = i * 2 * M_PI / 32;
      texts.push_back(std::to_string(std::cos(angle)));
      texts.push_back(std::to_string(std::sin(angle)));
   }
   // The pointers borrow the strings' own buffers, so the result is good only while the vector of
   // texts stays unchanged.
   const auto argumentsOf = [](const std::vector<std::string>& all) {
      std::vector<const char*> argv;
      for (const std::string& text : all)
         argv.push_back(text.c_str());
      return argv;
   };
   std::vector<const char*> argv = argumentsOf(texts);
   ASSERT_EQ(69u, argv.size());
   EXPECT_STREQ("1", Con::execute(layer, S32(argv.size()), argv.data()));
   cTileRecord* record = nullptr;
   ASSERT_TRUE(layer->getTile(1, 1, record));
   EXPECT_EQ(32u, record->physics.getLocalPolygon().count());

   // One coordinate more is past the registration's bound.
   texts.push_back("0");
   // Rebuilt because push_back may have moved the strings, which would leave the old pointers
   // dangling.
   argv = argumentsOf(texts);
   OutputCapture capture;
   // With 70 arguments the call returns an empty string, and the polygon set before keeps its 32
   // vertices.
   EXPECT_STREQ("", Con::execute(layer, S32(argv.size()), argv.data()));
   EXPECT_EQ(32u, record->physics.getLocalPolygon().count());
}
