// The card-profile pass with a set capability record and processor, profile
// scripts in a scratch working directory that echo what ran: matching, the
// defaults and the scored script, the system script, the device rules and the
// once-per-card rule.
#include "console/console.h"
#include "console/library/cardProfiles.h"
#include "platform/glBinding.h"
#include "platform/processor.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using Lines = std::vector<std::string>;

// Runs the card-profile pass on made-up cards and reads its effects back from console output and
// console variables. The fixture moves the process into a scratch folder with stub scripts and
// blanks the variables; a test may add a CardProfiles.cs, calls apply, then compares the scripts
// that ran and strings of joined flags. The order of this list is the order of the digits in those
// strings. Processor, capabilities and working directory are process-wide, so the fixture puts
// them back afterwards.
const char* const kTwelvePreferences[] = {
   "$pref::Video::safeModeOn",        "$pref::OpenGL::disableEXTCompiledVertexArray",
   "$pref::OpenGL::disableSubImage",  "$pref::QS::fogTexture",
   "$pref::OpenGL::noEnvColor",       "$pref::Video::clipHigh",
   "$pref::Video::deleteContext",     "$pref::OpenGL::disableARBTextureCompression",
   "$pref::Interior::lockArrays",     "$pref::QS::skipFirstFog",
   "$pref::Video::only16",            "$pref::OpenGL::noDrawArraysAlpha"};

class CardProfilesTest : public ::testing::Test
{
protected:
   // The saved copies are taken in the initializer list, before the body overwrites the globals
   // they come from.
   CardProfilesTest() : mSavedProcessor(gProcessorInfo), mSavedCapabilities(gGLCapabilities)
   {
      char cwd[4096];
      mSavedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
      EXPECT_EQ(chdir(folder.path().c_str()), 0);
      // Starts with no capability set, so a test's score comes only from the flags it turns on
      // itself.
      gGLCapabilities = GLCapabilities();
      gProcessorInfo.name = StringTable::intern("Intel(R) Xeon(R)", true);
      gProcessorInfo.clockMHz = 3000;
      // Console variables outlive a test. A vendor and renderer left over from an earlier one
      // would make the same card look already handled, and its script would not run.
      for (const char* name : {"$pref::Video::profiledVendor", "$pref::Video::profiledRenderer",
                               "$pref::Video::defaultsVendor", "$pref::Video::defaultsRenderer",
                               "$DisableSystemProfiling", "$pref::Video::allowOpenGL", "$pref::Video::allowD3D",
                               "$pref::Video::preferOpenGL"})
         Con::writeVariable(name, "");
      for (const char* name : kTwelvePreferences)
         Con::writeVariable(name, "");
      // Each stub only echoes its own name, which is what ran() later picks out of the captured
      // output.
      for (const char* script : {"LowProfile", "MediumProfile", "HighProfile", "IntelW2KCardProfiles",
                                 "AMDW2KCardProfiles", "Voodoo", "Mesa"})
         folder.writeFile(std::string(script) + ".cs", std::string("echo(\"ran ") + script + "\");\n");
   }
   ~CardProfilesTest() override
   {
      // This body runs before the members are destroyed, so the process has left the scratch
      // folder by the time its object goes away.
      EXPECT_EQ(chdir(mSavedDirectory.c_str()), 0);
      gProcessorInfo = mSavedProcessor;
      gGLCapabilities = mSavedCapabilities;
   }

