// Text files for scripts: the file a "FileObject" reads or writes line by line
// (its script methods are in fileObjectBindings.cpp).
#include "console/library/fileObject.h"

#include "console/scriptFileNames.h"
#include "core/resManager.h"

#include <cstring>

// Gives a script object two halves, a reader holding the loaded lines of a file and a stream for
// writing one. Every open call closes both halves first, so an object reads or writes one file at
// a time, and a failed open leaves it with none open for writing.
DEFINE_SCRIPT_CLASS(FileObject);

FileObject::~FileObject()
{
   close();
}

bool FileObject::openForRead(const char* fileName)
{
   // Resolved into a separate string before close(), because fileName may be a line that readLine
   // returned, which is valid only until the file is closed.
   const std::string path = scriptFileToRead(fileName);
   close();
   Stream* stream = path.empty() ? nullptr : ResManager::openReadStream(path.c_str());
   if (!stream)
      return false;
   const bool loaded = mReader.load(*stream);
   // The reader has its own copy of the lines by now, so the stream goes back whether or not
   // loading succeeded.
   ResManager::disposeStream(stream);
   return loaded;
}

bool FileObject::openForWriting(const char* fileName, File::AccessMode mode, const char* caller)
{
   close();
   if (!openScriptFileToWrite(mStream, fileName, caller, mode))
      return false;
   if (mode == File::WriteAppend)
      mStream.seek(mStream.totalSize());
   return true;
}

bool FileObject::openForWrite(const char* fileName)
{
   return openForWriting(fileName, File::Write, "FileObject::openForWrite");
}

bool FileObject::openForAppend(const char* fileName)
{
   return openForWriting(fileName, File::WriteAppend, "FileObject::openForAppend");
}

void FileObject::close()
{
   mStream.closeFile();
   mReader.clear();
}

void FileObject::writeLine(const char* text)
{
   mStream.putLine(text);
}

void FileObject::writeObject(SimObject* object, const char* prefix)
{
   // Only a null prefix becomes a line break; an empty one writes nothing.
   const char* lead = prefix ? prefix : "\r\n";
   mStream.writeRaw(U32(std::strlen(lead)), lead);
   object->writeDeclaration(mStream, 0, 0);
}
