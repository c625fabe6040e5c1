// Zip archives for scripts: the archive a "ZipObject" holds and the streams it hands out
// (its script methods are in zipObjectBindings.cpp).
#include "console/library/zipObject.h"

#include "console/console.h"
#include "console/scriptFileNames.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/library/streamObject.h"
#include "platform/platformPaths.h"

// Holds at most one open archive and lends its entry streams to scripts as StreamObjects.
// openArchive picks the path by mode and leaves the opening to openArchiveAt; openFileForRead and
// openFileForWrite get a stream from the archive, and handOut wraps it and remembers the wrapper
// in mHandedOut. Streams go back through the archive that gave them, so closeArchive collects them
// all before it deletes the archive.
DEFINE_SCRIPT_CLASS(ZipObject);

ZipObject::~ZipObject()
{
   closeArchive();
}

void ZipObject::onUnregister()
{
   // Closed before the parent's part runs; the destructor's own call then finds no archive and
   // returns at once.
   closeArchive();
   Parent::onUnregister();
}

bool ZipObject::openArchive(const char* fileName, Zip::ZipArchive::AccessMode mode)
{
   closeArchive();
   if (mode == Zip::ZipArchive::Read)
      return openArchiveAt(scriptFileToRead(fileName), fileName, mode);
   if (mode == Zip::ZipArchive::Write)
      return openArchiveAt(scriptFileToWrite(fileName, "ZipObject::openArchive"), fileName, mode);
   // Rebuilt in place, a player's archive keeps the game's entries.
   ScriptFileToChange change(fileName, "ZipObject::openArchive");
   if (!openArchiveAt(change.path(), fileName, mode))
      return false;
   // Reached only when the archive opened; a failed open leaves the change unkept.
   change.keep();
   return true;
}

bool ZipObject::openArchiveAt(const std::string& path, const char* fileName, Zip::ZipArchive::AccessMode mode)
{
   if (path.empty())
      return false;
   // An archive opened to be written is the file the writing rule names; its
   // folder is made, as for every file a script writes. An existing file that
   // is no archive is the archive reader's to report.
   const bool writing = mode != Zip::ZipArchive::Read;
   // Worked out before the open, which may itself create the file and change the answer.
   const bool making = writing && (mode == Zip::ZipArchive::Write || !Platform::isRegularFile(path.c_str()));
   mArchive = new Zip::ZipArchive;
   if ((writing && !Platform::createPath(path.c_str())) || !mArchive->openArchive(path.c_str(), mode))
   {
      delete mArchive;
      // The other methods take a null mArchive to mean that no archive is open.
      mArchive = nullptr;
      if (making)
         reportScriptWriteRefusal("ZipObject::openArchive", fileName, (path + " can't be made").c_str());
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
      // The watch ends before the deletion, so onWatchedDeleted isn't called for objects deleted
      // by this loop.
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
      // Cleared first, so the object never holds a stream the archive has closed, and a second
      // call does nothing.
      streamObject->setStream(nullptr);
      mArchive->closeFile(stream);
   }
}

void ZipObject::onWatchedDeleted(SimObject* object)
{
   // The slot stays in mHandedOut, and handOut fills it again once its pointer reads null.
   if (StreamObject* streamObject = dynamic_cast<StreamObject*>(object))
      if (mArchive)
         closeEntryOf(streamObject);
}

bool ZipObject::isHandedOut(SimObject* object) const
{
   // The null test matters: a slot whose object is gone also gives null and would match a null
   // argument.
   for (const SafeObjectPtr& slot : mHandedOut)
      if (object && slot.get() == object)
         return true;
   return false;
}

SimId ZipObject::handOut(Stream* stream)
{
   // The first slot whose object is gone or has no stream.
   size_t slot = 0;
   // With slots open, closed, open the search stops at the second. Its object is still alive, so
   // it gets the new stream and keeps its id and its watch.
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
      // The StreamObject doesn't own the stream, so deleting it leaves the entry open; it is given
      // back here.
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
   // The cast holds because handOut puts nothing but StreamObjects in the slots. The object itself
   // stays alive, without a stream, for handOut to use again.
   closeEntryOf(static_cast<StreamObject*>(streamObject));
   return true;
}
