// Reading zip archives: the central directory, the tree, entry streams and
// extraction.
#include "core/zip/zipArchive.h"

#include "core/fileStream.h"
#include "core/filterChain.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "core/zip/zipCompressor.h"
#include "core/zip/zipCopy.h"
#include "core/zip/zipCryptRStream.h"
#include "core/zip/zipStatFilter.h"
#include "core/zip/zipTempStream.h"
#include "platform/logSink.h"
#include "platform/platformPaths.h"
#include "platform/settings.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace Zip
{
namespace
{
const char* const defaultPassword = "plumvest";
// Deflate can't expand data more than this many times, so an entry that
// claims more is damaged, not big.
const U64 maxDeflateRatio = 1032;

// Built byte by byte, so neither the alignment of the pointer nor the machine's byte order
// matters: 50 4B 05 06 gives 0x06054B50.
U32 readLittleU32(const U8* bytes)
{
   return U32(bytes[0]) | (U32(bytes[1]) << 8) | (U32(bytes[2]) << 16) | (U32(bytes[3]) << 24);
}

bool streamHasData(Stream* stream)
{
   return stream->totalSize() > 0;
}
} // namespace

ZipArchive::ZipArchive()
   : mStream(nullptr), mOwnedFile(nullptr), mMode(Read), mRoot(nullptr), mEmptySource(nullptr), mSpool(nullptr),
     mSpoolSize(0), mIdleDeflater(nullptr)
{
}

ZipArchive::~ZipArchive()
{
   // An archive with writes pending is written here too, but the result is lost. Callers who need
   // to know whether writing worked call closeArchive themselves.
   closeArchive();
}

const char* ZipArchive::password()
{
   const char* setting = Settings::readText("$Pref::Zip::Password");
   // An empty setting counts as not set.
   return *setting ? setting : defaultPassword;
}

bool ZipArchive::isVerbose()
{
   return Settings::readBool("$Pref::Zip::Verbose", false);
}

void ZipArchive::printVerbose(const char* format, ...)
{
   if (!isVerbose())
      return;
   va_list arguments;
   va_start(arguments, format);
   Log::printV(ConsoleLogError, ConsoleMessageGeneral, format, arguments);
   va_end(arguments);
}

const char* ZipArchive::nameForMessages() const
{
   return mPath.empty() ? "<no filename>" : mPath.c_str();
}

bool ZipArchive::openArchive(const char* path, AccessMode mode)
{
   // The previous archive is closed, and written if it was open for writing, even when the new
   // path or mode is then refused.
   closeArchive();
   if (!path || mode < Read || mode > ReadWrite)
      return false;
   // Archives are written only where scripts may write files.
   if (mode != Read && !ResManager::isWritablePath(path))
      return false;

   Stream* source = nullptr;
   if (mode == ReadWrite && !Platform::isRegularFile(path))
   {
      // Nothing to read yet, and nothing is made on disk until the archive
      // is written.
      mEmptySource = new MemStream(0, nullptr, true, false);
      source = mEmptySource;
   }
   else
   {
      // A ReadWrite archive is only read here: closing rebuilds it beside itself.
      FileStream* file = new FileStream;
      if (!file->openFile(path, mode == Write ? File::Write : File::Read))
      {
         delete file;
         return false;
      }
      mOwnedFile = file;
      source = file;
   }
   mPath = path;
   if (!openArchiveStream(source, mode))
   {
      // openArchiveStream has set mStream back to null, and that keeps this closeArchive from
      // rewriting a file that couldn't be read as an archive. The call is still needed to release
      // the source and forget the path.
      closeArchive();
      return false;
   }
   return true;
}

bool ZipArchive::openArchiveStream(Stream* stream, AccessMode mode)
{
   if (!stream || mode < Read || mode > ReadWrite)
      return false;
   discardWrites();
   // The stream is borrowed: closing the archive only drops this pointer. Sources made by
   // openArchive are released through mOwnedFile or mEmptySource.
   mStream = stream;
   mMode = mode;
   clearTree();
   mRoot = newNode(nullptr, "", true, nullptr);
   switch (mode)
   {
   case Write: return true;
   case ReadWrite:
      // Only a new or empty file starts as an empty archive; anything else
      // must read as one, so a foreign file is never replaced.
      if (!streamHasData(stream))
         return true;
      if (readCentralDirectory())
         return true;
      break;
   case Read:
      if (readCentralDirectory())
         return true;
      break;
   }
   mStream = nullptr;
   clearTree();
   return false;
}

bool ZipArchive::closeArchive()
{
   // Entries still open are finished first, so that they are part of what is written. Writing
   // needs mStream, mPath and the tree, so all of these are released only afterwards. A second
   // call finds everything reset and returns true.
   finishOpenWrites();
   // Only archives opened by path are written.
   const bool written = (mMode == Read || !mStream || mPath.empty()) ? true : writeArchive();
   releaseWriting();
   if (mOwnedFile)
   {
      mOwnedFile->closeFile();
      delete mOwnedFile;
      mOwnedFile = nullptr;
   }
   delete mEmptySource;
   mEmptySource = nullptr;
   mStream = nullptr;
   mMode = Read;
   mPath.clear();
   clearTree();
   return written;
}

ZipArchive::DirectoryNode* ZipArchive::newNode(DirectoryNode* parent, const std::string& name, bool isDirectory,
                                               CentralDir* record)
{
   DirectoryNode* node = new DirectoryNode;
   node->parent = parent;
   node->name = name;
   node->isDirectory = isDirectory;
   node->record = record;
   if (isDirectory)
   {
      node->children = new StringKeyMap<DirectoryNode>;
      node->children->setCaseSensitive(true);
   }
   if (parent)
      parent->children->insert(node, node->name.c_str());
   // From here on the archive owns the node and its record, and clearTree or removeEntry deletes
   // both. The caller must not delete the record after this.
   mNodes.push_back(node);
   return node;
}

void ZipArchive::clearTree()
{
   // mNodes lists the root, folders and files alike, so no walk through the tree is needed.
   // mEntries points to the same records and is only emptied, or they would be deleted twice.
   for (DirectoryNode* node : mNodes)
   {
      delete node->children;
      delete node->record;
      delete node;
   }
   mNodes.clear();
   mEntries.clear();
   mRoot = nullptr;
   mEndRecord = EndOfCentralDir();
}

bool ZipArchive::findEndRecord(U32& recordPosition)
{
   const U32 size = mStream->totalSize();
   if (size < EndOfCentralDir::FixedSize)
      return false;
   // The end record is the last thing in the file except for its comment, so no more than the
   // longest possible comment and the record need to be read.
   const U32 tailSize = std::min<U32>(size, EndOfCentralDir::FixedSize + EndOfCentralDir::MaxCommentSize);
   const U32 tailStart = size - tailSize;
   std::vector<U8> tail(tailSize);
   if (!mStream->seek(tailStart) || !mStream->readRaw(tailSize, tail.data()) ||
       mStream->getLastReadCount() != tailSize)
      return false;

   // The record's comment runs exactly to the end of the file; a signature
   // inside stored data or a comment doesn't meet that.
   for (U32 at = tailSize - EndOfCentralDir::FixedSize + 1; at-- > 0;)
   {
      // The scan runs backward, so the match nearest the end wins. The counter is tested before it
      // is lowered, so offset 0 is tried as well: a file that is just the 22-byte record starts at
      // 1 and checks 0.
      if (readLittleU32(&tail[at]) != EndOfCentralDir::Signature)
         continue;
      const U32 commentLength = U32(tail[at + 20]) | (U32(tail[at + 21]) << 8);
      // With a 10-byte comment the 22-byte record has to start 32 bytes before the end. A
      // signature at any other distance is passed over and the scan goes on.
      if (at + EndOfCentralDir::FixedSize + commentLength != tailSize)
         continue;
      FieldReader reader(&tail[at], tailSize - at);
      if (!mEndRecord.read(reader))
         return false;
      recordPosition = tailStart + at;
      return true;
   }
   return false;
}

bool ZipArchive::checkRecord(const CentralDir& record) const
{
   // The entry's header and data lie before the central directory.
   const U64 dataEnd = U64(record.localHeaderOffset) + FileHeader::FixedSize + record.compressedSize;
   // Summed in 64 bits, so large 32-bit fields can't wrap to a small, acceptable end. Only the
   // fixed part of the local header is counted, as its full length isn't known yet; openFile
   // checks again with the real one.
   if (dataEnd > mEndRecord.cdOffset)
      return false;
   const bool encrypted = (record.flags & FileHeader::Encrypted) != 0;
   U64 storedData = record.compressedSize;
   // This encryption puts its own header before the data, and compressedSize includes it: a stored
   // entry of 100 bytes has a compressed size of 112. Without the subtraction the stored sizes
   // would never match.
   if (encrypted && record.compressMethod != FileHeader::MethodAES)
   {
      if (storedData < ZipCryptRStream::EncryptionHeaderSize)
         return false;
      storedData -= ZipCryptRStream::EncryptionHeaderSize;
   }
   if (record.compressMethod == FileHeader::MethodStored)
      return record.uncompressedSize == storedData;
   // For example, 10 bytes of deflated data may claim up to 10 * 1032 + 1024 = 11344 bytes.
   if (record.compressMethod == FileHeader::MethodDeflate)
      return record.uncompressedSize <= storedData * maxDeflateRatio + 1024;
   // Other methods pass, so one unsupported entry doesn't make the whole archive unreadable;
   // openFile refuses it when no compressor is found.
   return true;
}

bool ZipArchive::readCentralDirectory()
{
   const U32 remembered = mStream->tell();
   U32 endPosition = 0;
   if (!findEndRecord(endPosition))
   {
      mStream->seek(remembered);
      return false;
   }
   if (mEndRecord.diskNum != mEndRecord.startCDDiskNum ||
       mEndRecord.numEntriesInThisCD != mEndRecord.totalEntriesInCD)
   {
      printVerbose("ZipArchive::readCentralDirectory - %s: Zips that span multiple disks are not supported.",
                   nameForMessages());
      return false;
   }

   const U64 directoryEnd = U64(mEndRecord.cdOffset) + mEndRecord.cdSize;
   std::vector<U8> directory;
   // Both checks come before the buffer is made. The directory must end at or before the end
   // record, which limits its size to that of the file, and it must have room for its entries: 3
   // entries need at least 138 bytes at 46 each.
   bool readable = directoryEnd <= endPosition &&
                   U64(mEndRecord.numEntriesInThisCD) * CentralDir::FixedSize <= mEndRecord.cdSize;
   if (readable)
   {
      directory.resize(mEndRecord.cdSize);
      readable = mStream->seek(mEndRecord.cdOffset) &&
                 (directory.empty() || (mStream->readRaw(mEndRecord.cdSize, directory.data()) &&
                                        mStream->getLastReadCount() == mEndRecord.cdSize));
   }
   FieldReader reader(directory.data(), U32(directory.size()));
   for (U32 i = 0; readable && i < mEndRecord.numEntriesInThisCD; ++i)
   {
      CentralDir* record = new CentralDir;
      if (!record->read(reader) || !checkRecord(*record))
      {
         // The record isn't in the tree yet, so it is deleted here. Those already inserted stay
         // until openArchiveStream clears the tree on the failure.
         delete record;
         readable = false;
         break;
      }
      insertRecord(record);
   }
   if (!readable)
   {
      printVerbose("ZipArchive::readCentralDirectory - %s: Error reading central directory.", nameForMessages());
      return false;
   }
   return true;
}

// Takes over the record. "folder/sub/a.txt" makes or reuses the folders "folder" and "sub", whose
// own records are named "folder" and "folder/sub", and then adds the file. When null is returned
// the record has been deleted, so the caller must not use it again.
ZipArchive::DirectoryNode* ZipArchive::insertRecord(CentralDir* record)
{
   std::string name = record->filename;
   std::replace(name.begin(), name.end(), '\\', '/');

   DirectoryNode* parent = mRoot;
   size_t start = 0;
   for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start))
   {
      const std::string component = name.substr(start, slash - start);
      DirectoryNode* child = parent->children->find(component.c_str());
      // A file of the same name can't stand in for the folder, because it has no map of children
      // to descend into.
      if (!child || !child->isDirectory || child->name != component)
      {
         CentralDir* folderRecord = new CentralDir;
         folderRecord->filename = name.substr(0, slash);
         child = newNode(parent, component, true, folderRecord);
      }
      parent = child;
      start = slash + 1;
   }
   // A folder record (or an empty name) makes folders and nothing else.
   if (start == name.size())
   {
      delete record;
      return nullptr;
   }
   DirectoryNode* node = newNode(parent, name.substr(start), false, record);
   // Only file records are listed here; the records made for folders live in the tree alone.
   // openFile and extractFile use this list to tell the two apart.
   mEntries.pushBack(record);
   return node;
}

