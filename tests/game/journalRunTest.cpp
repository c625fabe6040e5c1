// A whole run recorded into a journal and played back with the break flag:
// korval prints the same lines and ends at the same simulation time, though
// the replay gets no console input of its own.
#include "support/korvalRun.h"

#include <gtest/gtest.h>

#include <string>

TEST(JournalRun, APlayedBackRunPrintsWhatTheRecordedOneDid)
{
   ScratchFolder folder;
   // Frames of at least 30 ms, so the recorded time events carry real time.
   folder.writeFile("run.cs", "$Pref::timeManagerProcessInterval = 30;\n"
                              "if ($Game::argv2 $= \"play\")\n"
                              "   playJournal(\"run.jrn\", true);\n"
                              "else\n"
                              "   saveJournal(\"run.jrn\");\n"
                              "function onExit()\n"
                              "{\n"
                              "   echo(\"final simulation time \" @ getSimTime());\n"
                              "}\n");
   const KorvalRun recorded =
      runKorval(folder, "run.cs", "echo(\"line from the console at \" @ getSimTime());\necho(\"and quit\");\nquit();\n");
   ASSERT_EQ(0, recorded.exitCode);
   ASSERT_NE(std::string::npos, recorded.out.find("line from the console at 0\nand quit\nfinal simulation time "))
      << recorded.out;
   EXPECT_EQ(std::string::npos, recorded.out.find("final simulation time 0\n")) << recorded.out;

   const KorvalRun replayed = runKorval(folder, "run.cs play", "");
   EXPECT_EQ(0, replayed.exitCode);
   EXPECT_EQ(recorded.out, replayed.out);
}
