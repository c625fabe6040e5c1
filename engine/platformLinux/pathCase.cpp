// Component-by-component case-insensitive resolution of paths.
#include "platformLinux/pathCase.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
// Folds only A to Z, so bytes above 127 must match exactly and accented letters in UTF-8 names
// never match their other case. The difference test comes before the end test, so a shorter string
// stops the loop at its own terminator.
bool equalIgnoringAsciiCase(const char* a, const char* b)
{
   for (;; ++a, ++b)
   {
      unsigned char ca = static_cast<unsigned char>(*a);
      unsigned char cb = static_cast<unsigned char>(*b);
      if (ca >= 'A' && ca <= 'Z')
         ca = static_cast<unsigned char>(ca + ('a' - 'A'));
      if (cb >= 'A' && cb <= 'Z')
         cb = static_cast<unsigned char>(cb + ('a' - 'A'));
      if (ca != cb)
         return false;
      if (ca == 0)
         return true;
   }
}

bool entryExists(const std::string& path)
{
   struct stat info;
   // lstat doesn't follow links, so a link whose target is missing still counts as there and keeps
   // its spelling.
   return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` equal to `name` ignoring case, first in byte order; empty when none.
std::string findCaseVariant(const std::string& folder, const std::string& name)
{
   // An empty folder is the start of a relative path.
   DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
   if (!dir)
      return std::string();
   std::string best;
   while (const dirent* entry = readdir(dir))
   {
      if (!equalIgnoringAsciiCase(entry->d_name, name.c_str()))
         continue;
      // readdir promises no order; keeping the smallest name makes the choice the same on every
      // run.
      if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0)
         best = entry->d_name;
   }
   closedir(dir);
   return best;
}
} // namespace

namespace PathCase
{
std::string resolve(const char* path)
{
   if (!path || !*path)
      return std::string();

   std::string result;
   if (*path == '/')
      result = "/";

   // Below a missing component nothing can exist, so once this is false the rest is copied without
   // lookups.
   bool stillOnDisk = true;
   const char* cursor = path;
   while (*cursor)
   {
      // Runs of slashes collapse: "a//b" becomes "a/b".
      while (*cursor == '/')
         ++cursor;
      if (!*cursor)
         break;
      const char* end = std::strchr(cursor, '/');
      const std::string component(cursor, end ? size_t(end - cursor) : std::strlen(cursor));
      cursor = end ? end : cursor + component.size();

      const std::string folder = result;
      std::string spelled = component;
      // The folder is empty or ends in '/', so plain joining gives a valid path.
      if (stillOnDisk && component != "." && component != ".." && !entryExists(folder + component))
      {
         const std::string variant = findCaseVariant(folder, component);
         if (variant.empty())
            stillOnDisk = false;
         else
            spelled = variant;
      }
      result += spelled;
      if (*cursor == '/')
         result += '/';
   }
   return result;
}
} // namespace PathCase
