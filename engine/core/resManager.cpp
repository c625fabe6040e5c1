// The resource manager: its index, scans and mounts, streams, loading and
// purging, writing, searches and the missing-file record.
#include "core/resManager.h"

#include "core/crc.h"
#include "core/fileStream.h"
#include "core/filterChain.h"
#include "core/findMatch.h"
#include "core/resDictionary.h"
#include "core/separatedList.h"
#include "platform/logSink.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Maps full paths to ResourceObjects, which stand for files on disk, entries of mounted zips or
// instances added from memory. Scans and mounts fill the index; lookupResource turns a path into
// interned keys and finds the object, from which streams are opened and instances built. Locks
// decide an instance's life: when the last one goes, the object joins the purge list, and
// purgeUnlocked destroys what is there. All of this works on the one ManagerState between startUp
// and closeDown, without any locking between threads. Outside that span most calls return null,
// false or zero.
const char* const excludedDirectoriesDefault = ".svn;CVS";
// Paths the manager registers or looks up; a longer one is a miss or a
// skipped entry, never cut into another name.
const size_t maxPathLength = 1023;
// The shared buffer of collectMatches.
const U32 matchBufferSize = 16384;
const U32 matchBufferLimit = 16380;

// Storage of the excluded-folder preference while the manager runs.
StringEntry gExcludedDirectories = nullptr;

struct ResourceType
{
   // Interned with the same flag as in findCreateFunction, which compares it by address.
   StringEntry extension;
   ResourceCreateFunction create;
};

// A zip entry stream handed out, holding the archive it reads from until it
// is disposed of.
struct OpenEntryStream
{
   // The key by which disposeStream recognises the stream; file streams are not listed here.
   Stream* stream;
   Ref<SharedArchive> archive;
};

// Kept apart from the manager's state, so a stream still open when the manager
// closes down keeps its archive and can still be disposed of; never destroyed,
// for streams disposed of during exit.
std::vector<OpenEntryStream>& openEntryStreams()
{
   static std::vector<OpenEntryStream>* streams = new std::vector<OpenEntryStream>;
   return *streams;
}

// An object is in both the dictionary, for look-ups, and resourceList, for walks. It is on
// purgeList only while it has an instance and no lock.
struct ManagerState
{
   ResDictionary dictionary;
   // Newest first, since createObject links at the head.
   ResourceObject* resourceList = nullptr;
   ResourceObject* purgeList = nullptr;
   std::vector<ResourceType> types;
   std::string writableDirectories;
   std::string modPaths;
   bool accessLogging = false;
   bool recordingMissing = false;
   // Owned copies made by recordMissing; they are freed with delete[] or handed over by
   // takeMissingFiles.
   Vector<char*> missingFiles;
   ResourceObject* searchPosition = nullptr;
   // The number of the latest scan. scanDirectory stamps it on the objects it touches, so one scan
   // can tell its own work from earlier ones.
   U32 scanMark = 0;
   char matchBuffer[matchBufferSize];
};

ManagerState* gManager = nullptr;

// The excluded-folder list of the preference, loaded for the length of one
// walk; nested scopes leave it to the outermost.
class ExcludedDirectoriesScope
{
public:
   // The first scope sees depth 0 and loads the list; one opened inside it sees 1 and does not.
   // The destructor that brings the depth back to 0 clears the list.
   ExcludedDirectoriesScope() : mOuter(sDepth++ > 0)
   {
      if (!mOuter)
         Platform::loadExcludedDirectories();
   }
   ~ExcludedDirectoriesScope()
   {
      if (--sDepth == 0)
         Platform::clearExcludedDirectories();
   }

private:
   static U32 sDepth;
   bool mOuter;
};
U32 ExcludedDirectoriesScope::sDepth = 0;

// "/game" and "base" give "/game/base"; a directory that already ends in '/' gets no second one,
// and a null or empty one counts as the root.
std::string joinPath(const char* directory, const char* name)
{
   std::string joined = directory ? directory : "";
   if (joined.empty() || joined.back() != '/')
      joined += '/';
   return joined + (name ? name : "");
}

// The normalised full form of a path; "" when it has none that fits.
std::string fullPathOf(const char* path, const char* base = nullptr)
{
   // The buffer has 4096 bytes to spare for the base put before a relative path. It is then cut at
   // the first zero byte, so a result left empty comes back as "".
   std::string buffer(std::strlen(path) + 4096, '\0');
   Platform::resolveFullPath(path, &buffer[0], U32(buffer.size()), base);
   buffer.resize(std::strlen(buffer.c_str()));
   return buffer;
}

// A path split at its last '/' into its full directory and its name.
struct SplitPath
{
   // Has no trailing '/' unless it is the root itself, because the dictionary keys are made from
   // this form.
   std::string directory;
   std::string name;
};

