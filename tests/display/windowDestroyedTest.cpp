// korval's window destroyed by another X client while the game runs, as a
// tool or a window manager may, on a bare desktop and under openbox: the run
// ends as by the window's close box, the game's "onExit" runs (here it saves
// its preferences) and the exit code is 0, with no error from the X server
// on the way and no wait for a window that no longer exists.
#include "displayFixture.h"
#include "otherXClient.h"
#include "windowManager.h"

#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class WindowDestroyedFromOutside : public EachDesktopFixture
{
};

// What the game saved as "prefs.cs", in its folder or its per-user folder
// below it; "" when it saved nothing.
std::string savedPreferences(const ScratchFolder& folder)
{
   for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (entry.path().filename() == "prefs.cs")
         return folder.readFile(entry.path().lexically_relative(folder.path()).string());
   return "";
}

TEST_P(WindowDestroyedFromOutside, TheRunEndsThroughOnExitWithCodeZero)
{
   ScratchFolder folder;
   ScopedEnvironment environment;
   environment.set("XDG_DATA_HOME", folder / "user");
   folder.writeFile("main.cs", "$pref::Test::colour = \"blue\";\n"
                               "function onExit()\n"
                               "{\n"
                               "   export(\"$pref::*\", \"prefs.cs\");\n"
                               "   echo(\"onExit ran.\");\n"
                               "}\n"
                               "function shown() { echo(\"Frames are drawn.\"); }\n"
                               "$pref::Video::windowedRes = \"640 480 32\";\n"
                               "$pref::Video::displayDevice = \"OpenGL\";\n"
                               "if (createCanvas(\"Destroyed from outside\"))\n"
                               "{\n"
                               "   new GuiControlProfile(GuiDefaultProfile) { opaque = 1; fillColor = \"0 0 255\"; };\n"
                               "   Canvas.setContent(new GuiControl());\n"
                               "   schedule(100, 0, shown);\n"
                               "}\n"
                               "else\n"
                               "   quit();\n");
   KorvalProcess korval(folder, "main.cs");
   ASSERT_TRUE(korval.waitForOutput("Frames are drawn.\n", 60000)) << korval.output() << folder.readFile("stderr.txt");
   const unsigned long window = OtherXClient::findWindow("Destroyed from outside", 10000);
   ASSERT_NE(0u, window);
   ASSERT_TRUE(OtherXClient::destroyWindow(window));

   EXPECT_EQ(0, korval.waitForExit(30000)) << korval.output() << folder.readFile("stderr.txt");
   EXPECT_NE(std::string::npos, korval.output().find("onExit ran.\n")) << korval.output();
   EXPECT_NE(std::string::npos, savedPreferences(folder).find("blue")) << korval.output();
   EXPECT_EQ(std::string::npos, folder.readFile("stderr.txt").find("X Error")) << folder.readFile("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowDestroyedFromOutside, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return desktopName(info.param); });
} // namespace
