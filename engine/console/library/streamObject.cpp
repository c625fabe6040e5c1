// Stream objects and file stream objects: a stream for scripts, and one that opens files by
// their script names (their script methods are in streamObjectBindings.cpp).
#include "console/library/streamObject.h"

#include "console/console.h"
#include "console/scriptFileNames.h"

DEFINE_SCRIPT_CLASS(StreamObject);
DEFINE_SCRIPT_CLASS(FileStreamObject);

bool StreamObject::onAdd()
{
   if (!mStream)
   {
      Con::printError("StreamObject::onAdd - StreamObject can not be instantiated from script.");
      return false;
   }
   return Parent::onAdd();
}

FileStreamObject::~FileStreamObject()
{
   close();
}

bool FileStreamObject::onAdd()
{
   return SimObject::onAdd();
}

bool FileStreamObject::open(const char* fileName, File::AccessMode mode)
{
   close();
   if (mode == File::Read)
   {
      const std::string path = scriptFileToRead(fileName);
      if (path.empty() || !mFile.openFile(path.c_str(), File::Read))
         return false;
   }
   else
   {
      if (!openScriptFileToWrite(mFile, fileName, "FileStreamObject::open", mode))
         return false;
      if (mode == File::WriteAppend)
         mFile.seek(mFile.totalSize());
   }
   mStream = &mFile;
   return true;
}

void FileStreamObject::close()
{
   mFile.closeFile();
   mStream = nullptr;
}
