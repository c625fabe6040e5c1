// The sample game's options window used from the keyboard alone, played from
// a journal on the test desktop: Tab walks the window's controls with the
// focus mark, an arrow moves the focused volume slider, and Space ticks the
// focused full-screen box. The screenshots show the mark moving and the tick,
// and the prefs the window saves keep the choice.
#include "journalledGame.h"

#include "platform/keyCodes.h"
#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The options window (400 x 380) lies at its declared place in the 800 x 600
// window and is centred on a full screen; its controls, in its coordinates.
const Point2I windowedOrigin(200, 140);
const Point2I windowExtent(400, 380);
const RectI volumeSlider(150, 34, 220, 34);
const RectI fullScreenBox(150, 84, 160, 22);
// The box's picture, 13 x 14 pixels at its left, vertically centred.
const RectI boxPicture(151, 88, 13, 14);

const ColorI focusMarkColour(255, 220, 40);
const ColorI tickColour(40, 60, 120);

RectI placed(const RectI& control, Point2I origin)
{
   return RectI(control.point + origin, control.extent);
}

// Pixels of the mark's colour on the control's outermost ring.
U32 markPixels(const GBitmap& shot, const RectI& control)
{
   const Point2I& at = control.point;
   const Point2I& size = control.extent;
   return countNear(shot, RectI(at, Point2I(size.x, 1)), focusMarkColour, 30) +
          countNear(shot, RectI(at + Point2I(0, size.y - 1), Point2I(size.x, 1)), focusMarkColour, 30) +
          countNear(shot, RectI(at + Point2I(0, 1), Point2I(1, size.y - 2)), focusMarkColour, 30) +
          countNear(shot, RectI(at + Point2I(size.x - 1, 1), Point2I(1, size.y - 2)), focusMarkColour, 30);
}

U32 ringLength(const RectI& control)
{
   return U32(2 * (control.extent.x + control.extent.y) - 4);
}

class OptionsKeyboard : public JournalledGame
{
};

TEST_F(OptionsKeyboard, TabReachesTheSliderAndTheBoxWhichTheArrowsAndSpaceUse)
{
   ScratchFolder folder;
   copyGame("example", folder);
   startJournal(folder / "options.jnl");
   // Past the splash to the title, then its accelerator O.
   skipToTitle();
   typeText("o");
   frames(4);
   // Shot 1: Tab's first stop, the volume slider; Right moves it a tick.
   key(KeyCode::Tab);
   key(KeyCode::F12);
   key(KeyCode::Right);
   // Shot 2: the next stop, the full-screen box; Space ticks it, and shot 3
   // is taken on the full screen.
   key(KeyCode::Tab);
   key(KeyCode::F12);
   key(KeyCode::Space, ' ');
   frames(20);
   key(KeyCode::F12);
   escape();
   quitAndEndJournal();

   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "options.jnl", environment);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   expectInOrder(run.out, {"Screen: OptionsScreen\n", "Screenshot screenshots/shot1.png\n",
                           "Options: music volume 0.70\n", "Screenshot screenshots/shot2.png\n",
                           "Options: full screen on\n", "Screenshot screenshots/shot3.png\n",
                           "Screen: TitleScreen\n", "Quitting from the title screen.\n"});

   GBitmap onSlider;
   GBitmap onBox;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), onSlider, 800, 600));
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), onBox, 800, 600));
   const RectI slider = placed(volumeSlider, windowedOrigin);
   const RectI box = placed(fullScreenBox, windowedOrigin);
   EXPECT_GT(markPixels(onSlider, slider), ringLength(slider) * 9 / 10);
   EXPECT_EQ(0u, markPixels(onSlider, box));
   EXPECT_EQ(0u, markPixels(onBox, slider));
   EXPECT_GT(markPixels(onBox, box), ringLength(box) * 9 / 10);
   EXPECT_EQ(0u, countNear(onBox, placed(boxPicture, windowedOrigin), tickColour, 30)) << "not ticked yet";

   GBitmap ticked;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot3.png"), ticked, 1280, 1024));
   const Point2I fullScreenOrigin((1280 - windowExtent.x) / 2, (1024 - windowExtent.y) / 2);
   const RectI fullScreenBoxPlace = placed(fullScreenBox, fullScreenOrigin);
   EXPECT_GT(markPixels(ticked, fullScreenBoxPlace), ringLength(fullScreenBoxPlace) * 9 / 10);
   EXPECT_GT(countNear(ticked, placed(boxPicture, fullScreenOrigin), tickColour, 30), 10u);

   // The window saved the choice in the per-user folder.
   const std::string prefs = folder.readFile("user/Korval/Korval Skies/prefs.cs");
   EXPECT_NE(std::string::npos, prefs.find("$pref::Video::fullScreen = \"1\";")) << prefs;
}
} // namespace