// "b.ter" gets the working directory, "/b.ter" gets "/", and "a/b.ter" gets the full form of "a".
// "a/" fails because its name is empty. The length is tested on the given path and again on the
// directory, which can grow when it is made full.
bool splitPath(const char* path, SplitPath& split)
{
   if (!path || !*path || std::strlen(path) > maxPathLength)
      return false;
   const char* slash = findLastChar(path, '/');
   if (!slash)
   {
      split.directory = Platform::getWorkingDirectory();
      split.name = path;
   }
   else
   {
      const std::string given(path, size_t(slash - path));
      split.name = slash + 1;
      if (given.empty())
         split.directory = "/";
      else
      {
         split.directory = fullPathOf(given.c_str());
         if (split.directory.size() > 1 && split.directory.back() == '/')
            split.directory.pop_back();
      }
   }
   return !split.name.empty() && !split.directory.empty() && split.directory.size() <= maxPathLength;
}

// A directory text with no empty, "." or ".." part, so it needs no
// normalisation.
bool isCleanDirectory(const char* text, size_t length)
{
   if (length == 0)
      return false;
   size_t start = 0;
   // The test is <= so that a trailing '/' is caught: for "a/" the second round starts at 2, finds
   // an empty part and refuses. "a/b" ends with start at 4 and passes. A part such as "..." is an
   // ordinary name.
   while (start <= length)
   {
      size_t end = start;
      while (end < length && text[end] != '/')
         ++end;
      const size_t part = end - start;
      if (part == 0 || (text[start] == '.' && (part == 1 || (part == 2 && text[start + 1] == '.'))))
         return false;
      for (size_t i = start; i < end; ++i)
         if (text[i] == '\\')
            return false;
      start = end + 1;
   }
   return true;
}

// Keys are interned with false and disk spellings with true. A look-up must use false as well,
// because the dictionary compares addresses, not characters.
StringEntry keyOf(const std::string& text)
{
   return StringTable::intern(text.c_str(), false);
}

StringEntry spellingOf(const std::string& text)
{
   return StringTable::intern(text.c_str(), true);
}

// --- The lists ---------------------------------------------------------------

void unlinkPurge(ResourceObject* object)
{
   // An object that is not on the list has null links and is not the head, so the call changes
   // nothing; callers need not check first.
   if (object->prevPurge)
      object->prevPurge->nextPurge = object->nextPurge;
   else if (gManager->purgeList == object)
      gManager->purgeList = object->nextPurge;
   if (object->nextPurge)
      object->nextPurge->prevPurge = object->prevPurge;
   object->prevPurge = object->nextPurge = nullptr;
}

// Unlinking first lets an object that is already listed move to the head instead of being linked
// twice.
void pushPurge(ResourceObject* object)
{
   unlinkPurge(object);
   object->nextPurge = gManager->purgeList;
   if (gManager->purgeList)
      gManager->purgeList->prevPurge = object;
   gManager->purgeList = object;
}

// Gives an object with only its key set and puts it at the head of its chain. The caller fills in
// flags, disk spelling and size, and then calls placeBehind, since at the head it would answer
// before objects that should come first.
ResourceObject* createObject(StringEntry path, StringEntry name)
{
   ResourceObject* object = new ResourceObject;
   object->path = path;
   object->name = name;
   object->next = gManager->resourceList;
   if (gManager->resourceList)
      gManager->resourceList->prev = object;
   gManager->resourceList = object;
   gManager->dictionary.insert(object);
   return object;
}

// Takes the object off the purge list before its instance goes, which is also what lets the loop
// in purgeUnlocked advance. The object itself stays in the index and can be loaded again.
void destroyInstance(ResourceObject* object)
{
   unlinkPurge(object);
   delete object->instance;
   object->instance = nullptr;
   // The mounted archive of a ".zip" file goes with its instance; entries
   // still reading from it keep it open.
   if (object->isFile())
      object->archive.reset();
}

void freeObject(ResourceObject* object)
{
   unlinkPurge(object);
   gManager->dictionary.remove(object);
   // A search goes on from the next of its position, so stepping back makes it continue with the
   // object after the freed one. If the head is freed the position becomes null, and a search from
   // null starts at the new head, which is that same object.
   if (gManager->searchPosition == object)
      gManager->searchPosition = object->prev;
   if (object->prev)
      object->prev->next = object->next;
   else
      gManager->resourceList = object->next;
   if (object->next)
      object->next->prev = object->prev;
   delete object;
}

// --- Scans and mounts --------------------------------------------------------

// Entry names that would leave the mount point are not mounted.
bool isMountableEntryName(const std::string& name)
{
   if (name.empty() || name[0] == '/' || name.back() == '/')
      return false;
   return !Platform::hasParentSegment(name.c_str());
}

