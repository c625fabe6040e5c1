// The test-only net object whose ghost needs a file.
#include "fileNeedingObject.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "net/connection/netConnection.h"

// The server's object writes its path to the client, whose ghost reads it and then tries to
// register. Registration is refused with an error while the file is missing, and succeeds when
// tried again after the download.
DEFINE_SCRIPT_CLASS_IN_GROUPS(FileNeedingObject, 1, AbstractClassRep::NetObjectClass);

bool FileNeedingObject::sFailOnceFileIsThere = false;

FileNeedingObject::FileNeedingObject()
{
   setNetFlags(Ghostable);
   mPath = StringTable::intern("", true);
}

FileNeedingObject::FileNeedingObject(const std::string& path) : FileNeedingObject()
{
   mPath = StringTable::intern(path.c_str(), true);
}

void FileNeedingObject::declareFields()
{
   Parent::declareFields();
   registerField("path", TypeString, fieldOffset(&FileNeedingObject::mPath), "The file the ghost needs.");
}

// Naming the file to this connection lets the server send it even from outside its download
// folders.
U32 FileNeedingObject::writeUpdate(NetConnection* connection, U32, BitStream* stream)
{
   connection->nameFile(mPath);
   stream->writeString8(mPath);
   return 0;
}

ReadResult FileNeedingObject::readUpdate(NetConnection*, BitStream* stream)
{
   char text[BitStream::StringBufferSize];
   stream->readString8(text);
   // Interned because text is gone once this returns.
   mPath = StringTable::intern(text, true);
   return ReadResult();
}

bool FileNeedingObject::onAdd()
{
   if (isGhost() && !ResManager::lookupResource(mPath))
   {
      refuseGhost((std::string("Missing file ") + mPath + ".").c_str());
      return false;
   }
   // Checked after the missing file, so a first try still starts the download and only the retry
   // fails here.
   if (isGhost() && sFailOnceFileIsThere)
   {
      refuseGhost("Broken object.");
      return false;
   }
   return Parent::onAdd();
}
