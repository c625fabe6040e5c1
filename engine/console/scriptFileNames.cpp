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

// Any other relative name, without "..", is the player's file.
bool namesPlayersFile(const char* name)
{
   return *name && !namesGameFile(name) && !Platform::isAbsolutePath(name) && !Platform::hasParentSegment(name);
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
   if (!namesPlayersFile(name))
      return namesGameFile(name) ? expandScriptFileName(name) : name;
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
   else if (namesPlayersFile(given))
      path = perUserFile(given);
   else
      path = given;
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

namespace
{
// The game's copy of a player's file, as its readers find it: through the
// resource manager (a loose file or an archive's entry), else on disk, where
// it may have come after the game's folder was indexed. Null when the game
// has none; give it back through ResManager::disposeStream.
Stream* openGameCopy(const char* name)
{
   if (Stream* indexed = ResManager::openReadStream(name))
      return indexed;
   const std::string onDisk = absoluteFileName(name);
   if (!Platform::isRegularFile(onDisk.c_str()))
      return nullptr;
   FileStream* file = new FileStream;
   if (file->openFile(onDisk.c_str(), File::Read))
      return file;
   delete file;
   return nullptr;
}

// Copies the whole source to a new file at path, making its folders: null,
// or why it couldn't (a copy that fails halfway is removed).
const char* copyToNewFile(Stream& source, const std::string& path)
{
   if (!Platform::createPath(path.c_str()))
      return "its folder can't be made";
   FileStream copy;
   if (!copy.openFile(path.c_str(), File::Write))
      return "it can't be made";
   const bool copied = copy.copyRemainderFrom(&source) && copy.flush();
   copy.closeFile();
   if (copied)
      return nullptr;
   Platform::removeFileOrDirectory(path.c_str());
   return "the game's copy can't be copied there";
}

// Opens the path a script's name writes at; "" was refused already.
bool openWritePath(FileStream& stream, const std::string& path, const char* name, const char* caller,
                   File::AccessMode mode)
{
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
} // namespace

ScriptFileToChange::ScriptFileToChange(const char* name, const char* caller)
{
   const char* given = name ? name : "";
   mPath = scriptFileToWrite(given, caller);
   // Only a player's file the player doesn't have yet starts from the game's.
   if (mPath.empty() || !namesPlayersFile(given) || Platform::isRegularFile(mPath.c_str()))
      return;
   Stream* gameCopy = openGameCopy(given);
   if (!gameCopy)
      return;
   const char* why = copyToNewFile(*gameCopy, mPath);
   ResManager::disposeStream(gameCopy);
   mCopied = !why;
   if (mCopied)
      return;
   if (caller)
      reportScriptWriteRefusal(caller, given, (mPath + ": " + why).c_str());
   mPath.clear();
}

ScriptFileToChange::~ScriptFileToChange()
{
   if (mCopied)
      Platform::removeFileOrDirectory(mPath.c_str());
}

bool openScriptFileToWrite(FileStream& stream, const char* name, const char* caller, File::AccessMode mode)
{
   if (mode != File::ReadWrite && mode != File::WriteAppend)
      return openWritePath(stream, scriptFileToWrite(name, caller), name, caller, mode);
   ScriptFileToChange change(name, caller);
   if (!openWritePath(stream, change.path(), name, caller, mode))
      return false;
   change.keep();
   return true;
}