bool mountZip(ResourceObject* zipObject)
{
   // An archive that is already open is used again; mounting twice only refreshes its entries.
   if (!zipObject->archive)
   {
      Ref<SharedArchive> opened(new SharedArchive);
      if (!opened->archive.openArchive(zipObject->getFullPath().c_str(), Zip::ZipArchive::Read))
         return false;
      zipObject->archive = std::move(opened);
   }
   const Ref<SharedArchive> shared = zipObject->archive;

   // An entry "maps/a.mis" of "/game/base.zip" becomes directory "/game/base/maps" and name
   // "a.mis".
   const std::string mountPoint = ResManager::zipMountPoint(zipObject->getFullPath());
   for (U32 i = 0; i < shared->archive.numEntries(); ++i)
   {
      Zip::CentralDir* record = shared->archive.entry(i);
      std::string entryName = record->filename;
      // Entry names may use backslashes; the checks and the split below know only '/'.
      std::replace(entryName.begin(), entryName.end(), '\\', '/');
      if (!isMountableEntryName(entryName))
         continue;
      const std::string full = mountPoint + "/" + entryName;
      if (full.size() > maxPathLength)
         continue;
      const size_t slash = full.rfind('/');
      const std::string directory = full.substr(0, slash);
      const std::string name = full.substr(slash + 1);
      const StringEntry pathKey = keyOf(directory);
      const StringEntry nameKey = keyOf(name);
      // The look-up includes the archive, so a file on disk or another archive's entry with the
      // same path keeps its own object.
      ResourceObject* object = gManager->dictionary.find(pathKey, nameKey, zipObject->path, zipObject->name);
      if (!object)
      {
         object = createObject(pathKey, nameKey);
         object->zipPath = zipObject->path;
         object->zipName = zipObject->name;
      }
      // Assigning the flags, not adding to them, also clears Added, so the entry survives the
      // sweep at the end of setModPaths.
      object->flags = ResourceObject::VolumeBlock;
      object->diskPath = spellingOf(directory);
      object->diskName = spellingOf(name);
      object->fileSize = record->uncompressedSize;
      object->compressedFileSize = record->compressedSize;
      object->fileOffset = record->localHeaderOffset;
      // entry points to a record inside the archive, so the object has to hold the archive for as
      // long as it keeps that pointer.
      object->archive = shared;
      object->entry = record;
      // The entry goes behind the leading files but before zip entries already in the chain. Among
      // entries of one path, the one mounted last is therefore found first.
      gManager->dictionary.placeBehind(object, ResourceObject::File);
   }
   return true;
}

// Makes the object a file on disk of the given spelling and size.
void makeFile(ResourceObject* object, StringEntry diskPath, StringEntry diskName, U32 size)
{
   // Must be tested before the flags are overwritten. A zip entry that turns into a file lets go
   // of its archive and record, so that it no longer counts as belonging to a zip.
   if (object->isZipEntry())
   {
      object->archive.reset();
      object->entry = nullptr;
      object->zipPath = object->zipName = nullptr;
   }
   object->flags = ResourceObject::File;
   object->diskPath = diskPath;
   object->diskName = diskName;
   object->fileOffset = 0;
   object->fileSize = size;
   object->compressedFileSize = size;
   gManager->dictionary.placeBehind(object, ResourceObject::File);
}

// Registers the files found below a directory and mounts the zips among them unless ignoreZips is
// set. With skipKnown a path already in the index keeps its object as it is; without it the object
// is made a file again with the listed size.
void scanDirectory(const char* directory, bool skipKnown, bool ignoreZips)
{
   if (!directory || !*directory)
      return;
   std::string full = fullPathOf(directory);
   // Stripped so that the listing starts from the same form as the keys; the root keeps its '/'.
   if (full.size() > 1 && full.back() == '/')
      full.pop_back();
   if (full.empty())
      return;

   ExcludedDirectoriesScope excluded;
   Vector<Platform::FileInfo> files;
   if (!Platform::listFiles(full.c_str(), files, -1))
      return;

   // Each scan gets a new number. When two listed files share one key, the second finds the object
   // already stamped and is skipped, so the first one wins.
   const U32 mark = ++gManager->scanMark;
   for (const Platform::FileInfo& file : files)
   {
      if (stringLength(file.directory) + 1 + stringLength(file.fileName) > maxPathLength)
         continue;
      const StringEntry pathKey = StringTable::intern(file.directory, false);
      const StringEntry nameKey = StringTable::intern(file.fileName, false);
      ResourceObject* object = gManager->dictionary.find(pathKey, nameKey);
      if (object && (skipKnown || object->scanMark == mark))
         continue;
      if (!object)
         object = createObject(pathKey, nameKey);
      object->scanMark = mark;
      makeFile(object, file.directory, file.fileName, file.size);
      if (!ignoreZips && nameHasExtension(file.fileName, ".zip"))
      {
         // The zip's own object carries its own key as its archive key, just like the entries that
         // mountZip creates from it.
         object->zipPath = object->path;
         object->zipName = object->name;
         mountZip(object);
      }
   }
}

// --- Writing -----------------------------------------------------------------

bool isUnderFolder(const std::string& path, const char* folder)
{
   if (!folder || !*folder)
      return false;
   std::string prefix = fullPathOf(folder);
   if (prefix.empty())
      return false;
   // For the root this leaves an empty prefix, which the last test accepts for any path.
   if (prefix.back() == '/')
      prefix.pop_back();
   if (path.size() < prefix.size() || compareStringNoCaseN(path.c_str(), prefix.c_str(), prefix.size()) != 0)
      return false;
   // The character after the prefix must be a '/': with "/game/base", the path "/game/base2/x" has
   // '2' at index 10 and is refused.
   return path.size() == prefix.size() || path[prefix.size()] == '/' || prefix.empty();
}

