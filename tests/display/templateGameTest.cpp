// The first-game template (example/template) played from a journal on the
// test desktop: the player types a name into the edit that has the keyboard
// from the start and clicks the button, and the greeting appears in the
// window under the picture, with no mark of the game's own where the
// window system's pointer is.
#include "journalledGame.h"

#include "platform/keyCodes.h"
#include "support/korvalRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The template's window sits in the middle of its 640 x 480 canvas.
const Point2I greetButton(320, 245);
const RectI picture(304, 126, 32, 32);
const RectI templateNameEdit(250, 182, 240, 26);
const RectI greeting(150, 290, 340, 24);

const ColorI pictureColour(255, 200, 60);
const ColorI greetingColour(255, 220, 120);
const ColorI editTextColour(255, 255, 255);

class TemplateGame : public JournalledGame
{
};

TEST_F(TemplateGame, TheNameTypedIsGreetedWhenTheButtonIsClicked)
{
   ScratchFolder folder;
   copyGame("example/template", folder);
   startJournal(folder / "player.jnl");
   frames(6);
   typeText("Ada");
   click(greetButton);
   frames(4);
   key(KeyCode::F12);
   frames(2);
   endJournal();

   // F12 takes a screenshot of the frame shown; the journal's end ends the run.
   folder.writeFile("run.cs", "function shoot(%down) { if (%down) screenShot(\"./shot.png\", \"PNG\"); }\n"
                              "GlobalActionMap.bind(keyboard, \"f12\", shoot);\n"
                              "playJournal(\"player.jnl\", true);\n"
                              "exec(\"main.cs\");\n");
   const KorvalRun run = runKorval(folder, "run.cs", "");
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"My first game starts.\n", "Greeted Ada.\n", "My first game ends.\n"});
   EXPECT_EQ(std::string::npos, run.out.find("rror")) << run.out;
   // The console's lines went to the log as well.
   EXPECT_NE(std::string::npos, folder.readFile("console.log").find("Greeted Ada.")) << folder.readFile("console.log");

   GBitmap shot;
   ASSERT_TRUE(readShot(folder / "shot.png", shot, 640, 480));
   EXPECT_GT(countNear(shot, picture, pictureColour, 30), 200u);
   EXPECT_GT(countNear(shot, templateNameEdit, editTextColour, 40), 20u);
   EXPECT_GT(countNear(shot, greeting, greetingColour, 40), 60u);
   // The game has no cursor picture: the pointer is the window system's,
   // and nothing marks the click's point in the frame.
   const RectI aroundClick(greetButton.x - 4, greetButton.y - 4, 8, 8);
   EXPECT_EQ(0u, countNear(shot, aroundClick, ColorI(255, 0, 0), 40));
}
} // namespace
