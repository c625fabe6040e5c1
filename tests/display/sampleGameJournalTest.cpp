// The sample game played from a journal on the test desktop: the engine's
// journal writer records a player's input (skip the splash, point at
// Options and choose it with the keys, set the music volume and a name, play
// with the accelerator, toggle the console with F10, go back with Escape,
// choose Quit) with F12 screenshots at two points, and korval plays it back
// on a copy of example/. The console lines, the exit code, the screenshots'
// pixels and the name read back by a second, windowless start are checked.
#include "displayFixture.h"
#include "sampleGameCopy.h"
#include "support/buildPaths.h"

#include "core/directFileStream.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platform/keyCodes.h"
#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Where the title screen lays out its controls in the 800 x 600 window.
const RectI gameNameArea(200, 80, 400, 80);
const RectI playButton(300, 250, 200, 44);
const RectI optionsButton(300, 310, 200, 44);
// The Play screen's video panel, and the options window's controls.
const RectI videoPanel(40, 80, 320, 224);
const Point2I volumeSliderLowEnd(370, 186);
const Point2I nameEdit(460, 321);
const Point2I optionsDone(400, 395);

const ColorI gameNameColour(255, 210, 90);
const ColorI hoverTextColour(255, 220, 40);

bool near(const ColorI& a, const ColorI& b, S32 tolerance)
{
   return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
          std::abs(a.blue - b.blue) <= tolerance;
}

// How many pixels of the area are within the tolerance of the colour.
U32 countNear(const GBitmap& shot, const RectI& area, const ColorI& colour, S32 tolerance)
{
   U32 count = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         if (shot.readPixel(U32(x), U32(y), pixel) && near(pixel, colour, tolerance))
            ++count;
      }
   return count;
}

// The mean of the area's channels, 0..255.
double meanLevel(const GBitmap& shot, const RectI& area)
{
   double sum = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         shot.readPixel(U32(x), U32(y), pixel);
         sum += (pixel.red + pixel.green + pixel.blue) / 3.0;
      }
   return sum / (double(area.extent.x) * area.extent.y);
}

bool readShot(const std::string& path, GBitmap& shot)
{
   FileStream stream;
   return stream.openFile(path.c_str(), File::Read) && shot.readPng(stream) && shot.getWidth() == 800 &&
          shot.getHeight() == 600;
}

class SampleGameJournal : public DisplayFixture
{
protected:
   void frames(S32 count)
   {
      for (S32 i = 0; i < count; ++i)
      {
         mGame.postEvent(makeTimeEvent(32));
         mGame.processEvents();
      }
   }

   void input(U16 deviceType, U16 objectType, U16 code, U16 ascii, U8 action)
   {
      InputEvent event{};
      event.deviceType = deviceType;
      event.objType = objectType;
      event.objInst = code;
      event.ascii = action == InputAction::Make ? ascii : 0;
      event.action = action;
      event.fValue = action == InputAction::Make ? 1.0f : 0.0f;
      mGame.postInputEvent(event);
      mGame.processEvents();
   }

   // A key pressed and released a frame later.
   void key(U16 code, U16 ascii = 0)
   {
      input(InputDeviceType::Keyboard, InputObjectType::Key, code, ascii, InputAction::Make);
      frames(1);
      input(InputDeviceType::Keyboard, InputObjectType::Key, code, ascii, InputAction::Break);
      frames(1);
   }

   void typeLetter(char letter)
   {
      const char lower = char(letter | 0x20);
      key(U16(KeyCode::A + (lower - 'a')), U16(letter));
   }

   void moveTo(Point2I at)
   {
      MouseMotionEvent motion{at.x, at.y, 0};
      mGame.postMouseMotion(motion);
      mGame.processEvents();
      frames(2);
   }

   void click(Point2I at)
   {
      moveTo(at);
      input(InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseLeft, 0, InputAction::Make);
      frames(1);
      input(InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseLeft, 0, InputAction::Break);
      frames(2);
   }

