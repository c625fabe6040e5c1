// Text files for scripts: the file a "FileObject" reads or writes line by line
// (its script methods are in fileObjectBindings.cpp).
#include "console/library/fileObject.h"

#include "console/scriptFileNames.h"
#include "core/resManager.h"

#include <cstring>

DEFINE_SCRIPT_CLASS(FileObject);

FileObject::~FileObject()
{
   close();
}

bool FileObject::openForRead(const char* fileName)
{
   const std::string expanded = expandScriptFileName(fileName);
   const PerUserCopy perUser = findPerUserCopy(expanded);
   close();

   if (perUser.kind == PerUserCopy::OnDisk)
   {
      FileStream file;
      return file.openFile(perUser.path, File::Read) && mReader.load(file);
   }
   const std::string path = perUser.kind == PerUserCopy::Known ? std::string(perUser.path) : expanded;
   Stream* stream = path.empty() ? nullptr : ResManager::openReadStream(path.c_str());
   if (!stream)
      return false;
   const bool loaded = mReader.load(*stream);
   ResManager::disposeStream(stream);
   return loaded;
}

bool FileObject::openForWriting(const char* fileName, File::AccessMode mode)
{
   const StringEntry perUser = perUserPath(expandScriptFileName(fileName));
   close();
   if (!perUser || !*perUser || !ResManager::openForWriting(mStream, perUser, mode))
      return false;
   if (mode == File::WriteAppend)
      mStream.seek(mStream.totalSize());
   return true;
}

bool FileObject::openForWrite(const char* fileName)
{
   return openForWriting(fileName, File::Write);
}

bool FileObject::openForAppend(const char* fileName)
{
   return openForWriting(fileName, File::WriteAppend);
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
   const char* lead = prefix ? prefix : "\r\n";
   mStream.writeRaw(U32(std::strlen(lead)), lead);
   object->writeDeclaration(mStream, 0, 0);
}
