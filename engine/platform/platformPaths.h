// The engine's road to the file system: tests and queries on paths, folders
// (working, executable, temporary, per-user, main script), listings, safe
// temporary files and the helpers that make paths absolute or relative.
// Paths are UTF-8 with '/' separators; paths handed back are interned.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

#include <string>

template <class T>
class Vector;
class File;

namespace Platform
{
// One file found by listFiles.
struct FileInfo
{
   StringEntry directory; // the folder as the caller named it
   StringEntry fileName;
   U32 size;
};

// Tests and queries. A null or empty path gives false (or -1). Game content
// spelled with another letter case than the disk is still found.
bool isRegularFile(const char* path);
S64 queryFileSize(const char* path);
bool isExistingDirectory(const char* path);
// A folder of `parent` named exactly `name` (letter case counts).
bool isSubDirectory(const char* parent, const char* name);
// Any folder inside `directory` whose name is not excluded.
bool hasChildDirectories(const char* directory);
// Nanoseconds since the epoch; creation falls back to the modification time
// where the file system keeps no birth time. Either out may be null.
bool getFileTimes(const char* path, U64* creationTime, U64* modificationTime);
S32 compareTimestamps(U64 a, U64 b);
// Makes every folder along the path up to its last '/'; false when one of them
// neither exists nor could be made.
bool createPath(const char* path);
// Never replaces an existing target.
bool renameFile(const char* from, const char* to);
// Moves the file over the target in one step: the target's name always holds
// either the old or the new file.
bool replaceFile(const char* from, const char* to);
bool removeFileOrDirectory(const char* path);
// The path with every part that exists in another letter case spelled as it
// is on disk; the parts that don't exist stay as given.
std::string getOnDiskSpelling(const char* path);
// The absolute path of the file or folder with every symbolic link, "." and
// ".." resolved, as the system reaches it; "" when it doesn't exist.
std::string getRealPath(const char* path);

// Folders.
StringEntry getWorkingDirectory();
bool setWorkingDirectory(const char* path);
void getExecutableInfo(StringEntry* name, StringEntry* directory);
StringEntry getExecutablePath();
// $TMPDIR when it is an absolute existing folder, else /tmp; no final '/'.
StringEntry getSystemTempDirectory();
// The system temporary folder when it exists, else the working directory.
StringEntry getTempDirectory();
// $XDG_DATA_HOME, else ~/.local/share; made (mode 0700) when missing; "" when
// there is none.
StringEntry getAppDataDirectory();
StringEntry getMainScriptDirectory();
void setMainScriptDirectory(const char* directory);
bool hasMainScript(const char* directory);

// Creates a new, empty temporary file of its own ("kvb.*.tmp" in the temporary
// folder, mode 0600, never through an existing name or link) and returns its
// name; null when none could be made. The second form leaves it open in `file`.
StringEntry makeTempFileName();
StringEntry createTempFile(File& file);
// Where the two numbers of a temporary name come from; tests replace them.
struct TempNameInputs
{
   U32 (*tickMilliseconds)();
   F32 (*unitDraw)(); // the next value in [0, 1)
};
// Null restores the clock and the platform's generator.
void setTempNameInputs(const TempNameInputs* inputs);

// Listings, sorted by name ignoring ASCII case. Folders already on the walk
// (through symbolic links) are not entered again. Depth 0 lists the folder
// itself, each step of 1 one more level, -1 everything.
bool listFiles(const char* directory, Vector<FileInfo>& files, S32 depth);
bool listDirectories(const char* base, Vector<StringEntry>& directories, S32 depth, bool namesWithoutBase);
// Folder names that walks skip, matched exactly; walks empty the list when done.
// loadExcludedDirectories fills it from the game's preference.
void loadExcludedDirectories();
void addExcludedDirectory(const char* name);
bool isExcludedDirectory(const char* name);
void clearExcludedDirectories();

// Path helpers.
bool isAbsolutePath(const char* path);
// Whether a segment of the path ('/' or '\\' separated) is "..".
bool hasParentSegment(const char* path);
// The absolute, lexically normalised form of `path` against `base` (the working
// directory when null) in `buffer`. A result that doesn't fit is never cut:
// the buffer is left empty instead.
char* resolveFullPath(const char* path, char* buffer, U32 size, const char* base = nullptr);
// The same, whole, of any length ("" for a null path).
std::string fullPath(const char* path, const char* base = nullptr);
StringEntry relativizePath(const char* path, const char* base);
// The rest of `path` after the folder `base` (letter case ignored), or null.
StringEntry stripBasePath(const char* path, const char* base);
// The path relative to the main-script folder, the working folder or the
// per-user folder, the first that holds it; else the path itself.
StringEntry trimBaseDirectory(const char* path);
void convertToForwardSlashes(char* path);
} // namespace Platform

// The per-user path of `fileName` (or of the per-user folder itself, when null):
// application data / company / product / file. Null for names that try to
// leave the folder ("..", "./", "~/").
StringEntry getPrefsPath(const char* fileName = nullptr);
