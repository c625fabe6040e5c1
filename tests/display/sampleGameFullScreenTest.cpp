// The sample game in full screen, on a bare desktop and under openbox: a start
// whose saved options ask for full screen shows the title over the whole
// screen, and the options' full-screen box takes it to the saved window and
// back, each time a drawn frame (the game's name in its colour) with the
// display device started once and stopped only at the end.
#include "journalledGame.h"
#include "windowManager.h"

#include "dgl/gBitmap.h"
#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Pixels of the game's name in the upper fifth of the shot, wherever the
// title lays it out for the window's size.
U32 gameNamePixels(const GBitmap& shot)
{
   U32 count = 0;
   for (U32 y = 0; y < shot.getHeight() / 5; ++y)
      for (U32 x = 0; x < shot.getWidth(); ++x)
      {
         ColorI pixel;
         if (shot.readPixel(x, y, pixel) && std::abs(pixel.red - gameNameColour.red) <= 30 &&
             std::abs(pixel.green - gameNameColour.green) <= 30 && std::abs(pixel.blue - gameNameColour.blue) <= 30)
            ++count;
      }
   return count;
}

// Once the title shows, a shot, then the options' box off and on again, a
// shot after each; every step a second after the one before, so the window
// system has answered.
const char* const fullScreenRun = R"(exec("main.cs");
function shoot(%name)
{
   Canvas.repaint();
   screenShot("./" @ %name @ ".png", "PNG");
   echo("Shot " @ %name @ ": " @ getRes() @ (isFullScreen() ? " full screen" : " window"));
}
function fullScreenStep(%step)
{
   if (%step == 0 && !(isObject(TitleScreen) && Canvas.getContent() == TitleScreen.getId()))
   {
      schedule(100, 0, fullScreenStep, 0);
      return;
   }
   switch (%step)
   {
   case 0: shoot("start");
   case 1: $pref::Video::fullScreen = 0; applyFullScreen();
   case 2: shoot("window");
   case 3: $pref::Video::fullScreen = 1; applyFullScreen();
   case 4: shoot("full");
   case 5: quit();
   }
   schedule(1000, 0, fullScreenStep, %step + 1);
}
fullScreenStep(0);
)";

class SampleGameFullScreen : public EachDesktopFixture
{
};

TEST_P(SampleGameFullScreen, StartsInFullScreenAndGoesToTheWindowAndBackDrawn)
{
   ScratchFolder folder;
   copyGame("example", folder);
   folder.writeFile("fullScreenRun.cs", fullScreenRun);
   folder.writeFile("user/Korval/Korval Skies/prefs.cs",
                    "$pref::Video::fullScreen = \"1\";\n$pref::Video::resolution = \"1280 1024 32\";\n"
                    "$pref::Video::windowedRes = \"800 600 32\";\n");
   ScopedEnvironment environment;
   useGameFolders(folder, environment);

   const KorvalRun run = runKorval(folder, "fullScreenRun.cs", "");
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   // Xvfb's one mode is the desktop's: full screen says it took that for
   // the window's size.
   for (const char* line : {"Shot start: 1280 1024 32 full screen\n", "Options: full screen off\n",
                            "Shot window: 800 600 32 window\n", "Options: full screen on\n",
                            "Options: Full screen is 1280 1024: no 800 600 mode here.\n",
                            "Shot full: 1280 1024 32 full screen\n"})
      EXPECT_NE(std::string::npos, run.out.find(line)) << line << run.out;
   size_t stops = 0;
   for (size_t at = run.out.find("Shutting down the OpenGL display device..."); at != std::string::npos;
        at = run.out.find("Shutting down the OpenGL display device...", at + 1))
      ++stops;
   EXPECT_EQ(1u, stops) << run.out;

   struct Shot
   {
      const char* name;
      U32 width;
      U32 height;
   };
   for (const Shot& expected : {Shot{"start", 1280, 1024}, Shot{"window", 800, 600}, Shot{"full", 1280, 1024}})
   {
      SCOPED_TRACE(expected.name);
      GBitmap shot;
      ASSERT_TRUE(readShot(folder / (std::string(expected.name) + ".png"), shot, expected.width, expected.height));
      EXPECT_GT(gameNamePixels(shot), 1500u);
   }
}

INSTANTIATE_TEST_SUITE_P(Desktops, SampleGameFullScreen, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return desktopName(info.param); });
} // namespace