void ZipArchive::removeEntry(DirectoryNode* node)
{
   if (!node)
      return;
   // Everything that refers to the record or the node is cleared before the two are deleted at the
   // end, since these steps still compare their pointers and read the node's name.
   mSpooled.erase(std::remove_if(mSpooled.begin(), mSpooled.end(),
                                 [node](const SpooledEntry& spooled) { return spooled.record == node->record; }),
                  mSpooled.end());
   DirectoryNode* parent = node->parent;
   // Two entries can have the same name, and then the map may hold the other node, which must stay
   // there.
   if (parent && parent->children->find(node->name.c_str()) == node)
      parent->children->take(node->name.c_str());
   const S32 index = mEntries.findIndex(node->record);
   if (index >= 0)
      mEntries.eraseAt(U32(index));
   // The node has to be in mNodes: erasing at the end position, which find returns for a stranger,
   // is undefined.
   mNodes.erase(std::find(mNodes.begin(), mNodes.end(), node));
   delete node->record;
   delete node;
}

CentralDir* ZipArchive::findEntry(const char* path)
{
   // This finds folders as well as files. The record belongs to the archive and is valid until the
   // entry is removed or the tree is cleared.
   DirectoryNode* node = findNode(path);
   return node ? node->record : nullptr;
}

ZipArchive::DirectoryNode* ZipArchive::findNode(const char* path) const
{
   if (!mRoot || !path)
      return nullptr;
   std::string name = path;
   std::replace(name.begin(), name.end(), '\\', '/');
   DirectoryNode* node = mRoot;
   size_t start = 0;
   while (node)
   {
      const size_t slash = name.find('/', start);
      const std::string component = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      // Files have no children, so a path that goes on past a file ends in null. Slashes aren't
      // trimmed either: "folder/" asks the folder for a child with an empty name.
      DirectoryNode* child = node->children ? node->children->find(component.c_str()) : nullptr;
      if (!child || child->name != component)
         return nullptr;
      if (slash == std::string::npos)
         return child;
      node = child;
      start = slash + 1;
   }
   return nullptr;
}

