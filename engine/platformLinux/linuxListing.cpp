// Directory listings on Linux: opendir/readdir, names sorted ignoring ASCII
// case. A walk enters every real folder (device and inode) once: the folders
// reached without links first, in sorted order, then those reached only
// through links, so link cycles and many links to one folder cost nothing.
#include "core/tVector.h"
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct FolderEntry
{
   std::string name;
   bool isFolder;
   // A link to a folder: entered after the folders reached without links.
   bool isLink;
   U32 size;
};

struct FolderIdentity
{
   dev_t device;
   ino_t inode;
   bool operator<(const FolderIdentity& other) const
   {
      return device != other.device ? device < other.device : inode < other.inode;
   }
};

// A folder reached through a link, waiting until the folders reached without
// links are done: its path as the caller names it and on disk, and the depth
// left below it.
struct LinkedFolder
{
   std::string given;
   std::string onDisk;
   S32 depth;
};

// What one walk has entered, and the linked folders still to enter.
struct Walk
{
   std::set<FolderIdentity> entered;
   std::vector<LinkedFolder> linked;
};

bool lessIgnoringCaseThenBytes(const FolderEntry& a, const FolderEntry& b)
{
   const size_t length = std::min(a.name.size(), b.name.size());
   for (size_t i = 0; i < length; ++i)
   {
      unsigned char ca = static_cast<unsigned char>(a.name[i]);
      unsigned char cb = static_cast<unsigned char>(b.name[i]);
      if (ca >= 'A' && ca <= 'Z')
         ca = static_cast<unsigned char>(ca + ('a' - 'A'));
      if (cb >= 'A' && cb <= 'Z')
         cb = static_cast<unsigned char>(cb + ('a' - 'A'));
      if (ca != cb)
         return ca < cb;
   }
   if (a.name.size() != b.name.size())
      return a.name.size() < b.name.size();
   return a.name < b.name;
}

// Reads a folder's regular files and folders (FIFOs, sockets, devices and
// dangling links left out), sorted. False when the folder can't be read or
// the walk has entered it already; otherwise the walk enters it.
bool readFolder(const std::string& path, Walk& walk, std::vector<FolderEntry>& entries)
{
   DIR* dir = nullptr;
   PathCase::withFallback(path.c_str(), [&](const char* candidate) {
      dir = opendir(candidate);
      return dir != nullptr;
   });
   if (!dir)
      return false;

   struct stat self;
   if (fstat(dirfd(dir), &self) != 0 || !walk.entered.insert(FolderIdentity{self.st_dev, self.st_ino}).second)
   {
      closedir(dir);
      return false;
   }

   while (const dirent* entry = readdir(dir))
   {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
         continue;
      struct stat info;
      if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
         continue;
      const bool isLink = S_ISLNK(info.st_mode);
      if (isLink && fstatat(dirfd(dir), name, &info, 0) != 0)
         continue;
      if (S_ISDIR(info.st_mode))
         entries.push_back(FolderEntry{name, true, isLink, 0});
      else if (S_ISREG(info.st_mode))
         entries.push_back(FolderEntry{name, false, false, U32(info.st_size)});
   }
   closedir(dir);
   std::sort(entries.begin(), entries.end(), lessIgnoringCaseThenBytes);
   return true;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
   if (folder.empty())
      return name;
   return folder.back() == '/' ? folder + name : folder + "/" + name;
}

StringEntry internListingPath(const std::string& path)
{
   return StringTable::intern(path.c_str(), true);
}

bool walkFiles(const std::string& given, const std::string& onDisk, S32 depth, Walk& walk,
               Vector<Platform::FileInfo>& files)
{
   std::vector<FolderEntry> entries;
   if (!readFolder(onDisk, walk, entries))
      return false;
   StringEntry directory = internListingPath(given);
   for (const FolderEntry& entry : entries)
   {
      if (!entry.isFolder)
         files.pushBack(Platform::FileInfo{directory, internListingPath(entry.name), entry.size});
      else if ((depth > 0 || depth == -1) && !Platform::isExcludedDirectory(entry.name.c_str()))
      {
         LinkedFolder child{joinPath(given, entry.name), joinPath(onDisk, entry.name), depth == -1 ? -1 : depth - 1};
         if (entry.isLink)
            walk.linked.push_back(child);
         else
            walkFiles(child.given, child.onDisk, child.depth, walk, files);
      }
   }
   return true;
}

void walkFolders(const std::string& base, const std::string& relative, S32 depth, S32 maxDepth,
                 bool namesWithoutBase, Walk& walk, std::vector<FolderEntry>& entries,
                 Vector<StringEntry>& folders)
{
   if (!Platform::isExcludedDirectory(relative.c_str()))
   {
      if (!namesWithoutBase)
         folders.pushBack(internListingPath(relative.empty() ? base : joinPath(base, relative)));
      else if (!relative.empty())
         folders.pushBack(internListingPath(relative));
   }
   for (const FolderEntry& entry : entries)
   {
      if (!entry.isFolder || Platform::isExcludedDirectory(entry.name.c_str()))
         continue;
      const std::string child = joinPath(relative, entry.name);
      if (depth < maxDepth || maxDepth == -1)
      {
         std::vector<FolderEntry> childEntries;
         if (entry.isLink)
            walk.linked.push_back(LinkedFolder{child, joinPath(base, child), depth + 1});
         else if (readFolder(joinPath(base, child), walk, childEntries))
            walkFolders(base, child, depth + 1, maxDepth, namesWithoutBase, walk, childEntries, folders);
      }
   }
}
} // namespace

namespace Platform
{
bool listFiles(const char* directory, Vector<FileInfo>& files, S32 depth)
{
   if (!directory || !*directory)
      return false;
   char full[4096];
   resolveFullPath(directory, full, sizeof(full));
   const std::string onDisk = *full ? std::string(full) : std::string(directory);
   Walk walk;
   if (!walkFiles(directory, onDisk, depth, walk, files))
      return false;
   // Entering one adds more to the end of the list.
   for (size_t i = 0; i < walk.linked.size(); ++i)
   {
      const LinkedFolder linked = walk.linked[i];
      walkFiles(linked.given, linked.onDisk, linked.depth, walk, files);
   }
   return true;
}

bool listDirectories(const char* base, Vector<StringEntry>& directories, S32 depth, bool namesWithoutBase)
{
   if (!base || !*base)
      return false;
   loadExcludedDirectories();
   Walk walk;
   std::vector<FolderEntry> entries;
   const bool found = readFolder(base, walk, entries);
   if (found)
      walkFolders(base, std::string(), -1, depth, namesWithoutBase, walk, entries, directories);
   for (size_t i = 0; found && i < walk.linked.size(); ++i)
   {
      const LinkedFolder linked = walk.linked[i];
      entries.clear();
      if (readFolder(linked.onDisk, walk, entries))
         walkFolders(base, linked.given, linked.depth, depth, namesWithoutBase, walk, entries, directories);
   }
   clearExcludedDirectories();
   return found;
}
} // namespace Platform
