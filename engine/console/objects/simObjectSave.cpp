// Saving an object into a script file: its declaration goes between the
// object-write delimiter lines, and every other line of the file stays where
// it was. The script method "save" (in simObjectBindings.cpp) writes into the
// file that the script file-name rule names (console/scriptFileNames.h).
#include "console/console.h"
#include "console/objects/simObjectWriter.h"
#include "core/fileStream.h"
#include "core/lineReader.h"
#include "core/resManager.h"

#include <string>
#include <vector>

namespace
{
const char* const BeginLine = "//--- OBJECT WRITE BEGIN ---";
const char* const EndLine = "//--- OBJECT WRITE END ---";

// The lines of the file as it is; none when it cannot be read.
std::vector<std::string> readLines(const char* path)
{
   std::vector<std::string> lines;
   FileStream file;
   LineReader reader;
   if (!file.openFile(path, File::Read) || !reader.load(file))
      return lines;
   while (!reader.atEnd())
      lines.push_back(reader.readLine());
   return lines;
}

void writeLine(Stream& stream, const std::string& line)
{
   SimWriter::writeText(stream, line.c_str());
   SimWriter::writeText(stream, "\r\n");
}

// The path up to and including its first (or last) '/'; "" without one.
std::string pathThroughSlash(const char* path, bool last)
{
   const std::string text = path;
   const size_t slash = last ? text.rfind('/') : text.find('/');
   return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
} // namespace

bool SimObject::save(const char* path, bool selectedOnly)
{
   // Read whole before the file is opened for writing, which empties it.
   const std::vector<std::string> oldLines = readLines(path);
   FileStream stream;
   if (!ResManager::openForWriting(stream, path))
      return false;

   Con::writeVariable("$DocRoot", pathThroughSlash(path, true).c_str());
   Con::writeVariable("$ModRoot", pathThroughSlash(path, false).c_str());

   size_t line = 0;
   while (line < oldLines.size() && oldLines[line] != BeginLine)
      writeLine(stream, oldLines[line++]);
   const size_t blockStart = line;

   writeLine(stream, BeginLine);
   writeDeclaration(stream, 0, selectedOnly ? U32(SelectedOnly) : 0);
   writeLine(stream, EndLine);

   // The old block ends at its end line; a begin line without one replaced
   // only itself, and the lines after it stay.
   if (blockStart < oldLines.size())
   {
      size_t end = blockStart;
      while (end < oldLines.size() && oldLines[end] != EndLine)
         ++end;
      line = end < oldLines.size() ? end + 1 : blockStart + 1;
   }
   while (line < oldLines.size())
      writeLine(stream, oldLines[line++]);

   const bool written = stream.getStatus() == Stream::Ok && stream.flush();
   stream.closeFile();
   Con::writeVariable("$DocRoot", "");
   Con::writeVariable("$ModRoot", "");
   return written;
}
