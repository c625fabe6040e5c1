// Zip::ZipArchive: one zip archive opened from a path or a stream, its central
// directory as a tree of folders and files, and the read streams of its
// entries (stored, deflated, traditionally encrypted). Several entry streams
// may be open at once and read in any interleaving; all of them must be
// closed before the archive is.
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
   // the writable folders, and leave a file that is not an archive untouched.
   virtual bool openArchive(const char* path, AccessMode mode = Read);
   virtual void closeArchive();

   // Read streams only; give them back through closeFile.
   virtual Stream* openFile(const char* path, AccessMode mode = Read);
   virtual Stream* openFile(CentralDir* record);
   virtual void closeFile(Stream* stream);

   // The record of an entry or folder ('\' read as '/'); letter case counts.
   CentralDir* findEntry(const char* path);

   // Copies an entry into a file through the resource manager's writing
   // rules and checks its CRC; `crcFailed` reports a mismatch.
   bool extractFile(const char* pathInZip, const char* targetPath, bool* crcFailed = nullptr);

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
   bool readCentralDirectory();
   // Finds the end record scanning backwards from the end; false (silently)
   // when there is none.
   bool findEndRecord(U32& recordPosition);
   bool checkRecord(const CentralDir& record) const;
   void insertRecord(CentralDir* record);
   DirectoryNode* newNode(DirectoryNode* parent, const std::string& name, bool isDirectory, CentralDir* record);
   void clearTree();
   const char* nameForMessages() const;

   Stream* mStream;
   FileStream* mOwnedFile;
   AccessMode mMode;
   EndOfCentralDir mEndRecord;
   DirectoryNode* mRoot;
   Vector<CentralDir*> mEntries;
   std::string mPath;
   // Every node of the tree, for freeing it.
   std::vector<DirectoryNode*> mNodes;
};
} // namespace Zip