Stream* ZipArchive::openFile(const char* path, AccessMode mode)
{
   if (mode == Write)
      return openFileForWriting(path);
   if (mode != Read)
   {
      printVerbose("ZipArchive::openFile - Files within zips can only be opened as read or write, but not both at "
                   "the same time.");
      return nullptr;
   }
   CentralDir* record = findEntry(path);
   // A folder's record is found by path too, but has no data to open, so it has to be in the entry
   // list.
   if (!record || std::find(mEntries.begin(), mEntries.end(), record) == mEntries.end())
      return nullptr;
   return openFile(record);
}

Stream* ZipArchive::openFile(CentralDir* record)
{
   // An archive in Write mode has no old content to read. An entry that is deleted or still being
   // written is refused in the other modes.
   if (!mStream || !record || mMode == Write ||
       (record->internalFlags & (CentralDir::InternalDeleted | CentralDir::InternalOpenForWriting)))
      return nullptr;
   if (record->internalFlags & CentralDir::InternalTemporaryFile)
      return openSpooledEntry(record);
   const char* entryName = record->filename.c_str();

   if (!mStream->seek(record->localHeaderOffset))
   {
      printVerbose("ZipArchive::openFile - %s: Could not locate local header for file %s", nameForMessages(),
                   entryName);
      return nullptr;
   }
   FileHeader local;
   U32 headerLength = 0;
   const bool headerRead = local.read(*mStream, &headerLength);
   // The data starts after the local header's own variable fields, so the position comes from the
   // length just read, not from the central directory.
   const U32 dataStart = record->localHeaderOffset + headerLength;
   if (!headerRead || U64(dataStart) + record->compressedSize > mStream->totalSize())
   {
      printVerbose("ZipArchive::openFile - %s: Could not read local header for file %s", nameForMessages(),
                   entryName);
      return nullptr;
   }

   // These three say where the compressor reads from: the archive at the data's position, or, for
   // an encrypted entry, the decrypter from its own position 0.
   Stream* source = mStream;
   U32 sourceStart = dataStart;
   U32 sourceSize = record->compressedSize;
   ZipCryptRStream* decrypter = nullptr;
   if (record->flags & FileHeader::Encrypted)
   {
      if (record->compressMethod == FileHeader::MethodAES)
         Log::error("ZipArchive::openFile - %s: File %s is AES encrypted, but AES is not supported in this "
                    "version.",
                    nameForMessages(), entryName);
      else
      {
         decrypter = new ZipCryptRStream;
         decrypter->setPassword(password());
         if (!decrypter->attachEntry(mStream, dataStart, record->compressedSize))
         {
            delete decrypter;
            return nullptr;
         }
         // The writer ends the header with the high byte of the CRC (of the
         // time when the sizes and CRC follow the data): the password check.
         const U8 expected = (record->flags & FileHeader::DataDescriptor) ? U8(record->modTime >> 8)
                                                                          : U8(record->crc32 >> 24);
         // Only one byte is compared, so about one wrong password in 256 gets past this. The
         // garbage it yields is then left to extractFile's CRC comparison.
         if (decrypter->headerCheckByte() != expected)
         {
            printVerbose("ZipArchive::openFile - %s: Incorrect password for file %s", nameForMessages(), entryName);
            delete decrypter;
            return nullptr;
         }
         source = decrypter;
         sourceStart = 0;
         sourceSize = decrypter->totalSize();
      }
   }

   Compressor* compressor = Compressor::find(record->compressMethod);
   if (!compressor)
   {
      printVerbose("ZipArchive::openFile - %s: Unsupported compression method (%d) for file %s", nameForMessages(),
                   S32(record->compressMethod), entryName);
      delete decrypter;
      return nullptr;
   }
   Stream* stream = compressor->createReadStream(*record, source, sourceStart, sourceSize);
   // On success the decrypter stays beneath the returned stream and goes with it in closeFile. The
   // stream reads through mStream, so it has to be closed before the archive is.
   if (!stream)
      delete decrypter;
   return stream;
}

