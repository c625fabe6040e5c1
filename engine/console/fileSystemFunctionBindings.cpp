// The script functions of the "FileSystem" group, which search, test,
// measure, delete and take apart file names through the resource manager and
// the file layer, and the two functions that expand script file names.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/scriptPaths.h"
#include "core/resManager.h"
#include "core/tVector.h"
#include "platform/platformFile.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// Size of each expanded name. expandName takes its buffer by reference to an array of exactly this
// size, so a buffer of another size does not compile.
const U32 nameBufferSize = 1024;

// The name as the file functions take it: "./" and "~/" expanded.
bool expandName(const char* name, char (&expanded)[nameBufferSize])
{
   return Con::expandRelativeFilename(expanded, nameBufferSize, name);
}

// One step of a search through the resource manager: a null previous starts at the beginning, a
// match passed back in continues after it, and a null result ends the search. outPath may be null
// when only the number of matches matters.
typedef ResourceObject* (*MatchWalk)(const char* pattern, const char** outPath, ResourceObject* previous);

// Starts a search and records its match as the position from which findNext goes on. There is one
// such position for all searches, so starting a second search inside a loop over a first one makes
// the first continue from the wrong place.
const char* findFirst(const char* pattern, MatchWalk walk)
{
   // Cleared before the name is expanded, so that after a failed expansion no position from an
   // earlier search is left to continue from.
   ResManager::setSearchPosition(nullptr);
   char expanded[nameBufferSize];
   if (!expandName(pattern, expanded))
      return "";
   const char* path = nullptr;
   ResourceObject* match = walk(expanded, &path, nullptr);
   ResManager::setSearchPosition(match);
   // path is meaningful only with a match, so the match is what is tested.
   return match ? path : "";
}

// The pattern is expanded anew on each call and only the position is remembered, so the script
// must pass the same pattern every time. Once the matches run out the position is null, and a
// further call begins again at the first match; a loop has to stop at the first "".
const char* findNext(const char* pattern, MatchWalk walk)
{
   char expanded[nameBufferSize];
   if (!expandName(pattern, expanded))
   {
      ResManager::setSearchPosition(nullptr);
      return "";
   }
   const char* path = nullptr;
   ResourceObject* match = walk(expanded, &path, ResManager::searchPosition());
   ResManager::setSearchPosition(match);
   return match ? path : "";
}

// Walks through the matches with its own local position, starting from null and feeding each match
// back in.
S32 countMatches(const char* pattern, MatchWalk walk)
{
   S32 count = 0;
   for (ResourceObject* match = walk(pattern, nullptr, nullptr); match; match = walk(pattern, nullptr, match))
      ++count;
   // A count also ends any search in progress: the next findNextFile starts over from the first
   // match.
   ResManager::setSearchPosition(nullptr);
   return count;
}

// '\' read as '/', as in names written on other systems.
std::string withForwardSlashes(const char* name)
{
   std::string text = name;
   for (char& c : text)
      if (c == '\\')
         c = '/';
   return text;
}

// Slashes are unified first, so both kinds separate folders: "data\maps/a.mis" gives "a.mis". A
// name ending in a slash gives an empty text.
std::string afterLastSlash(const char* name)
{
   const std::string text = withForwardSlashes(name);
   const size_t slash = text.rfind('/');
   return slash == std::string::npos ? text : text.substr(slash + 1);
}
} // namespace

SCRIPT_GROUP_BEGIN(FileSystem, "Functions allowing you to search for files, read them, write them, and access "
                               "their properties.");

// The plain and MultiExpr functions share the same helpers and the same search position; they
// differ only in the step function passed in.
SCRIPT_FUNCTION(findFirstFile, const char*, 2, 2,
                "( strPattern ) Returns the first known file whose path matches the wildcard pattern, or \"\".")
{
   return findFirst(args.text(0), &ResManager::findNextMatch);
}

SCRIPT_FUNCTION(findNextFile, const char*, 2, 2,
                "( strPattern ) Returns the next file matching the pattern after the last one found, or \"\".")
{
   return findNext(args.text(0), &ResManager::findNextMatch);
}

SCRIPT_FUNCTION(getFileCount, S32, 2, 2, "(strPattern) Returns the number of known files matching the pattern.")
{
   return countMatches(args.text(0), &ResManager::findNextMatch);
}

SCRIPT_FUNCTION(findFirstFileMultiExpr, const char*, 2, 2,
                "(strPattern) As findFirstFile, with several patterns separated by tabs.")
{
   return findFirst(args.text(0), &ResManager::findNextMatchAny);
}

SCRIPT_FUNCTION(findNextFileMultiExpr, const char*, 2, 2,
                "(string pattern) As findNextFile, with several patterns separated by tabs.")
{
   return findNext(args.text(0), &ResManager::findNextMatchAny);
}

SCRIPT_FUNCTION(getFileCountMultiExpr, S32, 2, 2,
                "(strPattern) As getFileCount, with several patterns separated by tabs.")
{
   return countMatches(args.text(0), &ResManager::findNextMatchAny);
}

SCRIPT_FUNCTION(getFileCRC, S32, 2, 2, "(filename) Returns the CRC of the file's bytes, or -1 when it can't be read.")
{
   U32 crc = 0;
   const std::string path = scriptFileToRead(args.text(0));
   // An empty path means the name was not accepted for reading, and the test order keeps it from
   // reaching the resource manager.
   if (path.empty() || !ResManager::computeResourceCrc(path.c_str(), &crc, 0xFFFFFFFF))
      return -1;
   // Script integers are signed, so a CRC with its top bit set arrives as a negative number;
   // 0x80000000 becomes -2147483648.
   return S32(crc);
}

