// ResManager: the one index of every file of the game, the loose files below
// the scanned folders and the entries of every zip archive found there.
// Through it files open for reading, shared data objects load by path (locked,
// unlocked and purged), files are written into the writable folders only, and
// wildcard searches walk the known files.
//
// Look-ups ignore letter case; every object keeps its directory and name as
// spelled on disk or in the archive, and that spelling is what opens the file
// and what searches hand out. For one path a loose file beats an archive
// entry, a later mounted archive beats an earlier one, and both beat an
// instance the program added.
#pragma once

#include "core/resourceInstance.h"
#include "core/resourceObject.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/platformFile.h"
#include "platform/types.h"

#include <string>

class FileStream;
class FindMatch;
class Stream;

namespace ResManager
{
// Lifetime: startUp makes the manager and sets its excluded-folder preference
// to the default ".svn;CVS"; closeDown purges, then frees every object,
// instance and type.
void startUp();
void closeDown();
bool exists();

// The extension is the text from the last '.'; newer registrations win.
void registerResourceType(const char* extension, ResourceCreateFunction create);

// Scans the folder and everything below it (skipping excluded folders and
// files already known) and mounts every ".zip" found unless told not to.
void addSearchPath(const char* directory, bool ignoreZips);
// Makes the given folders (or zips of the working directory) the mods: they
// are rescanned and everything else not loaded is forgotten. Invalid names
// are reported; when none is valid nothing changes.
void setModPaths(U32 count, const char* const* paths);
// The mods joined with ';', "" when none.
const char* getModPaths();

// Registers an instance the program made itself under a path. False when the
// path already has an instance.
bool addInstance(const char* path, ResourceInstance* instance, bool extraLock);

ResourceObject* lookupResource(const char* path);
// The folder a zip archive's entries are mounted in: its path with the
// extension turned into a folder (/game/pack.zip holds /game/pack/...).
std::string zipMountPoint(const std::string& archivePath);
bool hasResource(const char* path);
U32 resourceFileSize(const char* path);
StringEntry resourceDirectory(const char* path);

// Streams from these two go back through disposeStream.
Stream* openReadStream(const char* path);
Stream* openObjectStream(ResourceObject* object);
// A stream no other open stream shares, for reading on another thread: a zip
// entry reads through an open of its archive file of its own (entries of one
// mounted archive share that archive's file). Null when the path is unknown.
Stream* openPrivateReadStream(const char* path);
void disposeStream(Stream* stream);

// Loads (or finds loaded) the instance and adds a lock; null when the file is
// unknown or makes no instance.
ResourceObject* loadResource(const char* path, bool computeCrc = false);
// A fresh instance the caller owns, not cached.
ResourceInstance* createInstance(const char* path, bool computeCrc = false);
void lockResource(ResourceObject* object);
void unlockResource(ResourceObject* object);
void discardInstance(ResourceObject* object);
// Destroys every unlocked instance; objects flagged Added go entirely.
void purgeUnlocked();
// The CRC of the file's bytes from `startValue`, no final inversion. False
// when it is unknown, locked or unreadable.
bool computeResourceCrc(const char* path, U32* crc, U32 startValue);

// Writing. The writable folders are ';'-separated.
void setWritableDirectories(const char* directories);
// True only for a path inside a writable folder or the per-user folder (with
// none set: the working directory and the per-user folder), compared as a
// normalised full path, at '/' boundaries, letter case ignored, never through
// a ".." segment. While writable folders are set, a file name needs a '.'.
bool isWritablePath(const char* path);
// Why the path may not be written under that rule (one short clause), or null
// when it may; a folder needs no '.'.
const char* whyNotWritable(const char* path, bool isFile = true);
// The same rule for any file or folder, without the test for a '.'; hands out
// the normalised full path it checked.
bool isInsideWritableFolders(const char* path, std::string* fullPath = nullptr);
// Opens the stream for writing (making the missing folders) and registers the
// file; false when the path may not be written or doesn't open.
bool openForWriting(FileStream& stream, const char* path, File::AccessMode mode = File::Write);
// Makes a file on disk known (as a scan of its folder would); false when no
// regular file lies there.
bool addFile(const char* path);

// Searching. The path handed out is trimmed of the base folder.
ResourceObject* findNextMatch(const char* pattern, const char** outPath, ResourceObject* previous);
ResourceObject* findNextMatchAny(const char* patternList, const char** outPath, ResourceObject* previous);
// Offers every known full path to the matcher until it is full; the matched
// texts stay valid until the next call.
U32 collectMatches(FindMatch& matcher);
// Forgets every object without an instance whose full path matches.
U32 removeMatchingPaths(const char* pattern);
// The walk of the script file searches: the last match, kept valid when
// objects are forgotten.
ResourceObject* searchPosition();
void setSearchPosition(ResourceObject* object);

// The resource list, newest first.
ResourceObject* firstResource();

// Missing files, for the file-download service.
void recordMissingFiles(bool record);
// Appends each recorded path the list doesn't already hold (the caller owns
// them, delete[]) and empties the record; false when nothing was recorded.
bool takeMissingFiles(Vector<char*>& paths);

// While on, every stream opened prints "FILE ACCESS: directory/name".
void setAccessLogging(bool logging);

// The excluded-folder preference as it stands.
const char* excludedDirectories();
// Its storage, which the console binds to the script variable
// "$Pref::ResourceManager::excludedDirectories" (a TypeString).
StringEntry* excludedDirectoriesSetting();
} // namespace ResManager
