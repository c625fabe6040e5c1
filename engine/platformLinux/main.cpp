// Process entry of the korval executable on Linux: starts the console, runs
// the entry script and stops again.
#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Headless runs show the console on stdout.
void printConsoleLine(ConsoleLogLevel, const char* text)
{
   std::fputs(text, stdout);
   std::fputc('\n', stdout);
}

bool isHeadless()
{
   const char* headless = std::getenv("KORVAL_HEADLESS");
   return headless && compareString(headless, "1") == 0;
}

bool readScript(const char* path, std::string& text)
{
   FileStream file;
   if (!file.openFile(path, File::Read))
      return false;
   text.resize(file.totalSize());
   const bool complete = text.empty() || file.readRaw(U32(text.size()), &text[0]);
   file.closeFile();
   return complete;
}

// "[-project folder] [script]": the project folder becomes the working
// folder; the script (else "main.cs") is read whole, its folder becomes the
// main-script and working folder, and it runs under its name as given.
bool runEntryScript(int argc, char** argv)
{
   int first = 1;
   if (argc > 2 && compareStringNoCase(argv[1], "-project") == 0)
   {
      char project[1024];
      Platform::resolveFullPath(argv[2], project, sizeof(project));
      Platform::setWorkingDirectory(project);
      first = 3;
   }
   std::string text;
   const char* scriptName = argc > first ? argv[first] : "main.cs";
   if (!readScript(scriptName, text))
   {
      scriptName = "main.cs";
      if (!readScript(scriptName, text))
      {
         Platform::alertInfo("Error", "Failed to open \"main.cs\".");
         return false;
      }
   }
   char full[1024];
   Platform::resolveFullPath(scriptName, full, sizeof(full));
   if (char* slash = findLastChar(full, '/'))
   {
      *slash = 0;
      const char* folder = full[0] ? full : "/";
      Platform::setMainScriptDirectory(folder);
      Platform::setWorkingDirectory(folder);
   }
   // The game's folder is where scripts may write, and every file below it
   // (zip archives mounted) is known to the resource manager.
   const StringEntry workingDirectory = Platform::getWorkingDirectory();
   ResManager::setWritableDirectories(workingDirectory);
   ResManager::addSearchPath(workingDirectory, false);
   Con::evaluateText(text.c_str(), false, scriptName);
   return true;
}
} // namespace

int main(int argc, char** argv)
{
   // A closed pipe on stdout or a socket must never end the run.
   std::signal(SIGPIPE, SIG_IGN);
   StringTable::startUp();
   ResManager::startUp();
   Con::startUp();
   if (isHeadless())
      Con::attachOutputListener(&printConsoleLine);
   const bool ran = runEntryScript(argc, argv);
   std::fflush(stdout);
   ResManager::purgeUnlocked();
   Con::closeDown();
   ResManager::closeDown();
   StringTable::closeDown();
   return ran ? 0 : 1;
}
