// The one rule for the file names scripts give, for reading and for writing.
#include "console/scriptFileNames.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/scriptPaths.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{
// "./x" and "~/x" name the game's own files; the running script places them.
bool namesGameFile(const char* name)
{
   return (name[0] == '.' || name[0] == '~') && name[1] == '/';
}

// A text for the refusal line, which is only shown: one longer than any path
// a file system takes is cut.
std::string shownText(const char* text)
{
   const size_t longest = 1023;
   const std::string shown = text ? text : "";
   return shown.size() > longest ? shown.substr(0, longest) + "..." : shown;
}

// The name under the per-user folder; "" when there is no such folder.
std::string perUserFile(const char* name)
{
   const StringEntry folder = getPrefsPath(nullptr);
   return folder && *folder ? Platform::fullPath(name, folder) : std::string();
}
} // namespace

std::string expandScriptFileName(const char* name)
{
   if (!name)
      return std::string();
   // The expansion puts at most the running script's name in front.
   const char* running = Con::runningScript().name;
   std::vector<char> out(stringLength(name) + (running ? stringLength(running) : 0) + 2);
   if (!Con::expandRelativeFilename(out.data(), U32(out.size()), name))
      return std::string();
   return out.data();
}

std::string absoluteFileName(const char* name)
{
   if (!name || !*name || Platform::isAbsolutePath(name))
      return name ? name : "";
   std::string path = Platform::getWorkingDirectory();
   if (path.empty() || path.back() != '/')
      path += '/';
   return path + name;
}

std::string scriptFileToRead(const char* name)
{
   if (!name || !*name)
      return std::string();
   if (namesGameFile(name))
      return expandScriptFileName(name);
   if (Platform::isAbsolutePath(name) || Platform::hasParentSegment(name))
      return name;
   // The per-user folder is indexed only when the game names it, so a copy
   // written there in an earlier run may lie on disk unknown: it is made
   // known, for the readers that read through the resource manager.
   const std::string userCopy = perUserFile(name);
   if (userCopy.empty())
      return name;
   if (ResManager::hasResource(userCopy.c_str()))
      return userCopy;
   if (!Platform::isRegularFile(userCopy.c_str()))
      return name;
   ResManager::addFile(userCopy.c_str());
   return userCopy;
}

void reportScriptWriteRefusal(const char* caller, const char* name, const char* why)
{
   Con::printError("%s - can't write '%s': %s.", caller, shownText(name).c_str(), shownText(why).c_str());
}

std::string scriptFileToWrite(const char* name, const char* caller, bool isFile)
{
   const char* given = name ? name : "";
   std::string path;
   if (namesGameFile(given))
      path = Platform::fullPath(expandScriptFileName(given).c_str());
   else if (Platform::isAbsolutePath(given) || !*given || Platform::hasParentSegment(given))
      path = given;
   else
      path = perUserFile(given);
   // The name's own ".." is judged, not one the expansion resolved away.
   const char* why = *given && path.empty()
                        ? "there is no per-user folder"
                        : ResManager::whyNotWritable(Platform::hasParentSegment(given) ? given : path.c_str(), isFile);
   if (!why)
      return path;
   if (caller)
      reportScriptWriteRefusal(caller, given, why);
   return std::string();
}

bool openScriptFileToWrite(FileStream& stream, const char* name, const char* caller, File::AccessMode mode)
{
   const std::string path = scriptFileToWrite(name, caller);
   if (path.empty())
      return false;
   if (!Platform::createPath(path.c_str()))
   {
      reportScriptWriteRefusal(caller, name, (path + ": its folder can't be made").c_str());
      return false;
   }
   errno = 0;
   if (ResManager::openForWriting(stream, path.c_str(), mode))
      return true;
   const std::string why = path + " can't be opened" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
   reportScriptWriteRefusal(caller, name, why.c_str());
   return false;
}
