// The folders the engine works from on Linux: working, executable, temporary,
// per-user application data and the main script's.
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Finds folders from the environment, the password database and /proc, and returns them as
// interned strings. The executable's location and the main script's folder are kept once found,
// while the working, temporary and data folders are worked out on each call. getWorkingDirectory
// and getAppDataDirectory report failure as an empty string, so callers must test for that rather
// than for null.
StringEntry internFolderPath(const std::string& path)
{
   return StringTable::intern(path.c_str(), true);
}

bool isFolder(const char* path)
{
   struct stat info;
   return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeDirectory()
{
   const char* home = std::getenv("HOME");
   if (home && *home)
      return home;
   // Reached when HOME is unset or empty.
   if (const passwd* entry = getpwuid(getuid()))
      if (entry->pw_dir)
         return entry->pw_dir;
   return std::string();
}

// Makes the folder and its missing parents with the given mode.
bool makeFolders(const std::string& path, mode_t mode)
{
   // For "/a/b" this makes "/a" and then, with no slash left, the whole path.
   for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1))
   {
      const std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
      // EEXIST passes even for a file of that name; the isFolder test at the end catches that.
      if (!folder.empty() && mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
         return false;
      if (slash == std::string::npos)
         break;
   }
   return isFolder(path.c_str());
}

// A null name means the lookup hasn't been done yet.
struct ExecutableInfo
{
   StringEntry name = nullptr;
   StringEntry directory = nullptr;
};

const ExecutableInfo& executableInfo()
{
   static ExecutableInfo info;
   if (!info.name)
   {
      std::vector<char> buffer(256);
      for (;;)
      {
         // readlink cuts a long path without saying so and adds no terminator. A length equal to
         // the buffer's size may therefore be a cut path, and the buffer is doubled, from 256 to
         // 512 and so on, until there is room to spare.
         const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
         if (length < 0)
         {
            buffer[0] = 0;
            break;
         }
         if (size_t(length) < buffer.size())
         {
            buffer[size_t(length)] = 0;
            break;
         }
         buffer.resize(buffer.size() * 2);
      }
      const std::string path(buffer.data());
      // "/opt/game/run" gives the name "run" and the directory "/opt/game".
      const size_t slash = path.rfind('/');
      info.name = internFolderPath(slash == std::string::npos ? path : path.substr(slash + 1));
      info.directory = internFolderPath(slash == std::string::npos ? std::string() : path.substr(0, slash));
   }
   return info;
}

StringEntry gMainScriptDirectory = nullptr;
} // namespace

namespace Platform
{
StringEntry getWorkingDirectory()
{
   std::vector<char> buffer(1024);
   while (!getcwd(buffer.data(), buffer.size()))
   {
      // ERANGE means only that the buffer is too small; other errors, such as a working directory
      // that was removed, won't go away with a bigger one.
      if (errno != ERANGE)
         return internFolderPath(std::string());
      buffer.resize(buffer.size() * 2);
   }
   return internFolderPath(buffer.data());
}

bool setWorkingDirectory(const char* path)
{
   if (!path || !*path)
      return false;
   return PathCase::withFallback(path, [](const char* candidate) { return chdir(candidate) == 0; });
}

void getExecutableInfo(StringEntry* name, StringEntry* directory)
{
   const ExecutableInfo& info = executableInfo();
   if (name)
      *name = info.name;
   if (directory)
      *directory = info.directory;
}

// Returns the folder that holds the executable, not the path of the executable itself.
StringEntry getExecutablePath()
{
   return executableInfo().directory;
}

StringEntry getSystemTempDirectory()
{
   std::string folder = "/tmp";
   const char* fromEnvironment = std::getenv("TMPDIR");
   // A relative TMPDIR is ignored, since its meaning would change with the working directory.
   if (fromEnvironment && fromEnvironment[0] == '/' && isFolder(fromEnvironment))
      folder = fromEnvironment;
   // "/var/tmp//" becomes "/var/tmp", while a lone "/" is kept.
   while (folder.size() > 1 && folder.back() == '/')
      folder.pop_back();
   return internFolderPath(folder);
}

StringEntry getTempDirectory()
{
   StringEntry folder = getSystemTempDirectory();
   // Even /tmp may be missing, as it is returned above without a test.
   return isFolder(folder) ? folder : getWorkingDirectory();
}

StringEntry getAppDataDirectory()
{
   std::string folder;
   const char* fromEnvironment = std::getenv("XDG_DATA_HOME");
   // The XDG base directory rules have relative paths ignored; the default is then .local/share in
   // the home folder.
   if (fromEnvironment && fromEnvironment[0] == '/')
      folder = fromEnvironment;
   else
   {
      const std::string home = homeDirectory();
      if (home.empty())
         return internFolderPath(std::string());
      folder = home + "/.local/share";
   }
   while (folder.size() > 1 && folder.back() == '/')
      folder.pop_back();
   // Folders made here are open to their owner only.
   if (!isFolder(folder.c_str()) && !makeFolders(folder, 0700))
      return internFolderPath(std::string());
   return internFolderPath(folder);
}

StringEntry getMainScriptDirectory()
{
   // The first answer is kept, so a later setWorkingDirectory doesn't move the script folder;
   // setMainScriptDirectory does. A main.cs in the working directory wins over the executable's
   // folder.
   if (!gMainScriptDirectory)
   {
      StringEntry working = getWorkingDirectory();
      gMainScriptDirectory = hasMainScript(working) ? working : getExecutablePath();
   }
   return gMainScriptDirectory;
}

void setMainScriptDirectory(const char* directory)
{
   gMainScriptDirectory = internFolderPath(directory ? directory : "");
}

bool hasMainScript(const char* directory)
{
   if (!directory)
      return false;
   return isRegularFile((std::string(directory) + "/main.cs").c_str());
}
} // namespace Platform
