// The script's random seed in a journal: a run that seeds from the clock is
// recorded, and its playback, at another time, draws the same numbers.
#include "support/korvalRun.h"

#include <gtest/gtest.h>

#include <string>

TEST(RandomSeedJournal, APlayedBackRunDrawsTheRecordedNumbers)
{
   ScratchFolder folder;
   folder.writeFile("seed.cs", "if ($Game::argv2 $= \"play\")\n"
                               "   playJournal(\"seed.jrn\", true);\n"
                               "else\n"
                               "   saveJournal(\"seed.jrn\");\n");
   // The seed is taken while a console line runs, between recorded events.
   const std::string drawLine = "setRandomSeed(); echo(\"drawn \" @ getRandom() SPC getRandom() SPC getRandom());\n";
   const KorvalRun recorded = runKorval(folder, "seed.cs", drawLine + "quit();\n");
   ASSERT_EQ(0, recorded.exitCode);
   const size_t drawn = recorded.out.find("drawn ");
   ASSERT_NE(std::string::npos, drawn) << recorded.out;

   const KorvalRun replayed = runKorval(folder, "seed.cs play", "");
   EXPECT_EQ(0, replayed.exitCode);
   EXPECT_EQ(recorded.out, replayed.out);
}
