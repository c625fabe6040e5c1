// Path tests, queries and changes on Linux: stat, statx, mkdir, renameat2,
// rename, unlink and rmdir, each with the letter-case fallback.
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Answers questions about paths and makes, moves and removes files and folders, holding no state
// of its own between calls. Plain queries go through statPath, which follows links, and folder
// listings through openFolder; both refuse a null or empty path. Operations on something that must
// exist try the path through PathCase::withFallback, while createPath and the targets of moves,
// which may not exist yet, take their spelling from PathCase::resolve.
bool statPath(const char* path, struct stat& info)
{
   if (!path || !*path)
      return false;
   return PathCase::withFallback(path, [&](const char* candidate) { return stat(candidate, &info) == 0; });
}

bool isFolderEntry(DIR* dir, const dirent* entry)
{
   // The entry's type usually spares a stat. It is needed when the file system doesn't report
   // types, and for links: fstatat with flags 0 follows them, so a link to a folder counts as one.
   if (entry->d_type == DT_DIR)
      return true;
   if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
      return false;
   struct stat info;
   return fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool isDotOrDotDot(const char* name)
{
   // Matches "." and "..", but not ".a" or "..a".
   return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Opens a folder with the letter-case fallback.
DIR* openFolder(const char* path)
{
   DIR* dir = nullptr;
   if (!path || !*path)
      return nullptr;
   PathCase::withFallback(path, [&](const char* candidate) {
      dir = opendir(candidate);
      return dir != nullptr;
   });
   return dir;
}

// The path of a file about to be moved: as given when that names something
// (a link included), else as spelled on disk.
std::string spellingOfSource(const char* from)
{
   struct stat info;
   // lstat also finds a link whose target is gone, so such a link can still be moved.
   return lstat(from, &info) == 0 ? std::string(from) : PathCase::resolve(from);
}

U64 nanoseconds(const struct statx_timestamp& stamp)
{
   // 2 seconds and 5 nanoseconds give 2000000005.
   return U64(stamp.tv_sec) * 1000000000ull + stamp.tv_nsec;
}
} // namespace

namespace Platform
{
bool isRegularFile(const char* path)
{
   struct stat info;
   return statPath(path, info) && S_ISREG(info.st_mode);
}

S64 queryFileSize(const char* path)
{
   struct stat info;
   // Minus one tells a missing path or a folder apart from an empty file, which gives 0.
   if (!statPath(path, info) || !S_ISREG(info.st_mode))
      return -1;
   return S64(U32(info.st_size));
}

bool isExistingDirectory(const char* path)
{
   struct stat info;
   return statPath(path, info) && S_ISDIR(info.st_mode);
}

bool isSubDirectory(const char* parent, const char* name)
{
   if (!parent || !name || !*name)
      return false;
   DIR* dir = openFolder(parent);
   if (!dir)
      return false;
   bool found = false;
   while (const dirent* entry = readdir(dir))
   {
      // The name must match an entry exactly; the letter-case fallback applies to the parent
      // alone.
      if (std::string(entry->d_name) == name && isFolderEntry(dir, entry))
      {
         found = true;
         break;
      }
   }
   closedir(dir);
   return found;
}

bool hasChildDirectories(const char* directory)
{
   // The exclusion list is loaded for this one search. The loop leaves by break, not return, so
   // that closedir and the clearing below still run.
   loadExcludedDirectories();
   bool found = false;
   if (DIR* dir = openFolder(directory))
   {
      while (const dirent* entry = readdir(dir))
      {
         if (!isDotOrDotDot(entry->d_name) && !isExcludedDirectory(entry->d_name) && isFolderEntry(dir, entry))
         {
            found = true;
            break;
         }
      }
      closedir(dir);
   }
   clearExcludedDirectories();
   return found;
}

bool getFileTimes(const char* path, U64* creationTime, U64* modificationTime)
{
   if (!path || !*path)
      return false;
   struct statx info;
   const bool found = PathCase::withFallback(path, [&](const char* candidate) {
      return statx(AT_FDCWD, candidate, 0, STATX_MTIME | STATX_BTIME, &info) == 0;
   });
   if (!found)
      return false;
   if (modificationTime)
      *modificationTime = nanoseconds(info.stx_mtime);
   // Not every file system records a birth time; the mask tells whether it was filled in, and if
   // not the modification time stands in.
   if (creationTime)
      *creationTime = (info.stx_mask & STATX_BTIME) ? nanoseconds(info.stx_btime) : nanoseconds(info.stx_mtime);
   return true;
}

// Makes the folders up to the last slash; what follows it is taken for a file name. "a/b/c.txt"
// and "a/b/" both make "a" and "a/b", and a path without a slash needs nothing.
bool createPath(const char* path)
{
   if (!path)
      return false;
   // Folders that exist in another letter case are used as they are; the
   // missing ones are made as the caller spelled them.
   const std::string resolved = PathCase::resolve(path);
   const size_t lastSlash = resolved.rfind('/');
   if (lastSlash == std::string::npos)
      return true;

   // Starts at 1 so that the leading slash of an absolute path isn't taken for a folder.
   for (size_t slash = resolved.find('/', 1); slash != std::string::npos && slash <= lastSlash;
        slash = resolved.find('/', slash + 1))
   {
      const std::string folder = resolved.substr(0, slash);
      // Doubled slashes: in "a//b" the second one gives "a/", which has been made already.
      if (folder.empty() || folder.back() == '/')
         continue;
      if (mkdir(folder.c_str(), 0777) == 0)
         continue;
      struct stat info;
      // EEXIST is also reported for a file of that name, so only a folder, or a link to one, lets
      // the loop go on.
      if (errno != EEXIST || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
         return false;
   }
   return true;
}

// Never replaces an existing target; replaceFile is the one that does.
bool renameFile(const char* from, const char* to)
{
   if (!from || !*from || !to || !*to)
      return false;
   const std::string source = spellingOfSource(from);
   const std::string target = PathCase::resolve(to);

   if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return true;
   // These two say that the flag or the call isn't supported. Other errors, such as EEXIST for a
   // taken target, are final.
   if (errno != EINVAL && errno != ENOSYS)
      return false;
   // A file system without the no-replace flag: a hard link refuses an
   // existing target just the same.
   if (link(source.c_str(), target.c_str()) != 0)
      return false;
   return unlink(source.c_str()) == 0;
}

bool replaceFile(const char* from, const char* to)
{
   if (!from || !*from || !to || !*to)
      return false;
   // rename puts the source in the place of an existing target in one step, so the target's name
   // is never missing in between.
   return rename(spellingOfSource(from).c_str(), PathCase::resolve(to).c_str()) == 0;
}

bool removeFileOrDirectory(const char* path)
{
   if (!path || !*path)
      return false;
   return PathCase::withFallback(path, [](const char* candidate) {
      struct stat info;
      // lstat looks at a link itself, so a link to a folder is unlinked and the folder stays.
      // rmdir removes empty folders only.
      if (lstat(candidate, &info) != 0)
         return false;
      return S_ISDIR(info.st_mode) ? rmdir(candidate) == 0 : unlink(candidate) == 0;
   });
}
} // namespace Platform