   void recordPlayer(const std::string& journalPath)
   {
      mGame.setRunning(true);
      mGame.saveJournal(journalPath.c_str());
      // The splash takes any key; the loading screen then fills its bar.
      frames(4);
      key(KeyCode::Return);
      frames(90);
      // Shot 1: the title, the pointer over Options.
      moveTo(optionsButton.point + Point2I(100, 22));
      frames(2);
      key(KeyCode::F12);
      // The keyboard's choice moves from Play to Options, and Return presses it.
      key(KeyCode::Down);
      key(KeyCode::Return);
      frames(4);
      click(volumeSliderLowEnd);
      click(nameEdit);
      for (char letter : std::string("Ada"))
         typeLetter(letter);
      click(optionsDone);
      frames(4);
      // The accelerator of Play; shot 2 while the clip plays.
      key(U16(KeyCode::A + ('p' - 'a')), 'p');
      frames(30);
      key(KeyCode::F12);
      // F10 opens the console over the screen and closes it again.
      key(U16(KeyCode::F1 + 9));
      frames(2);
      key(U16(KeyCode::F1 + 9));
      key(KeyCode::Escape);
      frames(4);
      // Up from Play wraps round to Quit.
      key(KeyCode::Up);
      key(KeyCode::Return);
      frames(4);
      auto* journal = dynamic_cast<DirectFileStream*>(mGame.journalStream());
      ASSERT_NE(nullptr, journal);
      journal->closeFile();
   }
};

// The lines of the run, in the order they must come.
void expectInOrder(const std::string& out, const std::vector<std::string>& lines)
{
   size_t at = 0;
   for (const std::string& line : lines)
   {
      const size_t found = out.find(line, at);
      ASSERT_NE(std::string::npos, found) << "missing after offset " << at << ": " << line << "\n" << out;
      at = found + line.size();
   }
}

TEST_F(SampleGameJournal, APlayerSetsTheOptionsPlaysAndQuits)
{
   ScratchFolder folder;
   copyExample(folder);
   ASSERT_TRUE(fs::exists(folder / "media/intro.ogv")) << "the build writes the game's media";
   recordPlayer(folder / "front.jnl");
   folder.writeFile("journalRun.cs", "playJournal(\"front.jnl\", true);\nexec(\"main.cs\");\n");

   ScopedEnvironment environment;
   useSampleGameFolders(folder, environment);
   const KorvalRun run = runKorval(folder, "journalRun.cs", "");
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");
   EXPECT_EQ(std::string::npos, run.out.find("No sound device")) << run.out;
   expectInOrder(run.out, {"Screen: TitleScreen\n", "Music streams on channel 2.\n",
                           "Screenshot screenshots/shot1.png\n",
                           "Screen: OptionsScreen\n", "Options: music volume 0.", "Options: player Ada\n",
                           "Settings saved for Ada.\n", "Screen: TitleScreen\n", "Launch is set to 10\n",
                           "Screen: PlayScreen\n", "Screenshot screenshots/shot2.png\n", "Console opened.\n",
                           "Console closed.\n", "Screen: TitleScreen\n",
                           "Quitting from the title screen.\n", "Goodbye after"});
   // The slider was pressed near its low end.
   const size_t volume = run.out.find("Options: music volume ");
   ASSERT_NE(std::string::npos, volume);
   EXPECT_LT(std::stod(run.out.substr(volume + 22, 4)), 0.3) << run.out.substr(volume, 40);

   GBitmap title;
   ASSERT_TRUE(readShot(folder / "screenshots/shot1.png", title));
   // The game's name is drawn in its colour across its line, and the
   // pointer turns the text of Options, not of Play, to the hover colour.
   EXPECT_GT(countNear(title, gameNameArea, gameNameColour, 30), 1500u);
   EXPECT_GT(countNear(title, optionsButton, hoverTextColour, 30), 100u);
   EXPECT_EQ(0u, countNear(title, playButton, hoverTextColour, 30));

   GBitmap play;
   ASSERT_TRUE(readShot(folder / "screenshots/shot2.png", play));
   EXPECT_GT(meanLevel(play, videoPanel), 60.0);

   // The next start reads the name back from the per-user folder.
   ScopedEnvironment windowless;
   windowless.unset("DISPLAY");
   const KorvalRun again = runKorval(folder, "main.cs", "");
   EXPECT_EQ(0, again.exitCode);
   EXPECT_NE(std::string::npos, again.out.find("Welcome back, Ada.\n")) << again.out;
}
} // namespace
