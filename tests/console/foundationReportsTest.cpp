// The console as the log sink and the settings reader of the layers below it:
// what they print joins the console's log as the console's own prints do, and
// the settings they read are script variables, read when asked for.
#include "consoleTestSupport.h"

#include "core/zip/zipArchive.h"
#include "platform/platformAssert.h"
#include "platform/platformPaths.h"
#include "platform/processor.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// Each case makes a lower layer print something and checks it at both ends: what a listener
// captured and what the log buffer stored. The level is compared in both places, the message type
// only in the buffer line.
TEST(FoundationReports, JoinTheConsoleLogWithTheirLevelAndKind)
{
   struct Case
   {
      const char* what;
      std::function<void()> call;
      ConsoleLogLevel level;
      ConsoleMessageType type;
      // Only the first line is compared word for word, because a call may print more lines whose
      // text is not fixed here.
      const char* firstLine;
   };
   const Case cases[] = {
      {"relative per-user path", [] { getPrefsPath("../escape.txt"); }, ConsoleLogError, ConsoleMessageGeneral,
       "getPrefsPath - Filename (../escape.txt) cannot be relative."},
      {"processor detection", [] { Processor::init(); }, ConsoleLogNormal, ConsoleMessageGeneral,
       "Processor Init:"},
      {"warning assertion",
       [] {
          // Install, report and uninstall stay together in one call, so the installed handler does
          // not outlast this case.
          PlatformAssert::install();
          PlatformAssert::report(AssertKind::Warning, "file.cpp", 12, "odd");
          PlatformAssert::uninstall();
       },
       ConsoleLogWarning, ConsoleMessageAssert, "Warning: (file.cpp @ 12) odd"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      OutputCapture capture;
      // The mark must be taken before the call: it is the number the call's first line will get,
      // so logBufferLine(mark) finds that line whatever was logged earlier.
      const U64 mark = logLineMark();
      c.call();
      ASSERT_FALSE(capture.lines().empty());
      EXPECT_EQ(c.level, capture.lines()[0].level);
      EXPECT_EQ(c.firstLine, capture.lines()[0].text);
      const ConsoleLogLine* line = logBufferLine(mark);
      ASSERT_TRUE(line);
      EXPECT_STREQ(c.firstLine, line->text);
      EXPECT_EQ(c.level, line->level);
      EXPECT_EQ(c.type, line->type);
      // Further lines are compared by count alone: a line that reached only the listener or only
      // the buffer would make the two counts differ.
      EXPECT_EQ(capture.lines().size(), logBufferLinesFrom(mark).size());
   }
}

TEST(FoundationSettings, AreTheScriptVariablesAsTheyStandWhenRead)
{
   Con::writeVariable("$Pref::Zip::Password", "");
   EXPECT_STREQ("plumvest", Zip::ZipArchive::password());
   Con::writeVariable("$Pref::Zip::Password", "secret");
   EXPECT_STREQ("secret", Zip::ZipArchive::password());
   // The name is given here without the leading $ used in the write, and it still finds the
   // variable.
   EXPECT_STREQ("secret", Settings::readText("Pref::Zip::Password"));
   Con::writeVariable("$Pref::Zip::Password", "");

   EXPECT_FALSE(Zip::ZipArchive::isVerbose());
   Con::writeVariable("$Pref::Zip::Verbose", "true");
   EXPECT_TRUE(Zip::ZipArchive::isVerbose());
   Con::writeVariable("$Pref::Zip::Verbose", "0");
   EXPECT_FALSE(Zip::ZipArchive::isVerbose());

   // Nothing sets this variable, so the fallback passed by the caller comes back; true is used
   // because a plain false could not be told from an ordinary failed read.
   EXPECT_TRUE(Settings::readBool("$foundationSettings::unset", true));
   EXPECT_STREQ("", Settings::readText("$foundationSettings::unset"));

   Con::writeVariable("$Game::CompanyName", "First");
   // Both results are kept and compared only after the second call, so the first text has to
   // survive a later call as well as a changed company name.
   const char* first = getPrefsPath("prefs.cs");
   Con::writeVariable("$Game::CompanyName", "Second");
   const char* second = getPrefsPath("prefs.cs");
   Con::writeVariable("$Game::CompanyName", "");
   // A null path must stop the test here, because strstr may not be given one.
   ASSERT_TRUE(first && second);
   EXPECT_NE(nullptr, std::strstr(first, "/First/Korval Studio/prefs.cs")) << first;
   EXPECT_NE(nullptr, std::strstr(second, "/Second/Korval Studio/prefs.cs")) << second;
}
} // namespace