// The full path a write would go to; null when it may go there, else why not.
const char* writableFullPath(const char* path, bool needExtension, std::string& full)
{
   if (!path || !*path)
      return "no file name is given";
   // Checked on the text as given, because the normalised form made below would no longer show the
   // segment.
   if (Platform::hasParentSegment(path))
      return "a '..' segment is not allowed";
   full = fullPathOf(path);
   if (full.empty())
      return "the path is too long";

   const char* outside = "it lies outside the writable folders and the per-user folder";
   // Without a manager the list is empty, so the same fallback applies as when no folders are set.
   const std::vector<std::string> folders =
      splitSeparatedList(gManager ? gManager->writableDirectories.c_str() : nullptr, ';');
   // With no folders set, the working directory and the per-user folder are open to writing, and
   // the extension is not checked.
   if (folders.empty())
      return isUnderFolder(full, Platform::getWorkingDirectory()) || isUnderFolder(full, getPrefsPath(nullptr))
                ? nullptr
                : outside;

   // The dot is looked for after the last '/', so "/base.d/readme" counts as having no extension.
   if (needExtension && !findChar(findLastChar(full.c_str(), '/'), '.'))
      return "the file name has no extension";
   for (const std::string& folder : folders)
      if (isUnderFolder(full, folder.c_str()))
         return nullptr;
   return isUnderFolder(full, getPrefsPath(nullptr)) ? nullptr : outside;
}

// Makes the file at a full path known as a file on disk of its size.
void registerFile(const std::string& full, U32 size)
{
   // The spelling on disk is what later opens and logs use, whatever case the caller wrote.
   const std::string onDisk = Platform::getOnDiskSpelling(full.c_str());
   SplitPath split;
   if (!splitPath(onDisk.c_str(), split))
      return;
   const StringEntry pathKey = keyOf(split.directory);
   const StringEntry nameKey = keyOf(split.name);
   ResourceObject* object = gManager->dictionary.find(pathKey, nameKey);
   if (!object)
      object = createObject(pathKey, nameKey);
   makeFile(object, spellingOf(split.directory), spellingOf(split.name), size);
}

// --- Loading -----------------------------------------------------------------

bool alwaysComputesCrc(const char* name)
{
   return nameHasExtension(name, ".ter") || nameHasExtension(name, ".dif") || nameHasExtension(name, ".qsf");
}

// Only the part from the last dot counts: "a.b.ter" looks for ".ter". Text that was never interned
// can't belong to a registered type, so find is enough and adds nothing to the table.
ResourceCreateFunction findCreateFunction(const char* name)
{
   const char* dot = findLastChar(name, '.');
   if (!dot)
      return nullptr;
   const StringEntry extension = StringTable::find(dot, false);
   if (!extension)
      return nullptr;
   // Walked backwards so that a type registered later replaces an earlier one with the same
   // extension.
   for (auto type = gManager->types.rbegin(); type != gManager->types.rend(); ++type)
      if (type->extension == extension)
         return type->create;
   return nullptr;
}

// Opens the object's stream, sets its CRC and hands the stream to the create function of its
// extension. The result is returned, not stored in the object: loadResource stores it, and
// createInstance passes it on. Null means that the stream, the function or the creation failed.
ResourceInstance* construct(ResourceObject* object, bool computeCrc)
{
   Stream* stream = ResManager::openObjectStream(object);
   if (!stream)
      return nullptr;
   // When no CRC is asked for, the field goes back to the start value, so one from an earlier load
   // does not linger.
   object->crc = (computeCrc || alwaysComputesCrc(object->name)) ? computeStreamCrc(*stream, crc32Start) : crc32Start;
   ResourceCreateFunction create = findCreateFunction(object->name);
   if (!create)
   {
      Log::error("ResourceObject::construct: NULL resource create function for '%s'.", object->diskName);
      ResManager::disposeStream(stream);
      return nullptr;
   }
   ResourceInstance* instance = create(*stream);
   if (instance)
      instance->mSourceResource = object;
   ResManager::disposeStream(stream);
   return instance;
}

// --- Searching ---------------------------------------------------------------

template <typename Matches>
ResourceObject* findNext(ResourceObject* previous, const char** outPath, Matches matches)
{
   if (!gManager)
      return nullptr;
   // previous must still be in the list. New objects are linked at the head, so those created
   // during a search are not seen by it.
   for (ResourceObject* walk = previous ? previous->next : gManager->resourceList; walk; walk = walk->next)
   {
      const StringEntry trimmed = Platform::trimBaseDirectory(walk->getFullPath().c_str());
      if (matches(trimmed))
      {
         if (outPath)
            *outPath = trimmed;
         return walk;
      }
   }
   return nullptr;
}

// Needs a running manager; lookupResource has checked for one. The copy lets the caller's text go
// away.
void recordMissing(const char* path)
{
   if (gManager->recordingMissing)
      gManager->missingFiles.pushBack(duplicateString(path));
}

