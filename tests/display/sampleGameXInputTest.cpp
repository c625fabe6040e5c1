// The sample game on the test desktop under real X input: korval runs a copy
// of example/ in the background while xdotool moves the pointer and presses
// keys and buttons through the X server (XTEST), as a player's devices would.
// The key screen's capture control names a key, a key with a modifier, the
// modifier's release and a mouse button; Escape leaves it and Q quits.
#include "journalledGame.h"

#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Generous: korval compiles the game's scripts first, on a busy machine.
const int startMs = 60000;
const int stepMs = 15000;

bool xdotool(const std::string& arguments)
{
   return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

// The id of the game's window once it is mapped, or "".
std::string gameWindow()
{
   FILE* pipe = popen("timeout 30 xdotool search --sync --onlyvisible --name '^Korval Skies$' 2> /dev/null", "r");
   if (!pipe)
      return "";
   char line[64] = {};
   const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
   pclose(pipe);
   std::string window = read ? line : "";
   while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
      window.pop_back();
   return window;
}

class SampleGameXInput : public DisplayFixture
{
protected:
   void SetUp() override
   {
      DisplayFixture::SetUp();
      if (IsSkipped())
         return;
      if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
         GTEST_SKIP() << "xdotool is not installed";
   }
};

TEST_F(SampleGameXInput, TheKeysScreenNamesRealKeysAndButtons)
{
   ScratchFolder folder;
   copyGame("example", folder);
   ScopedEnvironment environment;
   environment.set("XDG_DATA_HOME", folder / "user");
   folder.writeFile("alsoft.conf", "[general]\ndrivers = null\n");
   environment.set("ALSOFT_CONF", folder / "alsoft.conf");
   KorvalProcess game(folder, "main.cs");

   const std::string window = gameWindow();
   ASSERT_FALSE(window.empty()) << game.output() << folder.readFile("stderr.txt");
   // Without a window manager the keyboard follows the focus the test gives.
   ASSERT_TRUE(xdotool("windowfocus --sync " + window));
   ASSERT_TRUE(xdotool("mousemove --window " + window + " 400 580"));
   ASSERT_TRUE(game.waitForOutput("Screen: TitleScreen\n", startMs)) << game.output();

   ASSERT_TRUE(xdotool("key g"));
   ASSERT_TRUE(game.waitForOutput("Screen: GalleryScreen\n", stepMs)) << game.output();
   // The Keys button, pressed with the mouse.
   ASSERT_TRUE(xdotool("mousemove --window " + window + " 280 220 click 1"));
   ASSERT_TRUE(game.waitForOutput("Screen: KeysScreen\n", stepMs)) << game.output();

   struct Press
   {
      const char* xdotool;
      const char* reported;
   };
   const Press presses[] = {
      {"key a", "Keys: a on keyboard\n"},
      {"key shift+F5", "Keys: shift f5 on keyboard\n"},
      // The release of shift+F5 ends with the modifier's.
      {nullptr, "Keys: lshift up on keyboard\n"},
      {"click 3", "Keys: button1 on mouse0\n"},
      {"click 1", "Keys: button0 on mouse0\n"},
   };
   for (const Press& press : presses)
   {
      if (press.xdotool)
      {
         ASSERT_TRUE(xdotool(press.xdotool));
      }
      ASSERT_TRUE(game.waitForOutput(press.reported, stepMs)) << press.reported << game.output();
   }

   ASSERT_TRUE(xdotool("key Escape"));
   ASSERT_TRUE(game.waitForOutput("Screen: GalleryScreen\n", stepMs)) << game.output();
   ASSERT_TRUE(xdotool("key Escape"));
   ASSERT_TRUE(game.waitForOutput("Screen: TitleScreen\n", stepMs)) << game.output();
   ASSERT_TRUE(xdotool("key q"));
   EXPECT_EQ(0, game.waitForExit(stepMs)) << game.output();
}
} // namespace
