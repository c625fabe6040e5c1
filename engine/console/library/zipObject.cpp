// Zip archives for scripts, with the script methods of "ZipObject".
#include "console/library/zipObject.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/library/streamObject.h"
#include "platform/platformString.h"

DEFINE_SCRIPT_CLASS(ZipObject);

ZipObject::~ZipObject()
{
   closeArchive();
}

void ZipObject::onUnregister()
{
   closeArchive();
   Parent::onUnregister();
}

bool ZipObject::openArchive(const char* fileName, Zip::ZipArchive::AccessMode mode)
{
   const std::string path = expandScriptFileName(fileName);
   closeArchive();
   if (path.empty())
      return false;
   mArchive = new Zip::ZipArchive;
   if (!mArchive->openArchive(path.c_str(), mode))
   {
      delete mArchive;
      mArchive = nullptr;
      return false;
   }
   return true;
}

void ZipObject::closeArchive()
{
   if (!mArchive)
      return;
   for (SafeObjectPtr& slot : mHandedOut)
   {
      StreamObject* streamObject = slot.getAs<StreamObject>();
      if (!streamObject)
         continue;
      closeEntryOf(streamObject);
      unwatchDeletion(streamObject);
      streamObject->deleteSelf();
   }
   mHandedOut.clear();
   mArchive->closeArchive();
   delete mArchive;
   mArchive = nullptr;
}

void ZipObject::closeEntryOf(StreamObject* streamObject)
{
   if (Stream* stream = streamObject->getStream())
   {
      streamObject->setStream(nullptr);
      mArchive->closeFile(stream);
   }
}

void ZipObject::onWatchedDeleted(SimObject* object)
{
   if (StreamObject* streamObject = dynamic_cast<StreamObject*>(object))
      if (mArchive)
         closeEntryOf(streamObject);
}

bool ZipObject::isHandedOut(SimObject* object) const
{
   for (const SafeObjectPtr& slot : mHandedOut)
      if (object && slot.get() == object)
         return true;
   return false;
}

SimId ZipObject::handOut(Stream* stream)
{
   // The first slot whose object is gone or has no stream.
   size_t slot = 0;
   while (slot < mHandedOut.size() && mHandedOut[slot].get() &&
          mHandedOut[slot].getAs<StreamObject>()->getStream())
      ++slot;
   if (slot < mHandedOut.size() && mHandedOut[slot].get())
   {
      StreamObject* reused = mHandedOut[slot].getAs<StreamObject>();
      reused->setStream(stream);
      return reused->getId();
   }

   StreamObject* streamObject = new StreamObject(stream);
   if (!streamObject->addToSimulation())
   {
      delete streamObject;
      mArchive->closeFile(stream);
      return 0;
   }
   if (SimGroup* root = Sim::rootGroup())
      root->addObject(streamObject);
   watchDeletion(streamObject);
   if (slot < mHandedOut.size())
      mHandedOut[slot] = streamObject;
   else
      mHandedOut.push_back(SafeObjectPtr(streamObject));
   return streamObject->getId();
}

SimId ZipObject::openFileForRead(const char* pathInZip)
{
   Stream* stream = mArchive ? mArchive->openFile(pathInZip, Zip::ZipArchive::Read) : nullptr;
   return stream ? handOut(stream) : 0;
}

SimId ZipObject::openFileForWrite(const char* pathInZip)
{
   Stream* stream = mArchive ? mArchive->openFile(pathInZip, Zip::ZipArchive::Write) : nullptr;
   return stream ? handOut(stream) : 0;
}

bool ZipObject::closeFile(SimObject* streamObject)
{
   if (!mArchive)
      return false;
   if (!isHandedOut(streamObject))
   {
      Con::printError("ZipObject::closeFile - Invalid stream specified");
      return false;
   }
   closeEntryOf(static_cast<StreamObject*>(streamObject));
   return true;
}

// ---------------------------------------------------------------------------
// Script methods

namespace
{
struct ModeName
{
   const char* name;
   Zip::ZipArchive::AccessMode mode;
};
const ModeName archiveModes[] = {
   {"read", Zip::ZipArchive::Read}, {"write", Zip::ZipArchive::Write}, {"readwrite", Zip::ZipArchive::ReadWrite}};

Zip::ZipArchive::AccessMode archiveMode(const char* name)
{
   for (const ModeName& mode : archiveModes)
   {
      if (compareStringNoCase(name, mode.name) == 0)
         return mode.mode;
   }
   return Zip::ZipArchive::Read;
}
} // namespace

SCRIPT_METHOD(ZipObject, openArchive, bool, 3, 4, "(filename, [accessMode = Read]) Open a zip file")
{
   return object->openArchive(argv[2], argc > 3 ? archiveMode(argv[3]) : Zip::ZipArchive::Read);
}

SCRIPT_METHOD(ZipObject, closeArchive, void, 2, 2, "() Close the zip file")
{
   object->closeArchive();
}

SCRIPT_METHOD(ZipObject, openFileForRead, S32, 3, 3, "(filename) Open a file within the zip for reading")
{
   return S32(object->openFileForRead(argv[2]));
}

SCRIPT_METHOD(ZipObject, openFileForWrite, S32, 3, 3, "(filename) Open a file within the zip for writing")
{
   return S32(object->openFileForWrite(argv[2]));
}

SCRIPT_METHOD(ZipObject, closeFile, void, 3, 3, "(stream) Close a file within the zip")
{
   object->closeFile(Sim::lookupObject(argv[2]));
}

SCRIPT_METHOD(ZipObject, addFile, bool, 4, 5, "(filename, pathInZip[, replace = true]) Add a file to the zip")
{
   return object->archive() && object->archive()->importFile(argv[2], argv[3], argc > 4 ? parseBool(argv[4]) : true);
}

SCRIPT_METHOD(ZipObject, extractFile, bool, 4, 4, "(pathInZip, filename) Extract a file from the zip")
{
   return object->archive() &&
          object->archive()->extractFile(argv[2], absoluteFileName(argv[3]).c_str());
}

SCRIPT_METHOD(ZipObject, deleteFile, bool, 3, 3, "(pathInZip) Delete a file from the zip")
{
   return object->archive() && object->archive()->deleteFile(argv[2]);
}

SCRIPT_METHOD(ZipObject, getFileEntryCount, S32, 2, 2, "() Get number of files in the zip")
{
   return object->archive() ? S32(object->archive()->numEntries()) : 0;
}

SCRIPT_METHOD(ZipObject, getFileEntry, const char*, 3, 3, "(index) Get file entry.")
{
   Zip::ZipArchive* archive = object->archive();
   const S32 index = parseInt(argv[2]);
   if (!archive || index < 0 || U32(index) >= archive->numEntries())
      return "";
   const Zip::CentralDir* record = archive->entry(U32(index));
   const U32 size = U32(record->filename.size()) + 64;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%s\t%d\t%d\t%d\t%08x", record->filename.c_str(), S32(record->uncompressedSize),
                S32(record->compressedSize), S32(record->compressMethod), record->crc32);
   return text;
}