void clearMissing()
{
   for (char* path : gManager->missingFiles)
      delete[] path;
   gManager->missingFiles.clear();
}
} // namespace

namespace ResManager
{
// "/game/base.zip" is mounted at "/game/base"; a path with no dot is returned whole.
std::string zipMountPoint(const std::string& archivePath)
{
   return archivePath.substr(0, archivePath.rfind('.'));
}

void startUp()
{
   if (gManager)
      return;
   gManager = new ManagerState;
   gExcludedDirectories = StringTable::intern(excludedDirectoriesDefault, true);
}

void closeDown()
{
   if (!gManager)
      return;
   // Unlocked instances go first, then whatever is still in the list, with its locks dropped. The
   // manager must stay until the list is empty, because freeObject works on its lists and
   // dictionary.
   purgeUnlocked();
   while (gManager->resourceList)
   {
      ResourceObject* object = gManager->resourceList;
      object->lockCount = 0;
      freeObject(object);
   }
   clearMissing();
   delete gManager;
   gManager = nullptr;
   // The interned text may not outlive the string table.
   gExcludedDirectories = nullptr;
}

bool exists()
{
   return gManager != nullptr;
}

const char* excludedDirectories()
{
   // The default answers before startUp and after closeDown.
   return gExcludedDirectories ? gExcludedDirectories : excludedDirectoriesDefault;
}

StringEntry* excludedDirectoriesSetting()
{
   return &gExcludedDirectories;
}

void registerResourceType(const char* extension, ResourceCreateFunction create)
{
   if (!gManager || !extension)
      return;
   // Anything before the last dot is dropped, so "*.ter" registers ".ter".
   const char* dot = findLastChar(extension, '.');
   gManager->types.push_back(ResourceType{StringTable::intern(dot ? dot : extension, false), create});
}

void addSearchPath(const char* directory, bool ignoreZips)
{
   if (gManager)
      scanDirectory(directory, true, ignoreZips);
}

// Replaces the set of mod paths in three steps: mark every object Added, scan the named zips and
// folders, which clears the mark on what they find, then free what is still marked. A name is
// valid if it is a folder that is not excluded or if a zip of that name is listed.
void setModPaths(U32 count, const char* const* paths)
{
   if (!gManager)
      return;
   // Kept so that a call whose names are all invalid changes nothing.
   std::vector<std::pair<ResourceObject*, U32>> earlierFlags;
   for (ResourceObject* walk = gManager->resourceList; walk; walk = walk->next)
   {
      earlierFlags.emplace_back(walk, walk->flags);
      walk->flags |= ResourceObject::Added;
   }

   const StringEntry workingDirectory = Platform::getWorkingDirectory();
   std::vector<std::string> kept;
   {
      // Held over the whole loop, so isExcludedDirectory and the scans inside use the list loaded
      // here.
      ExcludedDirectoriesScope excluded;
      Vector<Platform::FileInfo> everything;
      bool listed = false;
      for (U32 i = 0; i < count; ++i)
      {
         const char* path = paths[i];
         if (!path || !*path)
            continue;
         const std::string zipName = std::string(path) + ".zip";
         const bool isFolder = Platform::isSubDirectory(workingDirectory, path) && !Platform::isExcludedDirectory(path);
         // The working directory is listed once, for the first usable name, and the listing then
         // serves the others.
         if (!listed)
         {
            Platform::listFiles(workingDirectory, everything, -1);
            listed = true;
         }
         const Platform::FileInfo* zip = nullptr;
         for (const Platform::FileInfo& file : everything)
         {
            if (compareStringNoCase(file.fileName, zipName.c_str()) == 0)
            {
               // Only a zip lying in the working directory itself adds entries.
               if (!zip || compareString(file.directory, workingDirectory) == 0)
                  zip = &file;
            }
         }
         if (!isFolder && !zip)
         {
            Log::error("setModPaths: invalid mod path directory name: '%s'", path);
            continue;
         }
         // The zip is mounted before the folder is scanned. A folder file with the same path then
         // finds the entry's object and turns it into a file, so loose files win.
         if (zip && compareString(zip->directory, workingDirectory) == 0)
         {
            const StringEntry pathKey = StringTable::intern(zip->directory, false);
            const StringEntry nameKey = StringTable::intern(zip->fileName, false);
            ResourceObject* object = gManager->dictionary.find(pathKey, nameKey);
            if (!object)
               object = createObject(pathKey, nameKey);
            makeFile(object, zip->directory, zip->fileName, zip->size);
            object->zipPath = object->path;
            object->zipName = object->name;
            mountZip(object);
         }
         if (isFolder)
            scanDirectory(joinPath(workingDirectory, path).c_str(), false, false);
         kept.push_back(path);
      }
   }

   // No valid name means that nothing was created or freed, so the saved pointers still hold and
   // putting back the flags undoes everything.
   if (kept.empty())
   {
      for (const auto& earlier : earlierFlags)
         earlier.first->flags = earlier.second;
      return;
   }
   gManager->modPaths.clear();
   for (const std::string& path : kept)
      gManager->modPaths += (gManager->modPaths.empty() ? "" : ";") + path;
   for (ResourceObject* walk = gManager->resourceList; walk;)
   {
      ResourceObject* following = walk->next;
      // An object whose instance is still loaded stays marked; purgeUnlocked frees it once its
      // instance is purged.
      if ((walk->flags & ResourceObject::Added) && !walk->instance)
         freeObject(walk);
      walk = following;
   }
}

const char* getModPaths()
{
   return gManager ? gManager->modPaths.c_str() : "";
}

// Puts a ready-made instance under a path, even if no such file exists. On false the caller still
// owns the instance; a path that already has one is refused.
bool addInstance(const char* path, ResourceInstance* instance, bool extraLock)
{
   SplitPath split;
   if (!gManager || !instance || !splitPath(path, split))
      return false;
   const StringEntry pathKey = keyOf(split.directory);
   const StringEntry nameKey = keyOf(split.name);
   ResourceObject* object = gManager->dictionary.find(pathKey, nameKey);
   if (object && object->instance)
      return false;
   if (!object)
   {
      object = createObject(pathKey, nameKey);
      object->diskPath = spellingOf(split.directory);
      object->diskName = spellingOf(split.name);
      gManager->dictionary.placeBehind(object, ResourceObject::File | ResourceObject::VolumeBlock);
   }
   object->instance = instance;
   instance->mSourceResource = object;
   // The count starts one too high so that unlockResource does the rest: 1 drops to 0 and puts the
   // object on the purge list, while 2 drops to 1 and leaves it held.
   object->lockCount = extraLock ? 2 : 1;
   unlockResource(object);
   return true;
}

ResourceObject* lookupResource(const char* path)
{
   if (!gManager)
      return nullptr;
   ResourceObject* found = nullptr;
   const char* slash = path ? findLastChar(path, '/') : nullptr;
   StringEntry pathKey = nullptr;
   const char* name = path;
   // Look-ups are hot: a directory that is already a clean full path (or a
   // clean relative one) is joined without the general normalisation.
   if (path && *path && stringLength(path) <= maxPathLength)
   {
      // "/game/base/a.ter" is checked as "game/base" and looked up as "/game/base". A file
      // directly in the root has no directory part to check and takes the general way below.
      if (slash && slash != path && path[0] == '/' && isCleanDirectory(path + 1, size_t(slash - path - 1)))
         pathKey = StringTable::findN(path, size_t(slash - path), false);
      else if (slash && path[0] != '/' && isCleanDirectory(path, size_t(slash - path)))
      {
         // Static so that its storage is used again from call to call, which also ties look-ups to
         // one thread at a time.
         static std::string joined;
         joined = Platform::getWorkingDirectory();
         // A working directory of "/" already ends in the separator.
         if (joined.size() > 1)
            joined += '/';
         joined.append(path, size_t(slash - path));
         pathKey = StringTable::find(joined.c_str(), false);
      }
      else
      {
         SplitPath split;
         if (splitPath(path, split))
            pathKey = StringTable::find(split.directory.c_str(), false);
      }
      name = slash ? slash + 1 : path;
   }
   // pathKey is still null for an empty or overlong path and for a directory that was never
   // interned, so each of these is a miss.
   if (pathKey && *name)
   {
      // Names never interned can't be keys; looking them up adds nothing.
      if (const StringEntry nameKey = StringTable::find(name, false))
         found = gManager->dictionary.find(pathKey, nameKey);
   }
   // Misses are recorded as the caller wrote them; a null path is not recorded.
   if (!found && path)
      recordMissing(path);
   return found;
}

bool hasResource(const char* path)
{
   return lookupResource(path) != nullptr;
}

U32 resourceFileSize(const char* path)
{
   ResourceObject* object = lookupResource(path);
   // A file just opened for writing is known with size 0 until it is next opened for reading.
   return object ? object->fileSize : 0;
}

StringEntry resourceDirectory(const char* path)
{
   ResourceObject* object = lookupResource(path);
   return object ? object->path : nullptr;
}

Stream* openReadStream(const char* path)
{
   ResourceObject* object = lookupResource(path);
   return object ? openObjectStream(object) : nullptr;
}

// Returns a stream that the caller must give back to disposeStream, or null. An object that is
// neither a file nor a zip entry, such as one made by addInstance for a path not on disk, has no
// stream.
Stream* openObjectStream(ResourceObject* object)
{
   if (!object || !gManager)
      return nullptr;
   if (gManager->accessLogging)
      Log::normal("FILE ACCESS: %s/%s", object->diskPath, object->diskName);

   if (object->isFile())
   {
      const std::string full = object->getFullPath();
      if (full.size() > maxPathLength)
         return nullptr;
      FileStream* stream = new FileStream;
      if (!stream->openFile(full.c_str(), File::Read))
      {
         delete stream;
         return nullptr;
      }
      // The file may have changed since it was scanned, so the known size is refreshed at each
      // open.
      object->fileSize = stream->totalSize();
      return stream;
   }
   if (object->isZipEntry() && object->archive && object->entry)
   {
      Stream* stream = object->archive->archive.openFile(object->entry);
      if (!stream)
         return nullptr;
      // The listed reference keeps the archive open even if the object is freed or turned into a
      // file before the stream is disposed of.
      openEntryStreams().push_back(OpenEntryStream{stream, object->archive});
      return stream;
   }
   return nullptr;
}

// For a zip entry, opens the archive a second time, so the stream does not share an archive object
// with other readers. Other objects get the ordinary stream.
Stream* openPrivateReadStream(const char* path)
{
   ResourceObject* object = lookupResource(path);
   if (!object || !object->isZipEntry() || !object->archive || !object->entry)
      return object ? openObjectStream(object) : nullptr;
   const Zip::ZipArchive& shared = object->archive->archive;
   if (!shared.path())
      return nullptr;
   U32 index = 0;
   // The second archive has records of its own, so the entry is carried over by its index. The
   // comparison of entry counts below refuses an archive that no longer matches the one mounted.
   while (index < shared.numEntries() && shared.entry(index) != object->entry)
      ++index;
   Ref<SharedArchive> own(new SharedArchive);
   if (index == shared.numEntries() || !own->archive.openArchive(shared.path(), Zip::ZipArchive::Read) ||
       own->archive.numEntries() != shared.numEntries())
      return nullptr;
   if (gManager->accessLogging)
      Log::normal("FILE ACCESS: %s/%s", object->diskPath, object->diskName);
   Stream* stream = own->archive.openFile(own->archive.entry(index));
   if (!stream)
      return nullptr;
   openEntryStreams().push_back(OpenEntryStream{stream, std::move(own)});
   return stream;
}

void disposeStream(Stream* stream)
{
   if (!stream)
      return;
   std::vector<OpenEntryStream>& open = openEntryStreams();
   for (auto walk = open.begin(); walk != open.end(); ++walk)
   {
      if (walk->stream == stream)
      {
         // Moved out before the erase, because the list may hold the last reference and the
         // archive must outlive closeFile.
         const Ref<SharedArchive> archive = std::move(walk->archive);
         open.erase(walk);
         // The chain first: its innermost stream is the archive's own.
         archive->archive.closeFile(stream);
         return;
      }
   }
   if (takeApartFilterChain(stream) == stream)
      delete stream;
}

// Returns the object with one more lock, which the caller gives back through unlockResource. An
// instance already there is shared; on failure the count is as it was before.
ResourceObject* loadResource(const char* path, bool computeCrc)
{
   ResourceObject* object = lookupResource(path);
   if (!object)
      return nullptr;
   // An unlocked instance is rebuilt when a CRC is asked for, since it may have been loaded
   // without one. A locked one is kept because its holders still use it.
   if (object->lockCount == 0 && computeCrc && object->instance)
      destroyInstance(object);
   // Locked before construction, so the object is off the purge list while its create function
   // runs.
   lockResource(object);
   if (object->instance)
      return object;
   object->instance = construct(object, computeCrc);
   if (object->instance)
      return object;
   --object->lockCount;
   return nullptr;
}

// Builds a separate instance that belongs to the caller. The object's own instance and lock count
// are untouched, but its CRC is set anew.
ResourceInstance* createInstance(const char* path, bool computeCrc)
{
   ResourceObject* object = lookupResource(path);
   return object ? construct(object, computeCrc) : nullptr;
}

void lockResource(ResourceObject* object)
{
   if (!object || !gManager)
      return;
   ++object->lockCount;
   unlinkPurge(object);
}

void unlockResource(ResourceObject* object)
{
   // An unlock too many is ignored, so the count never goes below zero here.
   if (!object || !gManager || object->lockCount <= 0)
      return;
   if (--object->lockCount == 0 && object->instance)
      pushPurge(object);
}

// Destroys the instance whatever the lock count, so the caller must know that no holder still uses
// it.
void discardInstance(ResourceObject* object)
{
   if (object && gManager)
      destroyInstance(object);
}

void purgeUnlocked()
{
   if (!gManager)
      return;
   while (ResourceObject* object = gManager->purgeList)
   {
      destroyInstance(object);
      // These are the objects setModPaths would have freed if they had not been loaded at the
      // time.
      if (object->flags & ResourceObject::Added)
         freeObject(object);
   }
}

// Refuses a locked object, because the cached instance is destroyed first; that instance is gone
// even if the stream then fails to open. *crc is written only when the reading ended without an
// I/O error.
bool computeResourceCrc(const char* path, U32* crc, U32 startValue)
{
   ResourceObject* object = lookupResource(path);
   if (!object || !(object->isFile() || object->isZipEntry()) || object->lockCount > 0)
      return false;
   destroyInstance(object);
   Stream* stream = openObjectStream(object);
   if (!stream)
      return false;
   const U32 value = computeStreamCrc(*stream, startValue);
   const bool readable = stream->getStatus() != Stream::IOError;
   disposeStream(stream);
   if (readable && crc)
      *crc = value;
   return readable;
}

void setWritableDirectories(const char* directories)
{
   if (gManager)
      gManager->writableDirectories = directories ? directories : "";
}

bool isWritablePath(const char* path)
{
   return !whyNotWritable(path);
}

// Returns null when the path may be written, otherwise the reason as text. isFile adds the demand
// for an extension.
const char* whyNotWritable(const char* path, bool isFile)
{
   std::string full;
   return writableFullPath(path, isFile, full);
}

bool isInsideWritableFolders(const char* path, std::string* fullPath)
{
   std::string full;
   if (writableFullPath(path, false, full))
      return false;
   if (fullPath)
      *fullPath = full;
   return true;
}

bool openForWriting(FileStream& stream, const char* path, File::AccessMode mode)
{
   std::string full;
   // A bare name without any '/' is refused, even though it could be resolved against the working
   // directory.
   if (!path || !findChar(path, '/') || writableFullPath(path, true, full))
      return false;
   // The folders must exist before the file can be opened in them.
   if (!Platform::createPath(full.c_str()) || !stream.openFile(full.c_str(), mode))
      return false;
   // Size 0 is a placeholder while the file is being written; openObjectStream sets the real one.
   if (gManager)
      registerFile(full, 0);
   return true;
}

bool addFile(const char* path)
{
   // A negative size means that there is no such file, and nothing is registered.
   const S64 size = Platform::queryFileSize(path);
   if (!gManager || size < 0)
      return false;
   registerFile(fullPathOf(path), U32(size));
   return true;
}

ResourceObject* findNextMatch(const char* pattern, const char** outPath, ResourceObject* previous)
{
   return findNext(previous, outPath,
                   [pattern](const char* path) { return FindMatch::wildcardMatch(pattern, path, false); });
}

ResourceObject* findNextMatchAny(const char* patternList, const char** outPath, ResourceObject* previous)
{
   return findNext(previous, outPath,
                   [patternList](const char* path) { return FindMatch::wildcardMatchAny(patternList, path, false); });
}

// Writes each path into the shared buffer and offers it to the matcher there. The buffer is filled
// from its start again at the next call, which overwrites the text of earlier matches.
U32 collectMatches(FindMatch& matcher)
{
   if (!gManager)
      return 0;
   U32 used = 0;
   for (ResourceObject* walk = gManager->resourceList; walk && !matcher.isFull(); walk = walk->next)
   {
      const std::string full = walk->getFullPath();
      // With 16300 bytes used, a path of 79 characters still fits and one of 80 ends the search.
      if (used + full.size() >= matchBufferLimit)
         break;
      char* text = gManager->matchBuffer + used;
      std::memcpy(text, full.c_str(), full.size() + 1);
      const U32 before = matcher.numMatches();
      matcher.addIfMatches(text, false);
      // Only a match keeps its place; otherwise the next path is written over it.
      if (matcher.numMatches() > before)
         used += U32(full.size()) + 1;
   }
   return matcher.numMatches();
}

// Removes matching objects from the index only. Those with a loaded instance stay.
U32 removeMatchingPaths(const char* pattern)
{
   if (!gManager || !pattern)
      return 0;
   U32 removed = 0;
   for (ResourceObject* walk = gManager->resourceList; walk;)
   {
      // Read before the object may be freed.
      ResourceObject* following = walk->next;
      if (!walk->instance && FindMatch::wildcardMatch(pattern, walk->getFullPath().c_str(), false))
      {
         freeObject(walk);
         ++removed;
      }
      walk = following;
   }
   return removed;
}

ResourceObject* searchPosition()
{
   return gManager ? gManager->searchPosition : nullptr;
}

void setSearchPosition(ResourceObject* object)
{
   if (gManager)
      gManager->searchPosition = object;
}

ResourceObject* firstResource()
{
   return gManager ? gManager->resourceList : nullptr;
}

void recordMissingFiles(bool record)
{
   if (!gManager)
      return;
   gManager->recordingMissing = record;
   // Turning the recording off also drops the paths not yet taken.
   if (!record)
      clearMissing();
}

// Hands the recorded paths to the caller, who then frees them with delete[]. Returns true whenever
// something was recorded, even if paths already held all of it.
bool takeMissingFiles(Vector<char*>& paths)
{
   if (!gManager || gManager->missingFiles.isEmpty())
      return false;
   for (char* missing : gManager->missingFiles)
   {
      bool held = false;
      // paths grows during the walk, so repeats are caught too: with "a" in paths and "a", "b",
      // "b" recorded, a single "b" is added and the other copies are freed.
      for (char* path : paths)
         if (compareString(path, missing) == 0)
            held = true;
      if (held)
         delete[] missing;
      else
         paths.pushBack(missing);
   }
   // Empties the list without freeing its texts, each of which now belongs to paths or was freed
   // above.
   gManager->missingFiles.clear();
   return true;
}

void setAccessLogging(bool logging)
{
   if (gManager)
      gManager->accessLogging = logging;
}
} // namespace ResManager
