// Zip::ZipArchive: one zip archive opened from a path or a stream, its central
// directory as a tree of folders and files, the read streams of its entries
// (stored, deflated, traditionally encrypted) and the write streams of new
// ones. Several entry streams may be open at once and read in any
// interleaving; all of them must be closed before the archive is. Nothing is
// written into the archive while it is open: new entries are compressed into
// temporary files and deletions only flag entries, and closing a Write or
// ReadWrite archive writes it out (zipArchiveWriting.cpp).
#pragma once

#include "core/stringKeyMap.h"
#include "core/tVector.h"
#include "core/zip/zipRecords.h"

#include <string>
#include <vector>

class FileStream;
class Stream;

namespace Zip
{
class ZipStatFilter;
class ZipSubWStream;
class ZipTempStream;

class ZipArchive
{
public:
   enum AccessMode
   {
      Read = 0,
      Write = 1,
      ReadWrite = 2,
   };

   // One folder or file of the archive. Folder nodes exist for every folder
   // part of every entry name; their records hold the folder's path as name.
   struct DirectoryNode
   {
      DirectoryNode* parent = nullptr;
      std::string name;
      bool isDirectory = false;
      CentralDir* record = nullptr;
      StringKeyMap<DirectoryNode>* children = nullptr;
   };

   ZipArchive();
   virtual ~ZipArchive();
   ZipArchive(const ZipArchive&) = delete;
   ZipArchive& operator=(const ZipArchive&) = delete;

   // Reads (or, for Write, starts) the archive of a stream the caller keeps.
   // ReadWrite starts empty only on an empty stream; a stream that holds
   // anything but a readable archive is refused.
   virtual bool openArchiveStream(Stream* stream, AccessMode mode = Read);
   // Opens the file and its archive. Write and ReadWrite are refused outside
   // the writable folders, and leave a file that is not an archive untouched;
   // ReadWrite on a missing file starts an empty archive that closing creates.
   virtual bool openArchive(const char* path, AccessMode mode = Read);
   // Writes out a Write or ReadWrite archive opened by path (a ReadWrite one
   // is rebuilt beside itself and then takes the old file's place), then
   // closes. False when writing failed; the failure is printed, and a
   // ReadWrite archive is then left as it was.
   virtual bool closeArchive();

   // Read streams, and write streams of new entries (refused on a Read
   // archive); give them back through closeFile, which finishes a written
   // entry.
   virtual Stream* openFile(const char* path, AccessMode mode = Read);
   virtual Stream* openFile(CentralDir* record);
   virtual void closeFile(Stream* stream);

   // The record of an entry or folder ('\' read as '/'); letter case counts.
   CentralDir* findEntry(const char* path);

   // Copies an entry into a file through the resource manager's writing
   // rules and checks its CRC; `crcFailed` reports a mismatch.
   bool extractFile(const char* pathInZip, const char* targetPath, bool* crcFailed = nullptr);

   // Flags an entry of a Write or ReadWrite archive as deleted: it stays
   // listed but can't be opened, and is left out when the archive is written.
   bool deleteFile(const char* path);
   // Stores a file found through the resource manager as an entry; with
   // replace false an existing live entry is kept and the result is false.
   bool importFile(const char* sourcePath, const char* pathInZip, bool replace = true);

   AccessMode mode() const { return mMode; }
   bool isOpen() const { return mStream != nullptr; }
   // Files only, in central-directory order.
   U32 numEntries() const { return mEntries.count(); }
   CentralDir* entry(U32 index) const { return mEntries[index]; }
   const EndOfCentralDir& endRecord() const { return mEndRecord; }
   DirectoryNode* root() const { return mRoot; }
   const char* path() const { return mPath.empty() ? nullptr : mPath.c_str(); }

   // The password of encrypted entries: "$Pref::Zip::Password", "plumvest"
   // when unset.
   static const char* password();
   // Messages that only show while "$Pref::Zip::Verbose" is true.
   static bool isVerbose();

private:
   // An entry being written: the stream handed out, the filters under it and
   // the temporary file its compressed data goes into.
   struct OpenWrite
   {
      ZipStatFilter* stats;
      ZipSubWStream* deflater;
      ZipTempStream* temp;
   };
   // A finished entry whose compressed data lies in the spool, in the order
   // the entries were finished.
   struct SpooledEntry
   {
      CentralDir* record;
      U32 offset;
   };

   bool readCentralDirectory();
   // Finds the end record scanning backwards from the end; false (silently)
   // when there is none.
   bool findEndRecord(U32& recordPosition);
   bool checkRecord(const CentralDir& record) const;
   // Puts the record into the tree under its name; the file node, or null
   // for a folder record (freed then).
   DirectoryNode* insertRecord(CentralDir* record);
   DirectoryNode* newNode(DirectoryNode* parent, const std::string& name, bool isDirectory, CentralDir* record);
   DirectoryNode* findNode(const char* path) const;
   // Takes a file node out of the tree and the entry list and frees it.
   void removeEntry(DirectoryNode* node);
   void clearTree();
   const char* nameForMessages() const;
   // An error printed only while "$Pref::Zip::Verbose" is true.
   static void printVerbose(const char* format, ...) KORVAL_PRINTF(1, 2);

   // Writing (zipArchiveWriting.cpp).
   Stream* openFileForWriting(const char* path);
   // Finishes the entry of an open write stream: its data moves to the spool.
   void finishEntry(size_t openWriteIndex);
   bool appendToSpool(ZipTempStream& temp, U32 size, U32& offset);
   Stream* openSpooledEntry(CentralDir* record);
   // Closes whatever write streams are still open, finishing their entries.
   void finishOpenWrites();
   bool writeArchive();
   bool writeEntriesTo(Stream& target);
   // A deflater writing into the target: the idle one when there is one.
   ZipSubWStream* takeDeflater(Stream* target);
   // Frees the spool and the idle deflater.
   void releaseWriting();
   // Drops open write streams and finished entries' data without writing.
   void discardWrites();

   Stream* mStream;
   FileStream* mOwnedFile;
   AccessMode mMode;
   EndOfCentralDir mEndRecord;
   DirectoryNode* mRoot;
   Vector<CentralDir*> mEntries;
   std::string mPath;
   // An empty stream standing for a ReadWrite archive that has no file yet.
   Stream* mEmptySource;
   // Every node of the tree, for freeing it.
   std::vector<DirectoryNode*> mNodes;
   std::vector<OpenWrite> mOpenWrites;
   // One temporary file for the data of every finished entry, so that an
   // archive gaining thousands of entries holds no more files open than it
   // has entries being written.
   ZipTempStream* mSpool;
   U32 mSpoolSize;
   std::vector<SpooledEntry> mSpooled;
   // The deflater of the last finished entry, kept for the next one.
   ZipSubWStream* mIdleDeflater;
};
} // namespace Zip
