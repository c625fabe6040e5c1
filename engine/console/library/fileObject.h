// FileObject: line-oriented text files for scripts. Reading loads the whole
// file through the resource manager and hands out its lines; writing goes to
// a buffered file stream. Files are named as every script names them
// (console/scriptFileNames.h): a bare name's file lies in the per-user folder,
// and reading prefers its per-user copy.
#pragma once

#include "console/objects/simObject.h"
#include "core/fileStream.h"
#include "core/lineReader.h"

#include <string>

class FileObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(FileObject, SimObject);

public:
   ~FileObject() override;

   bool openForRead(const char* fileName);
   // Empties the file (or makes it, with its folders).
   bool openForWrite(const char* fileName);
   // Makes the file when it doesn't exist; writing starts at its end.
   bool openForAppend(const char* fileName);
   void close();

   // Also true when nothing is open for reading.
   bool isEOF() const { return mReader.atEnd(); }
   // Valid until the file is closed.
   const char* readLine() { return mReader.readLine(); }
   std::string peekLine() const { return mReader.peekLine(); }
   void writeLine(const char* text);
   // Writes the prefix (a line break when there is none), then the object's
   // script declaration.
   void writeObject(SimObject* object, const char* prefix);

private:
   bool openForWriting(const char* fileName, File::AccessMode mode, const char* caller);

   LineReader mReader;
   FileStream mStream;
};
