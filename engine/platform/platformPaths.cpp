// Path helpers that need no system call: absolute and relative forms, base
// stripping and separators.
#include "platform/platformPaths.h"

#include "platform/platformString.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Only ASCII letters fold; the bytes of multi-byte UTF-8 characters pass through unchanged.
char foldAscii(char c)
{
   return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// "/" followed by the path's segments with "." dropped, ".." taking the last
// segment back (never above the root) and empty segments collapsed. A final
// '/' stays.
std::string normaliseAbsolute(const std::string& path)
{
   std::vector<std::string> segments;
   size_t start = 0;
   // The bound is inclusive so that the text after a final '/' counts as one empty segment, which
   // is dropped. "/a/../b/" leaves just "b" and comes out as "/b/".
   while (start <= path.size())
   {
      size_t end = path.find('/', start);
      if (end == std::string::npos)
         end = path.size();
      const std::string segment = path.substr(start, end - start);
      if (segment == "..")
      {
         if (!segments.empty())
            segments.pop_back();
      }
      else if (!segment.empty() && segment != ".")
         segments.push_back(segment);
      start = end + 1;
   }
   std::string result;
   for (const std::string& segment : segments)
      result += "/" + segment;
   if (result.empty() || (path.size() > 1 && path.back() == '/'))
      result += '/';
   return result;
}

StringEntry internPath(const char* path)
{
   return StringTable::intern(path, true);
}

// Length of `base` as a folder prefix of `path` (letter case ignored, ending
// at a '/' boundary), or -1 when it isn't one.
S64 folderPrefixLength(const char* path, const char* base)
{
   const size_t length = std::strlen(base);
   if (compareStringNoCaseN(path, base, length) != 0)
      return -1;
   // The equal compare proves path has at least length characters, so path[length] is readable.
   // Base "/game" holds "/game" and "/game/x" but not "/games"; an empty base holds every path
   // with length 0.
   if (length == 0 || base[length - 1] == '/' || path[length] == 0 || path[length] == '/')
      return S64(length);
   return -1;
}
} // namespace

namespace Platform
{
bool isAbsolutePath(const char* path)
{
   return path && path[0] == '/';
}

bool hasParentSegment(const char* path)
{
   for (const char* segment = path; segment && *segment;)
   {
      // Each test runs only if the one before it matched, so nothing past the terminator is read.
      // "..." and "a..b" don't count.
      if (segment[0] == '.' && segment[1] == '.' && (segment[2] == 0 || segment[2] == '/' || segment[2] == '\\'))
         return true;
      const char* next = std::strpbrk(segment, "/\\");
      segment = next ? next + 1 : nullptr;
   }
   return false;
}

void convertToForwardSlashes(char* path)
{
   for (; path && *path; ++path)
      if (*path == '\\')
         *path = '/';
}

std::string fullPath(const char* path, const char* base)
{
   if (!path)
      return std::string();
   std::string text(path);
   // Must come before isAbsolutePath, which knows only '/'.
   for (char& c : text)
      if (c == '\\')
         c = '/';

   std::string joined;
   if (isAbsolutePath(text.c_str()))
      joined = text;
   else
   {
      std::string root = base ? std::string(base) : std::string(getWorkingDirectory());
      for (char& c : root)
         if (c == '\\')
            c = '/';
      if (!isAbsolutePath(root.c_str()))
         root = std::string(getWorkingDirectory()) + "/" + root;
      joined = root + "/" + text;
      // Drops the '/' just added, which normaliseAbsolute would otherwise keep as a final one.
      if (text.empty())
         joined.pop_back();
   }

   return normaliseAbsolute(joined);
}

char* resolveFullPath(const char* path, char* buffer, U32 size, const char* base)
{
   if (!buffer || size == 0)
      return buffer;
   // Emptied before path and base are read, so neither may point into buffer.
   buffer[0] = 0;
   const std::string result = fullPath(path, base);
   if (result.size() + 1 > size)
      return buffer;
   std::memcpy(buffer, result.c_str(), result.size() + 1);
   return buffer;
}

// Works on the text alone, without resolving "." or "..". For "/a/c/f" against "/a/b" the shared
// part is "/a/", the one base folder below it gives "../", and the result is "../c/f".
StringEntry relativizePath(const char* path, const char* base)
{
   if (!isAbsolutePath(path) || !base)
      return internPath(path ? path : "");

   std::string folder(base);
   if (folder.empty() || folder.back() != '/')
      folder += '/';
   const std::string target(path);
   // Comparing the path as a folder lets "/a" share "/a/" with the base "/a/b".
   std::string targetFolder = target;
   if (targetFolder.back() != '/')
      targetFolder += '/';

   size_t shared = 0;
   size_t lastSharedSlash = 0;
   while (shared < folder.size() && shared < targetFolder.size() &&
          foldAscii(folder[shared]) == foldAscii(targetFolder[shared]))
   {
      // The result is cut at the last shared '/', not at the last equal character: "/a/bc" against
      // "/a/b" gives "../bc".
      if (folder[shared] == '/')
         lastSharedSlash = shared;
      ++shared;
   }

   std::string result;
   for (size_t i = lastSharedSlash + 1; i < folder.size(); ++i)
      if (folder[i] == '/')
         result += "../";

   // Taken from target, so the '/' added to targetFolder never shows. The test keeps substr in
   // range: "/a" against "/a/b" has its last shared slash at 2, the size of target, and ends as
   // "..".
   const std::string rest = lastSharedSlash + 1 < target.size() ? target.substr(lastSharedSlash + 1) : std::string();
   if (rest.empty())
   {
      if (result.empty())
         result = target.back() == '/' ? "./" : ".";
      else
         result.pop_back();
   }
   else
      result += rest;
   return internPath(result.c_str());
}

StringEntry stripBasePath(const char* path, const char* base)
{
   if (!path || !base)
      return nullptr;
   const S64 length = folderPrefixLength(path, base);
   if (length < 0)
      return nullptr;
   const char* rest = path + length;
   // A base without a final '/' leaves one in front of the rest. When path is the base itself the
   // result is the empty text, not null.
   if (*rest == '/')
      ++rest;
   return internPath(rest);
}

StringEntry trimBaseDirectory(const char* path)
{
   const char* bases[] = {getMainScriptDirectory(), getWorkingDirectory(), getPrefsPath(nullptr)};
   for (const char* base : bases)
   {
      // An empty base would match every path and end the search at once, turning "/a/b" into
      // "a/b".
      if (!base || !*base)
         continue;
      if (StringEntry rest = stripBasePath(path, base))
         return rest;
   }
   return internPath(path ? path : "");
}

S32 compareTimestamps(U64 a, U64 b)
{
   // Compared rather than subtracted, as a 64-bit unsigned difference would wrap and not fit S32.
   return a > b ? 1 : (a < b ? -1 : 0);
}
} // namespace Platform
