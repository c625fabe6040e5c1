// The sample game's level played from a journal on the test desktop: Play on
// the title starts it, the ship aims at the pointer and fires at an asteroid
// set in its way, flies right, pauses, resumes, pauses again and quits to
// the result screen, and the game goes back to the title and ends. F12
// screenshots show the tiles and the ship in the middle of the view, the
// explosion and the new score after the hit, the ship still in the middle
// after it moved, and the pause dialog.
#include "journalledGame.h"

#include "platform/keyCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The view is 100 x 75 world units over the 800 x 600 window: 8 pixels a
// unit. The ship (6 units) stands in the middle while the camera follows it.
const RectI shipBox(376, 276, 48, 48);
// The level's left wall shows along the left edge at the start.
const RectI leftWall(0, 0, 40, 600);
// The target asteroid is put 24 units right of the ship.
const RectI targetArea(520, 230, 144, 140);
// The score's text object in the top left corner of the view.
const RectI scoreArea(0, 0, 260, 50);
// The pause dialog's panel and its title.
const RectI pauseTitle(250, 224, 300, 40);
const Point2I quitToTitle(400, 348);

const ColorI hullColour(184, 199, 224);
const ColorI wallColour(112, 102, 91);
const ColorI pauseTitleColour(255, 210, 90);

// Pixels of the explosion's sparks: bright and warm, unlike the grey rock,
// the cyan shots and the blue-white stars.
U32 countSparks(const GBitmap& shot, const RectI& area)
{
   U32 count = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         if (shot.readPixel(U32(x), U32(y), pixel) && pixel.red > 190 && pixel.red > pixel.blue + 60)
            ++count;
      }
   return count;
}

// Before the game starts: one asteroid and no other foes, and the asteroid
// (group 3) put at rest in front of the ship as soon as the level stands.
const char* const levelSetup = R"(
$Level::asteroidCount = 1;
$Level::droneCount = 0;
$Level::hunterCount = 0;
function placeTarget()
{
   if (isObject(PlayerShip) && isObject(LevelScene))
      for (%i = 0; %i < LevelScene.getSceneObjectCount(); %i++)
      {
         %object = LevelScene.getSceneObject(%i);
         if (%object.getGraphGroup() == 3)
         {
            %object.setPosition(k2dVectorAdd(PlayerShip.getPosition(), "24 0"));
            %object.setAtRest();
            echo("Target placed.");
            return;
         }
      }
   schedule(32, 0, placeTarget);
}
placeTarget();
)";

class SampleGameLevel : public JournalledGame
{
protected:
   void recordLevel(const std::string& journalPath)
   {
      beginRecording(journalPath);
      // Play starts the level; shot 1 with the ship at rest in the middle.
      typeText("p");
      frames(12);
      key(KeyCode::F12);
      // The pointer right of the ship turns it; Space fires at the target.
      moveTo(Point2I(700, 300));
      frames(6);
      holdKey(KeyCode::Space, 14);
      frames(2);
      key(KeyCode::F12);
      // Flying right: the camera follows the ship (shot 3).
      holdKey(KeyCode::Right, 30);
      frames(4);
      key(KeyCode::F12);
      // Escape pauses (shot 4 of the dialog), again resumes.
      escape();
      key(KeyCode::F12);
      key(KeyCode::Escape);
      frames(10);
      // Paused again, Quit to title shows the result; Return goes on.
      escape();
      click(quitToTitle);
      frames(6);
      key(KeyCode::Return);
      frames(6);
      quitAndEndJournal();
   }
};

TEST_F(SampleGameLevel, ThePlayerFliesShootsPausesAndQuitsToTheTitle)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordLevel(folder / "level.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "level.jnl", environment, levelSetup);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: TitleScreen\n", "Level starts: level/level1.txt\n", "Screen: LevelScreen\n",
                           "Target placed.\n", "Screenshot screenshots/shot1.png\n",
                           "Screenshot screenshots/shot2.png\n", "Screenshot screenshots/shot3.png\n",
                           "Level paused.\n", "Screenshot screenshots/shot4.png\n", "Level resumed.\n",
                           "Level paused.\n", "Level quit with score ", "Screen: ResultScreen\n",
                           "Screen: TitleScreen\n", "Quitting from the title screen.\n", "Goodbye after"});
   EXPECT_EQ(std::string::npos, run.out.find("Level quit with score 0.")) << "the hit scores";

   GBitmap start;
   GBitmap hit;
   GBitmap moved;
   GBitmap paused;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), start, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), hit, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot3.png"), moved, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot4.png"), paused, 800, 600));

   // The tiles of the left wall, and the ship's hull in the middle of the
   // view, at the start and after the flight to the right.
   EXPECT_GT(countNear(start, leftWall, wallColour, 40), 2000u);
   EXPECT_GT(countNear(start, shipBox, hullColour, 40), 100u);
   EXPECT_GT(countNear(moved, shipBox, hullColour, 40), 100u);
   EXPECT_LT(countNear(moved, leftWall, wallColour, 40), countNear(start, leftWall, wallColour, 40))
      << "the view moved with the ship";

   // The explosion's sparks where the asteroid stood, and the score's text
   // drawn anew.
   EXPECT_GT(countSparks(hit, targetArea), countSparks(start, targetArea) + 30);
   EXPECT_GT(countChanged(start, hit, scoreArea), 40u);

   // The pause dialog over the level.
   EXPECT_GT(countNear(paused, pauseTitle, pauseTitleColour, 30), 100u);
   EXPECT_EQ(0u, countNear(moved, pauseTitle, pauseTitleColour, 30));
}
} // namespace
