// Directory listings on Linux: opendir/readdir, names sorted ignoring ASCII
// case, symbolic links followed but no folder entered twice on one walk.
#include "core/tVector.h"
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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
   U32 size;
};

struct FolderIdentity
{
   dev_t device;
   ino_t inode;
   bool operator==(const FolderIdentity& other) const { return device == other.device && inode == other.inode; }
};

// Folders of the walk from its start down to the current one.
typedef std::vector<FolderIdentity> WalkPath;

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
// already lies on the walk; otherwise the folder joins the walk.
bool readFolder(const std::string& path, WalkPath& walk, std::vector<FolderEntry>& entries)
{
   DIR* dir = nullptr;
   PathCase::withFallback(path.c_str(), [&](const char* candidate) {
      dir = opendir(candidate);
      return dir != nullptr;
   });
   if (!dir)
      return false;

   struct stat self;
   if (fstat(dirfd(dir), &self) != 0 ||
       std::find(walk.begin(), walk.end(), FolderIdentity{self.st_dev, self.st_ino}) != walk.end())
   {
      closedir(dir);
      return false;
   }
   walk.push_back(FolderIdentity{self.st_dev, self.st_ino});

   while (const dirent* entry = readdir(dir))
   {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
         continue;
      struct stat info;
      if (fstatat(dirfd(dir), name, &info, 0) != 0)
         continue;
      if (S_ISDIR(info.st_mode))
         entries.push_back(FolderEntry{name, true, 0});
      else if (S_ISREG(info.st_mode))
         entries.push_back(FolderEntry{name, false, U32(info.st_size)});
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

StringEntry internPath(const std::string& path)
{
   return StringTable::intern(path.c_str(), true);
}

bool walkFiles(const std::string& given, const std::string& onDisk, WalkPath& walk, S32 depth,
               Vector<Platform::FileInfo>& files)
{
   std::vector<FolderEntry> entries;
   if (!readFolder(onDisk, walk, entries))
      return false;
   StringEntry directory = internPath(given);
   for (const FolderEntry& entry : entries)
   {
      if (!entry.isFolder)
         files.pushBack(Platform::FileInfo{directory, internPath(entry.name), entry.size});
      else if ((depth > 0 || depth == -1) && !Platform::isExcludedDirectory(entry.name.c_str()))
         walkFiles(joinPath(given, entry.name), joinPath(onDisk, entry.name), walk, depth == -1 ? -1 : depth - 1,
                   files);
   }
   walk.pop_back();
   return true;
}

void walkFolders(const std::string& base, const std::string& relative, S32 depth, S32 maxDepth,
                 bool namesWithoutBase, WalkPath& walk, std::vector<FolderEntry>& entries,
                 Vector<StringEntry>& folders)
{
   if (!Platform::isExcludedDirectory(relative.c_str()))
   {
      if (!namesWithoutBase)
         folders.pushBack(internPath(relative.empty() ? base : joinPath(base, relative)));
      else if (!relative.empty())
         folders.pushBack(internPath(relative));
   }
   for (const FolderEntry& entry : entries)
   {
      if (!entry.isFolder || Platform::isExcludedDirectory(entry.name.c_str()))
         continue;
      const std::string child = joinPath(relative, entry.name);
      if (depth < maxDepth || maxDepth == -1)
      {
         std::vector<FolderEntry> childEntries;
         if (readFolder(joinPath(base, child), walk, childEntries))
         {
            walkFolders(base, child, depth + 1, maxDepth, namesWithoutBase, walk, childEntries, folders);
            walk.pop_back();
         }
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
   WalkPath walk;
   return walkFiles(directory, onDisk, walk, depth, files);
}

bool listDirectories(const char* base, Vector<StringEntry>& directories, S32 depth, bool namesWithoutBase)
{
   if (!base || !*base)
      return false;
   loadExcludedDirectories();
   WalkPath walk;
   std::vector<FolderEntry> entries;
   const bool found = readFolder(base, walk, entries);
   if (found)
      walkFolders(base, std::string(), -1, depth, namesWithoutBase, walk, entries, directories);
   clearExcludedDirectories();
   return found;
}
} // namespace Platform
