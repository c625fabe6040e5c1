// The sample game played from a journal on the test desktop: the engine's
// journal writer records a player's input (skip the splash, point at
// Options and choose it with the keys, set the music volume and a name, open
// the gallery and its clip with the accelerators, toggle the console with
// F10, go back with Escape, play the clip again, go back to the title and
// choose Quit) with F12 screenshots at three points,
// and korval plays it back on a copy of example/. The console lines, the
// exit code, the screenshots' pixels and the name read back by a second,
// windowless start are checked.
// A second journal visits the gallery: the credits rolling between two
// shots, and the Keys screen naming a key and a mouse button.
#include "journalledGame.h"

#include "platform/keyCodes.h"
#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// Where the title screen lays out its controls in the 800 x 600 window.
const RectI optionsButton(300, 406, 200, 44);
// The Play screen's video panel, and the options window's controls.
const RectI videoPanel(40, 80, 320, 224);
const Point2I volumeSliderLowEnd(370, 186);
const Point2I nameEdit(460, 321);
const Point2I optionsDone(400, 475);
// The credits' panel inside its border, and a point of the Keys screen.
const RectI creditsPanel(46, 46, 208, 448);
const Point2I keysPrompt(400, 180);

const ColorI hoverTextColour(255, 220, 40);

class SampleGameJournal : public JournalledGame
{
protected:
   void recordPlayer(const std::string& journalPath)
   {
      beginRecording(journalPath);
      // Shot 1: the title, the pointer over Options.
      moveTo(optionsButton.point + Point2I(100, 22));
      frames(2);
      key(KeyCode::F12);
      // The keyboard's choice moves from Play past Host and Join to Options,
      // and Return presses it.
      for (int i = 0; i < 3; ++i)
         key(KeyCode::Down);
      key(KeyCode::Return);
      frames(4);
      click(volumeSliderLowEnd);
      click(nameEdit);
      typeText("Ada");
      click(optionsDone);
      frames(4);
      // The accelerators of the gallery and its Clip; shot 2 while the clip plays.
      typeText("g");
      frames(4);
      typeText("c");
      frames(30);
      key(KeyCode::F12);
      // F10 opens the console over the screen and closes it again.
      key(U16(KeyCode::F1 + 9));
      frames(2);
      key(U16(KeyCode::F1 + 9));
      escape();
      // The clip again from the start; shot 3 while it plays.
      typeText("c");
      frames(30);
      key(KeyCode::F12);
      escape(2);
      // Up from Play wraps round to Quit.
      key(KeyCode::Up);
      key(KeyCode::Return);
      frames(4);
      endJournal();
   }

   // The gallery's credits, two shots a second apart, then the Keys screen
   // with a key and a button, back to the title and Q.
   void recordGalleryVisit(const std::string& journalPath)
   {
      beginRecording(journalPath);
      typeText("g");
      frames(4);
      key(KeyCode::Return);
      frames(60);
      key(KeyCode::F12);
      frames(30);
      key(KeyCode::F12);
      escape();
      for (int i = 0; i < 4; ++i)
         key(KeyCode::Down);
      key(KeyCode::Return);
      frames(4);
      typeText("a");
      click(keysPrompt);
      escape(2);
      quitAndEndJournal();
   }

};

TEST_F(SampleGameJournal, APlayerSetsTheOptionsPlaysAndQuits)
{
   ScratchFolder folder;
   copyGame("example", folder);
   ASSERT_TRUE(std::filesystem::exists(folder / "media/intro.ogv")) << "the build writes the game's media";
   recordPlayer(folder / "front.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "front.jnl", environment);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   EXPECT_EQ(std::string::npos, run.out.find("No sound device")) << run.out;
   expectInOrder(run.out, {"Screen: TitleScreen\n", "Music streams on channel 2.\n",
                           "Screenshot screenshots/shot1.png\n",
                           "Screen: OptionsScreen\n", "Options: music volume 0.", "Options: player Ada\n",
                           "Settings saved for Ada.\n", "Screen: TitleScreen\n", "Screen: GalleryScreen\n",
                           "Launch is set to 10\n", "Screen: PlayScreen\n", "Screenshot screenshots/shot2.png\n",
                           "Console opened.\n", "Console closed.\n", "Screen: GalleryScreen\n",
                           "Screen: PlayScreen\n", "Screenshot screenshots/shot3.png\n", "Screen: GalleryScreen\n",
                           "Screen: TitleScreen\n",
                           "Quitting from the title screen.\n", "Goodbye after"});
   // The slider was pressed near its low end.
   const size_t volume = run.out.find("Options: music volume ");
   ASSERT_NE(std::string::npos, volume);
   EXPECT_LT(std::stod(run.out.substr(volume + 22, 4)), 0.3) << run.out.substr(volume, 40);

   GBitmap title;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), title, 800, 600));
   // The game's name is drawn in its colour across its line, and the
   // pointer turns the text of Options, not of Play, to the hover colour.
   EXPECT_GT(countNear(title, gameNameArea, gameNameColour, 30), 1500u);
   EXPECT_GT(countNear(title, optionsButton, hoverTextColour, 30), 100u);
   EXPECT_EQ(0u, countNear(title, playButton, hoverTextColour, 30));

   GBitmap play;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), play, 800, 600));
   EXPECT_GT(meanLevel(play, videoPanel), 60.0);
   // Played again, the clip is shown again.
   GBitmap replay;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot3.png"), replay, 800, 600));
   EXPECT_GT(meanLevel(replay, videoPanel), 60.0);

   // The next start reads the name back from the per-user folder.
   ScopedEnvironment windowless;
   windowless.unset("DISPLAY");
   const KorvalRun again = runKorval(folder, "main.cs", "");
   EXPECT_EQ(0, again.exitCode);
   EXPECT_NE(std::string::npos, again.out.find("Welcome back, Ada.\n")) << again.out;
}

TEST_F(SampleGameJournal, TheCreditsRollAndTheKeysScreenNamesAKeyAndAButton)
{
   ScratchFolder folder;
   copyGame("example", folder);
   recordGalleryVisit(folder / "gallery.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "gallery.jnl", environment);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: TitleScreen\n", "Screen: GalleryScreen\n", "Screen: CreditsScreen\n",
                           "Screenshot screenshots/shot1.png\n", "Screenshot screenshots/shot2.png\n",
                           "Screen: GalleryScreen\n", "Screen: KeysScreen\n", "Keys: a on keyboard\n",
                           "Keys: button0 on mouse0\n", "Screen: GalleryScreen\n", "Screen: TitleScreen\n",
                           "Quitting from the title screen.\n"});

   // A second later the credits have moved: their lines' pixels differ.
   GBitmap first;
   GBitmap second;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), first, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), second, 800, 600));
   const ColorI creditText(230, 230, 230);
   EXPECT_GT(countNear(first, creditsPanel, creditText, 40), 200u) << "the lines are drawn";
   EXPECT_GT(countChanged(first, second, creditsPanel), 200u);
}
} // namespace