   // The lines the profile scripts echoed.
   Lines ran() const
   {
      // Keeps lines that start with "ran " and drops those four characters, so "ran Mesa" gives
      // "Mesa". Other console output is ignored, and the order is the order of execution.
      Lines scripts;
      for (const std::string& line : capture.texts())
         if (line.rfind("ran ", 0) == 0)
            scripts.push_back(line.substr(4));
      return scripts;
   }
   std::string preferences() const
   {
      // One digit for each preference, in list order. A preference still empty adds nothing, so a
      // pass that skipped one gives a string shorter than twelve.
      std::string values;
      for (const char* name : kTwelvePreferences)
         values += Con::readVariable(name);
      return values;
   }
   std::string deviceRules() const
   {
      // Reads as OpenGL allowed, D3D allowed, OpenGL preferred: "101" forbids only D3D. It is
      // empty while no rule has been written since the fixture blanked them.
      return std::string(Con::readVariable("$pref::Video::allowOpenGL")) +
             Con::readVariable("$pref::Video::allowD3D") + Con::readVariable("$pref::Video::preferOpenGL");
   }

   ScratchFolder folder;
   OutputCapture capture;

private:
   ProcessorInfo mSavedProcessor;
   GLCapabilities mSavedCapabilities;
   std::string mSavedDirectory;
};

// Profiles: the first Mesa one names a script and sets alternating flags.
const char* const kCardProfiles =
   "addCardProfile(\"Mesa\", \"llvmpipe\", 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, \"Mesa\");\n"
   "addCardProfile(\"Mesa\", \"*\", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, \"Voodoo\");\n"
   "addCardProfile(\"3Dfx\", \"*\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"\");\n"
   "addOSCardProfile(\"Mesa\", \"llvmpipe\", 1, 0, 1);\n";

// The renderer string is longer than the "llvmpipe" in the profile and still matches. The later
// "*" profile would match too, so the order of registration decides.
TEST_F(CardProfilesTest, TheFirstMatchingProfileSetsThePreferencesAndRunsItsScript)
{
   folder.writeFile("CardProfiles.cs", kCardProfiles);
   CardProfiles::apply("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)");
   // The three "disable" preferences, digits 2, 3 and 8, hold the reverse of their profile flag:
   // flags 0, 1, 0 at the start become 0, 0, 1.
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles", "Mesa"}));
   // deleteContext is always true here.
   EXPECT_EQ(preferences(), "001101100101");
   EXPECT_EQ(deviceRules(), "101");
   EXPECT_STREQ(Con::readVariable("$pref::Video::profiledRenderer"), "llvmpipe (LLVM 15.0.6, 256 bits)");
   EXPECT_STREQ(Con::readVariable("$pref::Video::defaultsVendor"), "Mesa");
   // The registered profiles are gone once apply returns, so a later pass has to run
   // CardProfiles.cs again to match anything.
   EXPECT_EQ(CardProfiles::count(), 0u);
   EXPECT_EQ(CardProfiles::countOS(), 0u);
}

// "softpipe" passes over the llvmpipe entry and falls to the "*" one. The only OS profile names
// llvmpipe, hence the "111" for the device rules.
TEST_F(CardProfilesTest, AStarRendererMatchesAnyAndWithoutAnOSProfileEveryDeviceIsAllowed)
{
   folder.writeFile("CardProfiles.cs", kCardProfiles);
   CardProfiles::apply("Mesa", "softpipe");
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles", "Voodoo"}));
   EXPECT_EQ(preferences(), "100111101111");
   EXPECT_EQ(deviceRules(), "111");
}

TEST_F(CardProfilesTest, AProfileWithoutAScriptTakesTheDefaultsAndTheScoredScript)
{
   folder.writeFile("CardProfiles.cs", kCardProfiles);
   gGLCapabilities.arbMultitexture = true;
   gGLCapabilities.extCompiledVertexArray = true;
   gGLCapabilities.extTextureEnvCombine = true;
   CardProfiles::apply("3Dfx Interactive", "Voodoo3");
   // Score 5 * (10 + 3 + 1) = 70 at 3 GHz (+15): 85, the high script.
   EXPECT_EQ(CardProfiles::cardScore(), 70);
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles", "HighProfile"}));
   // These are the defaults and not the profile's own flags: its twelve zeros would have given
   // "011000110000".
   EXPECT_EQ(preferences(), "100000101000");
}