void ZipArchive::closeFile(Stream* stream)
{
   for (size_t i = 0; i < mOpenWrites.size(); ++i)
   {
      if (stream && stream == mOpenWrites[i].stats)
      {
         // Returns at once, because finishing an entry may change the list being walked.
         finishEntry(i);
         return;
      }
   }
   // The archive's own streams serve other entries as well, so they are never taken apart here.
   // Null is ignored.
   if (stream && stream != mStream && stream != mSpool)
      takeApartFilterChain(stream);
}

bool ZipArchive::extractFile(const char* pathInZip, const char* targetPath, bool* crcFailed)
{
   if (crcFailed)
      *crcFailed = false;
   CentralDir* record = findEntry(pathInZip);
   if (!record || std::find(mEntries.begin(), mEntries.end(), record) == mEntries.end())
      return false;
   // The entry opens first, so a target is never emptied for nothing.
   Stream* source = openFile(record);
   if (!source)
      return false;
   FileStream target;
   if (!ResManager::openForWriting(target, targetPath, File::Write))
   {
      closeFile(source);
      return false;
   }

   CentralDir computed;
   // The filter sits between the entry and the copy, and fills in the CRC as the bytes pass, so
   // the data is read only once.
   ZipStatFilter* counter = new ZipStatFilter(&computed);
   counter->attachSource(source);
   bool result = copyToEnd(*counter, target);
   // Detached before it is deleted, because the entry's stream is still needed: closeFile takes it
   // apart below.
   counter->detachSource();
   delete counter;
   if (result && computed.crc32 != record->crc32)
   {
      // Set for a CRC mismatch alone, so a caller can tell damaged data from a missing entry or a
      // failed copy. The target file stays on disk in that case.
      if (crcFailed)
         *crcFailed = true;
      printVerbose("ZipArchive::extractFile - CRC failure extracting file %s", pathInZip);
      result = false;
   }
   closeFile(source);
   target.closeFile();
   return result;
}
} // namespace Zip
