// Text files for scripts: the file a "FileObject" reads or writes line by line
// (its script methods are in fileObjectBindings.cpp).
#include "console/library/fileObject.h"

#include "console/scriptFileNames.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"

#include <cstring>

DEFINE_SCRIPT_CLASS(FileObject);

namespace
{
// The per-user path of a script's file name; null when the name has none.
StringEntry perUserPath(const std::string& expanded)
{
   return expanded.empty() ? nullptr : getPrefsPath(expanded.c_str());
}
} // namespace

FileObject::~FileObject()
{
   close();
}

bool FileObject::openForRead(const char* fileName)
{
   const std::string expanded = expandScriptFileName(fileName);
   const StringEntry perUser = perUserPath(expanded);
   // The per-user folder is never scanned: files written there in an earlier
   // run are found on disk.
   const bool knownPerUser = perUser && *perUser && ResManager::hasResource(perUser);
   const bool onDiskPerUser = perUser && *perUser && !knownPerUser && Platform::isRegularFile(perUser);
   close();

   if (onDiskPerUser)
   {
      FileStream file;
      return file.openFile(perUser, File::Read) && mReader.load(file);
   }
   const std::string path = knownPerUser ? std::string(perUser) : expanded;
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
