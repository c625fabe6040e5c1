// ResourceObject: the resource manager's record of one known file or zip
// entry, keyed by its directory and name (interned without letter case) and
// keeping both as spelled on disk or in the archive. Also the shared,
// reference-counted archive that the entries of a mounted zip file read from.
#pragma once

#include "core/refCounted.h"
#include "core/stringTable.h"
#include "core/zip/zipArchive.h"
#include "platform/types.h"

#include <string>

class ResourceInstance;

// A mounted archive stays open while its ".zip" object, any entry object or
// any open entry stream holds it.
struct SharedArchive : RefCounted
{
   Zip::ZipArchive archive;
};

class ResourceObject
{
public:
   enum Flags
   {
      VolumeBlock = 1 << 0, // an entry of a zip archive
      File = 1 << 1,        // a file on disk
      Added = 1 << 2,       // added by the program, or not yet re-found by a rescan
   };

   ResourceObject();
   ~ResourceObject();
   ResourceObject(const ResourceObject&) = delete;
   ResourceObject& operator=(const ResourceObject&) = delete;

   bool isFile() const { return (flags & File) != 0; }
   bool isZipEntry() const { return (flags & VolumeBlock) != 0; }

   // The directory and name as spelled on disk (or in the archive), joined.
   std::string getFullPath() const;
   // The times of the file; for a zip entry, its DOS date and time (local
   // time). Nanoseconds since the epoch; false when they can't be had.
   bool queryFileTimes(U64* creationTime, U64* modificationTime) const;

   // Resource list (all objects), dictionary chain, purge list.
   ResourceObject* prev = nullptr;
   ResourceObject* next = nullptr;
   ResourceObject* nextEntry = nullptr;
   ResourceObject* prevPurge = nullptr;
   ResourceObject* nextPurge = nullptr;

   U32 flags = Added;
   // Keys: the full directory and the name, interned without letter case.
   StringEntry path = nullptr;
   StringEntry name = nullptr;
   // The same as spelled on disk or in the archive.
   StringEntry diskPath = nullptr;
   StringEntry diskName = nullptr;
   // For a zip entry, the keys of the archive it lives in; for a ".zip" file,
   // its own.
   StringEntry zipPath = nullptr;
   StringEntry zipName = nullptr;

   U32 fileOffset = 0;
   U32 fileSize = 0;
   U32 compressedFileSize = 0;
   ResourceInstance* instance = nullptr;
   S32 lockCount = 0;
   U32 crc = 0xFFFFFFFF;
   // The archive the entry reads from (or the mounted archive of a ".zip"
   // file).
   Ref<SharedArchive> archive;
   Zip::CentralDir* entry = nullptr;
   // The scan that last found the object, so a second spelling of one key in
   // the same scan is left alone.
   U32 scanMark = 0;
};