SCRIPT_FUNCTION(isFile, bool, 2, 2, "(fileName) Whether the file is known, in the game or among the per-user files.")
{
   const std::string path = scriptFileToRead(args.text(0));
   return !path.empty() && ResManager::hasResource(path.c_str());
}

SCRIPT_FUNCTION(isWriteableFileName, bool, 2, 2, "(fileName) Whether the file of that name may be written.")
{
   const std::string path = scriptFileToWrite(args.text(0), nullptr);
   if (path.empty())
      return false;
   File file;
   // A file that can't be opened for reading is taken as not there yet, and then the accepted name
   // is enough. Only a file that opens is tried for writing below.
   if (file.open(path.c_str(), File::Read) != File::Ok)
      return true;
   // The same File object is opened again in the next line, so the read handle is given up first.
   file.close();
   return file.open(path.c_str(), File::ReadWrite) == File::Ok;
}

SCRIPT_FUNCTION(getDirectoryList, const char*, 2, 3,
                "(strPath, intDepth) Returns the folders below the path, to the given depth (default 0), "
                "separated by tabs.")
{
   // A lone "/" stands for the top folder and is resolved as an empty path.
   const char* path = compareString(args.text(0), "/") == 0 ? "" : args.text(0);
   const S32 depth = args.getInt(1);
   std::string base(stringLength(path) + 4096, '\0');
   Platform::resolveFullPath(path, &base[0], U32(base.size()));
   // The string was created full of zeros to serve as a buffer; cutting it to the text written
   // makes empty() and back() below see the path and not the padding.
   base.resize(stringLength(base.c_str()));
   if (base.empty())
      return "";
   if (base.back() != '/')
      base += '/';

   Vector<StringEntry> folders;
   Platform::listDirectories(base.c_str(), folders, depth, true);
   std::string list;
   for (StringEntry folder : folders)
   {
      // The tab goes in front of each folder but the first, so three folders give two tabs and
      // getField can read the list without a trailing empty field.
      if (!list.empty())
         list += '\t';
      list += folder;
   }
   return Con::copyResultText(list.c_str());
}

SCRIPT_FUNCTION(fileSize, S32, 2, 2, "(fileName) Returns the size of the file in bytes, or -1 when there is none.")
{
   const std::string path = scriptFileToRead(args.text(0));
   return path.empty() ? -1 : S32(Platform::queryFileSize(path.c_str()));
}

SCRIPT_FUNCTION(fileDelete, bool, 2, 2,
                "(fileName) Deletes the file (or empty folder) of that name, inside the writable folders only.")
{
   // The path checked is the path deleted; a folder needs no extension.
   const std::string path = scriptFileToWrite(args.text(0), "fileDelete", false);
   // The && keeps an empty path, which stands for a refused name, from reaching the delete call.
   return !path.empty() && Platform::removeFileOrDirectory(path.c_str());
}

SCRIPT_FUNCTION(fileExt, const char*, 2, 2, "(fileName) Returns the extension from the last '.' on, or \"\".")
{
   // Returns the tail of the argument itself with the dot included: "a.tar.gz" gives ".gz".
   const char* dot = findLastChar(args.text(0), '.');
   return dot ? dot : "";
}

SCRIPT_FUNCTION(fileBase, const char*, 2, 2, "fileBase(fileName) Returns the file name without folder or extension.")
{
   // The folder goes first so that a dot in its name can't cut the text: "v1.2/readme" gives
   // "readme". Then only the last extension is dropped, so "a.tar.gz" gives "a.tar".
   std::string name = afterLastSlash(args.text(0));
   const size_t dot = name.rfind('.');
   if (dot != std::string::npos)
      name.erase(dot);
   return Con::copyResultText(name.c_str());
}

SCRIPT_FUNCTION(fileName, const char*, 2, 2, "(filePathName) Returns the file name without its folder.")
{
   return Con::copyResultText(afterLastSlash(args.text(0)).c_str());
}

SCRIPT_FUNCTION(filePath, const char*, 2, 2, "(fileName) Returns the folder of the file name, or \"\".")
{
   const std::string text = withForwardSlashes(args.text(0));
   const size_t slash = text.rfind('/');
   // The slash itself is left out: "data/maps/a.mis" gives "data/maps", and a file directly under
   // "/" gives "".
   return slash == std::string::npos ? "" : Con::copyResultText(text.substr(0, slash).c_str());
}

SCRIPT_GROUP_END(FileSystem);

SCRIPT_FUNCTION(expandFilename, const char*, 2, 2, "(string filename)")
{
   // Expands straight into the result text, which saves a copy; the size reserved and the size
   // passed on must stay the same.
   char* expanded = Con::reserveResultText(nameBufferSize);
   // A failed expansion is turned into an empty text, so whatever the buffer holds by then does
   // not reach the script.
   if (!Con::expandRelativeFilename(expanded, nameBufferSize, args.text(0)))
      expanded[0] = 0;
   return expanded;
}

// Runs the same steps as expandFilename and gives the same result for the same name.
SCRIPT_FUNCTION(expandOldFilename, const char*, 2, 2, "(string filename)")
{
   char* expanded = Con::reserveResultText(nameBufferSize);
   if (!Con::expandRelativeFilename(expanded, nameBufferSize, args.text(0)))
      expanded[0] = 0;
   return expanded;
}
