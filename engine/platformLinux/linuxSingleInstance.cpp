// The single-instance lock on Linux: an exclusive lock on a file
// "korval-<name>.lock" in the user's own run-time folder, held by an open
// descriptor until platform shut-down. The lock goes with the process, so a
// crashed run never keeps the next one out.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Longer encoded names are refused, so the file name stays within the
// system's limit.
const size_t maxEncodedName = 200;

// The descriptors of the claims held; each holds its lock.
std::vector<int> gHeldLocks;

bool isOwnPrivateFolder(const std::string& path)
{
   struct stat info;
   return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
          (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// $XDG_RUNTIME_DIR, else a folder of our own in the temporary folder; empty
// when that is missing and can't be made, or isn't ours alone.
std::string lockFolder()
{
   const char* runtime = std::getenv("XDG_RUNTIME_DIR");
   if (runtime && *runtime == '/')
      return runtime;
   const char* temporary = std::getenv("TMPDIR");
   std::string folder = temporary && *temporary ? temporary : "/tmp";
   folder += "/korval-" + std::to_string(getuid());
   if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return std::string();
   return isOwnPrivateFolder(folder) ? folder : std::string();
}

// Bytes outside [A-Za-z0-9._-] as %XX: distinct names stay distinct and none
// reaches another folder.
std::string encodeName(const char* name)
{
   static const char hex[] = "0123456789ABCDEF";
   std::string encoded;
   for (const char* at = name; *at; ++at)
   {
      const unsigned char c = static_cast<unsigned char>(*at);
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '_' || c == '-';
      if (plain)
         encoded += char(c);
      else
      {
         encoded += '%';
         encoded += hex[c >> 4];
         encoded += hex[c & 15];
      }
   }
   return encoded;
}
} // namespace

namespace Platform
{
std::string singleInstanceLockPath(const char* name)
{
   const std::string encoded = encodeName(name ? name : "");
   if (encoded.size() > maxEncodedName)
      return std::string();
   const std::string folder = lockFolder();
   return folder.empty() ? std::string() : folder + "/korval-" + encoded + ".lock";
}

bool claimSingleInstance(const char* name)
{
   const std::string path = singleInstanceLockPath(name);
   if (path.empty())
      return false;
   const int descriptor = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
   if (descriptor < 0)
      return false;
   // A second claim, from this process or another, finds the lock taken.
   if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
   {
      close(descriptor);
      return false;
   }
   gHeldLocks.push_back(descriptor);
   return true;
}

void releaseSingleInstance()
{
   for (const int descriptor : gHeldLocks)
      close(descriptor);
   gHeldLocks.clear();
}
} // namespace Platform
