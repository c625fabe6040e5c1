// The sample game's tools played from a journal on the test desktop. F11
// lays the GUI editor over the title screen: Delete removes Play, a drag
// moves the game's name, Escape closes the editor and the screen is drawn
// as before, with no file saved; F11 opens and closes it again. The
// editor's inspector shows a picked control's captions whole and the add
// and delete icons the game ships, and empties when Delete takes the
// control away; so does the gallery's screen editor. Ctrl+I over
// the level's ship (the camera keeps it in the middle of the window) opens
// the inspector on it, and unticking its Visible row hides the ship in the
// running scene; Escape closes the inspector before it pauses the level.
#include "journalledGame.h"

#include "platform/keyCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The title's name, and where a drag of 140 pixels down puts it.
const RectI movedNameArea(200, 220, 400, 80);
const Point2I toolsAwayFromTheMenu(100, 520);
// The editor's inspector lies in a scroll control at the window's right;
// its rows' captions are drawn in this colour.
const RectI editorInspectorArea(454, 52, 332, 394);
const ColorI captionColour(230, 230, 230);
// F9 gives Play a field of its own, so its inspector has a dynamic row with
// a delete icon as well as the add icon.
const char* const dynamicFieldKey =
   "GlobalActionMap.bindCmd(keyboard, \"f9\", \"PlayButton.pilotNote = \\\"ace\\\";\", \"\");\n";
// The gallery's screen editor: its button, and the Launch button of the
// screen it edits; F9 prints what its inspector shows.
const Point2I screenEditorButton(520, 270);
const Point2I editedLaunch(100, 395);
const char* const screenInspectorKey = "GlobalActionMap.bindCmd(keyboard, \"f9\", "
                                       "\"echo(\\\"Shown: [\\\" @ ScreenInspector.getInspectObject() @ "
                                       "\\\"]\\\");\", \"\");\n";
// The middle of the level's window, where the camera holds the ship, and
// the Visible row's check box of the inspector (its window opens on the
// half of the screen the pointer is not in).
const Point2I windowMiddle(400, 300);
const RectI shipArea(384, 284, 32, 32);
const ColorI shipHullColour(140, 155, 170);
const Point2I visibleCheckBox(618, 189);
// The key codes name F1 and F12; the ones between follow F1.
const U16 f11 = U16(KeyCode::F1 + 10);

class SampleGameTools : public JournalledGame
{
protected:
   void recordEditing(const std::string& journalPath)
   {
      beginRecording(journalPath);
      moveTo(toolsAwayFromTheMenu);
      key(KeyCode::F12);
      key(f11);
      frames(2);
      // Play is picked and deleted; the first click on the name picks it,
      // the second press drags it down to where Play was.
      click(playButton.point + Point2I(100, 22));
      key(KeyCode::Delete);
      click(gameNameArea.point + Point2I(20, 40));
      press(gameNameArea.point + Point2I(20, 40));
      moveTo(gameNameArea.point + Point2I(20, 110));
      moveTo(gameNameArea.point + Point2I(20, 180));
      release();
      key(KeyCode::F12);
      key(KeyCode::Escape);
      moveTo(toolsAwayFromTheMenu);
      key(KeyCode::F12);
      key(f11);
      frames(2);
      key(f11);
      frames(2);
      quitAndEndJournal();
   }

   void recordPickingAndDeleting(const std::string& journalPath)
   {
      beginRecording(journalPath);
      moveTo(toolsAwayFromTheMenu);
      key(f9);
      key(f11);
      frames(2);
      click(playButton.point + Point2I(100, 22));
      moveTo(toolsAwayFromTheMenu);
      key(KeyCode::F12);
      key(KeyCode::Delete);
      frames(2);
      key(KeyCode::F12);
      key(KeyCode::Escape);
      frames(2);
      quitAndEndJournal();
   }

   void recordScreenEditing(const std::string& journalPath)
   {
      beginRecording(journalPath);
      typeText("g");
      frames(4);
      click(screenEditorButton);
      frames(4);
      click(editedLaunch);
      key(f9);
      key(KeyCode::Delete);
      frames(2);
      key(f9);
      escape(2);
      quitAndEndJournal();
   }

   void recordInspecting(const std::string& journalPath)
   {
      beginRecording(journalPath);
      typeText("p");
      frames(30);
      moveTo(windowMiddle);
      key(KeyCode::F12);
      input(InputDeviceType::Keyboard, InputObjectType::Key, U16(KeyCode::A + ('i' - 'a')), 'i', InputAction::Make,
            InputModifier::LeftControl);
      frames(1);
      input(InputDeviceType::Keyboard, InputObjectType::Key, U16(KeyCode::A + ('i' - 'a')), 0, InputAction::Break,
            InputModifier::LeftControl);
      frames(4);
      click(visibleCheckBox);
      frames(2);
      moveTo(windowMiddle);
      key(KeyCode::F12);
      escape();
      // The level's own Escape pauses it; Q leaves it, Escape passes the
      // result and Q quits from the title.
      escape();
      typeText("q");
      frames(4);
      escape();
      quitAndEndJournal();
   }
};

