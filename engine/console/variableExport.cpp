// Export of global variables as script text that sets them again when run.
#include "console/variableTable.h"

#include "console/console.h"
#include "console/scriptEscapes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resManager.h"
#include "platform/platformString.h"

#include <string>

namespace
{
S32 compareEntryNames(const void* a, const void* b)
{
   return compareStringNoCase((*static_cast<VariableEntry* const*>(a))->mName,
                              (*static_cast<VariableEntry* const*>(b))->mName);
}

// "name = value;" with the value as its kind writes it. The line is saved and
// run again, so it grows to whatever the value needs.
std::string exportLine(const VariableEntry* entry)
{
   std::string line = entry->mName;
   line += " = ";
   char number[32];
   if (entry->mKind == VariableEntry::IntKind)
   {
      formatString(number, sizeof(number), "%d", entry->mInt);
      line += number;
   }
   else if (entry->mKind == VariableEntry::FloatKind)
   {
      formatString(number, sizeof(number), "%g", F64(entry->mFloat));
      line += number;
   }
   else
   {
      line += '"';
      line += encodeEscapes(entry->getText());
      line += '"';
   }
   line += ';';
   return line;
}
} // namespace

bool VariableTable::exportVariables(const char* wildcard, const char* fileName, bool append)
{
   Vector<VariableEntry*> all;
   collect(all);
   Vector<VariableEntry*> matched;
   for (VariableEntry* entry : all)
   {
      if (FindMatch::wildcardMatch(wildcard, entry->mName, false))
         matched.pushBack(entry);
   }
   if (matched.isEmpty())
      return false;
   sortArray(matched.address(), matched.count(), sizeof(VariableEntry*), compareEntryNames);

   // Through the resource manager, so the file lands only where writes are
   // allowed and is known to it at once (exec finds it there afterwards).
   FileStream file;
   if (fileName)
   {
      if (!ResManager::openForWriting(file, absoluteFileName(fileName).c_str(),
                                      append ? File::ReadWrite : File::Write))
      {
         Con::printError("Unable to open file '%s for writing.", fileName);
         return false;
      }
      if (append)
         file.seek(file.totalSize());
   }
   for (VariableEntry* entry : matched)
   {
      const std::string line = exportLine(entry);
      if (fileName)
      {
         file.writeRaw(U32(line.size()), line.data());
         file.writeRaw(2, "\r\n");
      }
      else
         Con::printNormal("%s", line.c_str());
   }
   return fileName != nullptr;
}
