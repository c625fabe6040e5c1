// ZipObject: a zip archive in a script's hands. It lists, reads, writes, adds,
// extracts and deletes entries; entry streams reach scripts as StreamObjects
// it hands out and takes back. Closing the archive (or deleting the object)
// writes out a Write archive and rebuilds a ReadWrite one.
#pragma once

#include "console/objects/simObject.h"
#include "core/zip/zipArchive.h"

#include <string>
#include <vector>

class Stream;
class StreamObject;

class ZipObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(ZipObject, SimObject);

public:
   ZipObject() : mArchive(nullptr) {}
   ~ZipObject() override;

   // The name is expanded against the running script; any archive open
   // before is closed first.
   bool openArchive(const char* fileName, Zip::ZipArchive::AccessMode mode);
   void closeArchive();
   Zip::ZipArchive* archive() const { return mArchive; }

   // The id of a StreamObject on the entry's stream, or 0.
   SimId openFileForRead(const char* pathInZip);
   SimId openFileForWrite(const char* pathInZip);
   // Only StreamObjects this object handed out; false, with the invalid-stream
   // error, for anything else.
   bool closeFile(SimObject* streamObject);

   void onUnregister() override;
   // A handed-out StreamObject that scripts deleted gives its entry back.
   void onWatchedDeleted(SimObject* object) override;

private:
   // Opens the archive at the path a script's name gave; "" was refused.
   bool openArchiveAt(const std::string& path, const char* fileName, Zip::ZipArchive::AccessMode mode);
   SimId handOut(Stream* stream);
   bool isHandedOut(SimObject* object) const;
   void closeEntryOf(StreamObject* streamObject);

   Zip::ZipArchive* mArchive;
   // Reused: a slot whose object is gone or has no stream takes the next one.
   std::vector<SafeObjectPtr> mHandedOut;
};
