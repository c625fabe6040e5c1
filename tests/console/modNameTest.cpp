// The mod name of a path: its first folder below the main-script folder.
#include "consoleTestSupport.h"

#include "platform/platformPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConsoleModName, FirstFolderBelowTheMainScriptFolder)
{
   // Copied into a string, because the folder is replaced on the next line and put back from this
   // copy at the end.
   const std::string previous = Platform::getMainScriptDirectory();
   Platform::setMainScriptDirectory("/games/Korval");
   // Far longer than usual path limits, to show that the name is not cut short.
   const std::string longFolder(5000, 'm');
   struct Case
   {
      std::string path;
      const char* expected;
   };
   // Relative paths count from the main-script folder. Absolute ones must lie below it, compared
   // without letter case and by whole folder names, so a folder that merely starts alike does not
   // match. A file directly in the folder has no mod name.
   const Case cases[] = {
      {"game/data/x.png", "game"},
      {"/games/Korval/Mod/data/x.png", "Mod"},
      {"/GAMES/korval/mod/x", "mod"},
      {"/games/Korval/main.cs", nullptr},
      {"/games/KorvalTwo/mod/x.png", nullptr},
      {"/elsewhere/mod/x.png", nullptr},
      {"x.png", nullptr},
      {"", nullptr},
      {longFolder + "/x", longFolder.c_str()},
   };
   for (const Case& c : cases)
   {
      StringEntry name = Con::modNameFromPath(c.path.c_str());
      if (c.expected)
      {
         ASSERT_NE(nullptr, name) << c.path;
         EXPECT_STREQ(c.expected, name) << c.path;
      }
      else
         EXPECT_EQ(nullptr, name) << c.path;
   }
   EXPECT_EQ(nullptr, Con::modNameFromPath(nullptr));
   // Paths keep their spelling.
   EXPECT_STREQ("MODSPELLING", Con::modNameFromPath("MODSPELLING/a"));
   // Differs from the name before only in letter case, so an interned entry shared by both
   // spellings would fail one of the two checks.
   EXPECT_STREQ("modSpelling", Con::modNameFromPath("modSpelling/a"));
   Platform::setMainScriptDirectory(previous.c_str());
}