// No CardProfiles.cs is written here, so nothing can match. The processor name picks the AMD
// system script, and the slow clock with no capabilities leads to the low one.
TEST_F(CardProfilesTest, AnUnknownCardOnAnAMDProcessorRunsItsSystemScriptAndTheScoredOne)
{
   gProcessorInfo.name = StringTable::intern("AMD Ryzen 7", true);
   gProcessorInfo.clockMHz = 300;
   CardProfiles::apply("Nobody", "Nothing");
   EXPECT_EQ(ran(), (Lines{"AMDW2KCardProfiles", "LowProfile"}));
   EXPECT_EQ(deviceRules(), "111");
}

TEST_F(CardProfilesTest, TheScoreAndTheClockChooseTheGenericScript)
{
   struct Case
   {
      S32 score;
      U32 clockMHz;
      const char* script;
   };
   // The clock counts beside the score: 33 at 399 MHz gets the low script while the smaller 30 at
   // 450 MHz gets the medium one.
   for (const Case& c : {Case{25, 700, "MediumProfile.cs"}, Case{25, 300, "LowProfile.cs"},
                         Case{30, 450, "MediumProfile.cs"}, Case{33, 399, "LowProfile.cs"},
                         Case{90, 900, "HighProfile.cs"}, Case{100, 2000, "HighProfile.cs"}})
      EXPECT_STREQ(CardProfiles::scoredProfileScript(c.score, c.clockMHz), c.script)
         << c.score << " at " << c.clockMHz << " MHz";
}

TEST_F(CardProfilesTest, TheSameCardAgainSetsThePreferencesButRunsNoScriptAndKeepsTheRules)
{
   folder.writeFile("CardProfiles.cs", kCardProfiles);
   CardProfiles::apply("Mesa", "llvmpipe");
   // The first pass set the rules to "101". Changing the middle digit by hand shows whether the
   // second pass writes them again: "111" must survive.
   Con::writeVariable("$pref::Video::allowD3D", "1");
   // Blanked so that the digits checked below can only come from the second pass.
   for (const char* name : kTwelvePreferences)
      Con::writeVariable(name, "");
   capture.clear();
   CardProfiles::apply("Mesa", "llvmpipe");
   // The system script still runs for a known card; only the profile's own script, Mesa, is held
   // back.
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles"}));
   EXPECT_EQ(preferences(), "001101100101");
   EXPECT_EQ(deviceRules(), "111");
}

TEST_F(CardProfilesTest, DisabledSystemProfilingRunsNoScriptAndKeepsTheRules)
{
   folder.writeFile("CardProfiles.cs", kCardProfiles);
   Con::writeVariable("$DisableSystemProfiling", "1");
   CardProfiles::apply("Mesa", "llvmpipe");
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles"}));
   // Empty because the fixture blanked the rules and this pass wrote none. The profiled vendor is
   // still recorded, but the defaults vendor is not.
   EXPECT_EQ(deviceRules(), "");
   EXPECT_STREQ(Con::readVariable("$pref::Video::profiledVendor"), "Mesa");
   EXPECT_STREQ(Con::readVariable("$pref::Video::defaultsVendor"), "");
}

TEST_F(CardProfilesTest, ALongProfileNameIsNeverCutIntoAnotherFilesName)
{
   // The 80-letter name and its first 60 letters each have a script. A name cut at 60 would echo
   // "cut"; one cut elsewhere would find no script here, and "whole" would be missing.
   const std::string longName(80, 'v');
   folder.writeFile(longName.substr(0, 60) + ".cs", "echo(\"ran cut\");\n");
   folder.writeFile(longName + ".cs", "echo(\"ran whole\");\n");
   folder.writeFile("CardProfiles.cs",
                    "addCardProfile(\"Mesa\", \"*\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"" + longName + "\");\n");
   CardProfiles::apply("Mesa", "llvmpipe");
   EXPECT_EQ(ran(), (Lines{"IntelW2KCardProfiles", "whole"}));
}
} // namespace