// Every file under the folder with that extension.
std::vector<std::string> filesEndingIn(const std::string& folder, const std::string& extension)
{
   std::vector<std::string> found;
   for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.path().extension() == extension)
         found.push_back(entry.path().string());
   return found;
}

TEST_F(SampleGameTools, TheEditorMovesTheTitleAndClosingPutsItBackWithoutSaving)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordEditing(folder / "editor.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "editor.jnl", environment);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: TitleScreen\n", "Screenshot screenshots/shot1.png\n", "Editor: TitleScreen\n",
                           "Screenshot screenshots/shot2.png\n", "Editor closed; 2 controls put back.\n",
                           "Screenshot screenshots/shot3.png\n", "Editor: TitleScreen\n",
                           "Editor closed; 0 controls put back.\n", "Quitting from the title screen.\n"});

   GBitmap before;
   GBitmap editing;
   GBitmap after;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), before, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), editing, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot3.png"), after, 800, 600));
   EXPECT_GT(countNear(before, gameNameArea, gameNameColour, 30), 1500u);
   EXPECT_LT(countNear(editing, gameNameArea, gameNameColour, 30), 300u) << "the drag moved the name";
   EXPECT_GT(countNear(editing, movedNameArea, gameNameColour, 30), 1500u);
   EXPECT_GT(countNear(before, playButton, chosenButtonFill, 8), 3000u);
   EXPECT_LT(countNear(editing, playButton, chosenButtonFill, 8), 100u) << "Delete took Play away";
   EXPECT_EQ(0u, countChanged(before, after, RectI(0, 0, 800, 600)))
      << "the screen is drawn as it was before the editor opened";
   EXPECT_TRUE(filesEndingIn(folder.path(), ".gui").empty());
}

TEST_F(SampleGameTools, TheEditorsInspectorShowsThePickedControlWholeAndEmptiesWhenItIsDeleted)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordPickingAndDeleting(folder / "pick.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "pick.jnl", environment, dynamicFieldKey);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Editor: TitleScreen\n", "Screenshot screenshots/shot1.png\n",
                           "Screenshot screenshots/shot2.png\n", "Editor closed; 1 control put back.\n",
                           "Quitting from the title screen.\n"});
   EXPECT_EQ(std::string::npos, run.out.find("Could not locate texture")) << run.out;

   GBitmap picked;
   GBitmap deleted;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), picked, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), deleted, 800, 600));
   EXPECT_GT(countNear(picked, editorInspectorArea, captionColour, 30), 500u) << "Play's rows are shown";
   // Right-aligned captions end before the edit column; none runs into the
   // inspector's left edge.
   const RectI leftEdge(editorInspectorArea.point, Point2I(6, editorInspectorArea.extent.y));
   EXPECT_EQ(0u, countNear(picked, leftEdge, captionColour, 30)) << "a caption is cut at the left";
   EXPECT_LT(countNear(deleted, editorInspectorArea, captionColour, 30), 20u) << "the deleted control's rows went";
}

TEST_F(SampleGameTools, TheScreenEditorsInspectorLetsGoOfADeletedControl)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordScreenEditing(folder / "screenEditor.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "screenEditor.jnl", environment, screenInspectorKey);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: ScreenEditorScreen\n", "Shown: [", "Shown: []\n", "Screen: GalleryScreen\n",
                           "Quitting from the title screen.\n"});
   EXPECT_EQ(std::string::npos, run.out.find("Shown: []\nShown: []")) << "Launch was shown before Delete";
}

TEST_F(SampleGameTools, TheInspectorHidesTheShipUnderTheMouse)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordInspecting(folder / "inspector.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "inspector.jnl", environment);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: LevelScreen\n", "Screenshot screenshots/shot1.png\n",
                           "Inspector: PlayerShip (k2dAnimatedSprite)\n", "Screenshot screenshots/shot2.png\n",
                           "Inspector closed.\n", "Level paused.\n", "Screen: ResultScreen\n",
                           "Screen: TitleScreen\n", "Quitting from the title screen.\n"});

   GBitmap flying;
   GBitmap hidden;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), flying, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), hidden, 800, 600));
   EXPECT_GT(countNear(flying, shipArea, shipHullColour, 30), 100u) << "the ship is drawn in the middle";
   EXPECT_LT(countNear(hidden, shipArea, shipHullColour, 30), 10u) << "unticking Visible hid it";
}
} // namespace
