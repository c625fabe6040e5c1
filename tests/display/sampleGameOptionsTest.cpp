// The sample game's options window driven by a script on the test desktop:
// its resolution list runs from the smallest mode up, whatever order the
// video device lists them in, and a match port outside 1..65535 keeps the
// window open with the reason shown, the saved port untouched, until a good
// one is typed.
#include "journalledGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct PortCase
{
   const char* typed;
   // The reason shown, or empty when the window closes.
   const char* reason;
};

const PortCase portCases[] = {
   {"70000", "The port must be from 1 to 65535, not 70000."},
   {"0", "The port must be from 1 to 65535, not 0."},
   {"", "The port must be from 1 to 65535, not empty."},
   {"28001", ""},
};

// Once the title shows: the options, each entry of the resolution list in
// its order and the device's own list, then each port typed and the window
// asked to close, the options opened again after it did.
std::string optionsRun()
{
   std::ostringstream script;
   script << R"(exec("main.cs");
function showOptionsState()
{
   echo("On " @ Canvas.getContent().getName() @ ", port " @ $pref::Net::port @ ", reason [" @
      OptionsStatus.getValue() @ "]");
}
function optionsStep(%step)
{
   if (%step == 0 && !(isObject(TitleScreen) && Canvas.getContent() == TitleScreen.getId()))
      return schedule(100, 0, optionsStep, 0);
   switch (%step)
   {
   case 0:
      goToScreen(OptionsScreen);
      %device = getResolutionList($pref::Video::displayDevice);
      for (%i = 0; %i < getFieldCount(%device); %i++)
         echo("Device " @ getField(%device, %i));
      for (%i = 1; %i <= ResolutionChoice.size(); %i++)
         echo("Mode " @ ResolutionChoice.getTextById(%i));
)";
   int step = 1;
   for (const PortCase& port : portCases)
   {
      script << "   case " << step++ << ":\n      if (Canvas.getContent() != OptionsScreen.getId())\n"
             << "         goToScreen(OptionsScreen);\n      PortEdit.setText(\"" << port.typed
             << "\");\n      goBack();\n      showOptionsState();\n";
   }
   script << "   case " << step << ":\n      quit();\n   }\n   schedule(200, 0, optionsStep, %step + 1);\n}\n"
          << "optionsStep(0);\n";
   return script.str();
}

// The mode of a "width height [depth]" text.
std::pair<int, int> modeOf(const std::string& text)
{
   std::istringstream words(text);
   std::pair<int, int> mode(0, 0);
   words >> mode.first >> mode.second;
   return mode;
}

class SampleGameOptions : public JournalledGame
{
};

TEST_F(SampleGameOptions, ResolutionsRunFromTheSmallestAndABadPortKeepsTheWindowWithItsReason)
{
   ScratchFolder folder;
   copyGame("example", folder);
   folder.writeFile("optionsRun.cs", optionsRun());
   ScopedEnvironment environment;
   useGameFolders(folder, environment);
   const KorvalRun run = runKorval(folder, "optionsRun.cs", "");
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");

   // The device's list, sorted and without repeats, is the window's.
   std::vector<std::pair<int, int>> listed;
   std::vector<std::pair<int, int>> device;
   std::istringstream lines(run.out);
   for (std::string line; std::getline(lines, line);)
   {
      if (line.rfind("Mode ", 0) == 0)
         listed.push_back(modeOf(line.substr(5)));
      if (line.rfind("Device ", 0) == 0)
         device.push_back(modeOf(line.substr(7)));
   }
   ASSERT_GE(device.size(), 2u) << run.out;
   std::sort(device.begin(), device.end());
   device.erase(std::unique(device.begin(), device.end()), device.end());
   EXPECT_EQ(device, listed) << run.out;

   std::vector<std::string> expected;
   for (const PortCase& port : portCases)
   {
      if (*port.reason)
      {
         expected.push_back(std::string("Options: ") + port.reason + "\n");
         expected.push_back(std::string("On OptionsScreen, port 28000, reason [") + port.reason + "]\n");
      }
      else
         expected.push_back(std::string("On TitleScreen, port ") + port.typed + ", reason []\n");
   }
   expectInOrder(run.out, expected);
   EXPECT_EQ(std::string::npos, run.out.find("Options: match port 28000")) << "no bad port was saved";
}
} // namespace
