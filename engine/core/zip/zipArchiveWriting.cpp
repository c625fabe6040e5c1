// Writing zip archives: new entries through temporary files and the spool,
// deletion, importing files, and writing the archive out when it closes (a
// ReadWrite archive is rebuilt beside itself and then replaces the old file).
#include "core/zip/zipArchive.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/zip/zipCompressor.h"
#include "core/zip/zipCopy.h"
#include "core/zip/zipStatFilter.h"
#include "core/zip/zipSubWStream.h"
#include "core/zip/zipTempStream.h"
#include "platform/logSink.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace Zip
{
namespace
{
// Without Zip64 the end record counts entries in 16 bits, and sizes and
// offsets take 32 bits, all ones meaning "see the Zip64 record".
const U32 maxEntryCount = 0xFFFF;
const U64 maxArchiveSize = 0xFFFFFFFEull;

// Names an archive can hold: relative, with a file name, never leaving the
// folder they are extracted into.
bool isStorableName(const std::string& name)
{
   if (name.empty() || name.size() > 0xFFFF || name.front() == '/' || name.back() == '/')
      return false;
   // Compares whole parts between slashes, so "a/../b" is refused while "a..b" passes. After the
   // last part, start becomes size + 1, which ends the loop.
   for (size_t start = 0; start <= name.size();)
   {
      size_t end = name.find('/', start);
      if (end == std::string::npos)
         end = name.size();
      if (name.compare(start, end - start, "..") == 0)
         return false;
      start = end + 1;
   }
   return true;
}

// The modification time and date of now, in the DOS form of zip records.
void currentDosTime(U16& dosTime, U16& dosDate)
{
   const time_t now = time(nullptr);
   struct tm local;
   localtime_r(&now, &local);
   // Hours, minutes and half seconds share 16 bits, so odd seconds round down: 13:45:30 gives 13 *
   // 2048 + 45 * 32 + 15 = 28079.
   dosTime = U16(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
   const int years = local.tm_year > 80 ? local.tm_year - 80 : local.tm_year;
   // Years count from 1980 and tm_mon from 0, hence the + 1: 5 March 2024 gives 44 * 512 + 3 * 32
   // + 5 = 22629.
   dosDate = U16(years * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
}

// The flags an entry is written with. Its data descriptor is not copied, so
// the flag that promises one goes, except on encrypted entries, whose password
// check byte depends on it: those get a descriptor written after their data.
U16 writtenFlags(const CentralDir& record)
{
   const bool encrypted = (record.flags & FileHeader::Encrypted) != 0;
   return encrypted ? record.flags : U16(record.flags & ~FileHeader::DataDescriptor);
}

// Writes an archive's records and data to a stream, keeping count of its
// size so nothing passes the 32-bit limits.
class ArchiveOutput
{
public:
   explicit ArchiveOutput(Stream& target) : mTarget(target), mPosition(0), mTooLarge(false) {}

   // The cast loses nothing, because reserve keeps mPosition at or below maxArchiveSize.
   U32 position() const { return U32(mPosition); }
   bool tooLarge() const { return mTooLarge; }

   // Checks room without advancing; the write methods move the position once their bytes are out.
   // The sum is taken in 64 bits so it can't wrap: at 0xFFFFFFF0, 14 more bytes still fit and 15
   // don't. A refusal is final, as mTooLarge is never cleared and later calls fail too.
   bool reserve(U64 size)
   {
      if (mPosition + size > maxArchiveSize)
         mTooLarge = true;
      return !mTooLarge;
   }

   bool writeRecord(const std::vector<U8>& bytes)
   {
      if (!reserve(bytes.size()) || !mTarget.writeRaw(U32(bytes.size()), bytes.data()))
         return false;
      mPosition += bytes.size();
      return true;
   }

   bool writeData(Stream& from, U32 start, U32 size)
   {
      if (!reserve(size) || !copyRange(from, start, size, mTarget))
         return false;
      mPosition += size;
      return true;
   }

   // The local header and the data of one entry.
   bool writeEntry(const CentralDir& record, Stream& from, U32 dataStart)
   {
      // Copies just the FileHeader part of the central record. The local header is therefore built
      // anew from the central directory's values, and clearing the descriptor flag here leaves the
      // caller's record alone.
      FileHeader local = record;
      local.flags = writtenFlags(record);
      std::vector<U8> bytes;
      FieldWriter writer(bytes);
      local.writeLocal(writer);
      if (!writeRecord(bytes) || !writeData(from, dataStart, record.compressedSize))
         return false;
      if (!(local.flags & FileHeader::DataDescriptor))
         return true;
      // The writer still refers to bytes, so emptying the vector lets the same writer build the
      // descriptor.
      bytes.clear();
      DataDescriptor::write(writer, local);
      return writeRecord(bytes);
   }

private:
   Stream& mTarget;
   U64 mPosition;
   bool mTooLarge;
};
} // namespace

// Builds a chain of three: the caller writes into the stat filter, which passes data to the
// deflater, which writes into the temporary file. All checks and allocations that can fail come
// before the tree is touched, so a refused call leaves any existing entry as it was. The returned
// stream stays listed in mOpenWrites until finishEntry or discardWrites frees it.
Stream* ZipArchive::openFileForWriting(const char* path)
{
   if (!mStream || !path)
      return nullptr;
   if (mMode == Read)
   {
      printVerbose("ZipArchive::openFile - %s: Cannot write %s into an archive opened for reading.",
                   nameForMessages(), path);
      return nullptr;
   }
   std::string name = path;
   std::replace(name.begin(), name.end(), '\\', '/');
   bool storable = isStorableName(name);
   // Every folder part must be a folder (or new) and the name itself no folder.
   for (size_t slash = name.find('/'); storable && slash != std::string::npos; slash = name.find('/', slash + 1))
   {
      const DirectoryNode* folder = findNode(name.substr(0, slash).c_str());
      storable = !folder || folder->isDirectory;
   }
   DirectoryNode* existing = storable ? findNode(name.c_str()) : nullptr;
   if (!storable || (existing && existing->isDirectory))
   {
      printVerbose("ZipArchive::openFile - %s: Illegal file name %s", nameForMessages(), path);
      return nullptr;
   }
   // Replacing an entry frees its record, which the chain of a stream still being written keeps
   // using.
   if (existing && (existing->record->internalFlags & CentralDir::InternalOpenForWriting))
   {
      printVerbose("ZipArchive::openFile - File %s is already open", name.c_str());
      return nullptr;
   }

   // Until insertRecord takes it, the record belongs to this function, so the failure path below
   // has to free it.
   CentralDir* record = new CentralDir;
   record->filename = name;
   record->compressMethod = FileHeader::MethodDeflate;
   ZipTempStream* temp = new ZipTempStream(record);
   ZipSubWStream* deflater = nullptr;
   if (temp->openTemporary())
   {
      // Stays locked while the entry is written; appendToSpool unlocks it before reading the data
      // back.
      temp->lockPosition(true);
      deflater = takeDeflater(temp);
   }
   if (!deflater)
   {
      printVerbose("ZipArchive::openFile - %s: Could not make a temporary file for %s", nameForMessages(), path);
      delete temp;
      delete record;
      return nullptr;
   }
   ZipStatFilter* stats = new ZipStatFilter(record);
   stats->attachSource(deflater);

   // The old entry goes only now that its replacement can be written.
   if (existing)
      removeEntry(existing);
   record->internalFlags = CentralDir::InternalOpenForWriting;
   insertRecord(record);
   mOpenWrites.push_back(OpenWrite{stats, deflater, temp});
   return stats;
}

// Null when no deflater could be made; the target remains the caller's in either case. The idle
// deflater leaves its member first, so two open entries can't share it, and one that fails to
// attach is replaced by a new one.
ZipSubWStream* ZipArchive::takeDeflater(Stream* target)
{
   ZipSubWStream* idle = mIdleDeflater;
   mIdleDeflater = nullptr;
   if (idle && idle->attachSource(target))
      return idle;
   delete idle;
   Stream* deflated = Compressor::find(FileHeader::MethodDeflate)->createWriteStream(target);
   ZipSubWStream* deflater = dynamic_cast<ZipSubWStream*>(deflated);
   // createWriteStream may hand back the target itself, which the caller still owns and deletes.
   if (!deflater && deflated != target)
      delete deflated;
   return deflater;
}

// Takes the chain apart from the top down, moves the compressed data to the spool and completes
// the record. An entry that can't be stored is reported and removed from the tree, so it won't be
// written out with the archive.
void ZipArchive::finishEntry(size_t openWriteIndex)
{
   // A copy, because the erase below destroys the element.
   const OpenWrite open = mOpenWrites[openWriteIndex];
   mOpenWrites.erase(mOpenWrites.begin() + ptrdiff_t(openWriteIndex));
   CentralDir* record = open.temp->record();

   // Has to be asked before the filter is deleted.
   const bool tooLarge = open.stats->countedPast32Bits();
   open.stats->detachSource();
   delete open.stats;
   open.deflater->detachSource();
   // Size and failure are read after the detach, so they cover whatever detaching still writes
   // out. They must also be read before the deflater is deleted or kept for reuse.
   const U64 compressedSize = open.deflater->bytesOut();
   const bool deflated = !open.deflater->failed();
   if (deflated && !mIdleDeflater)
      mIdleDeflater = open.deflater;
   else
      delete open.deflater;

   record->internalFlags &= ~CentralDir::InternalOpenForWriting;
   U32 offset = 0;
   const bool fits = !tooLarge && compressedSize <= maxArchiveSize;
   // The order of the tests matters: the size is cut to 32 bits only once fits has shown that it
   // can be.
   const bool stored = deflated && fits && appendToSpool(*open.temp, U32(compressedSize), offset);
   delete open.temp;
   if (!stored)
   {
      if (!fits)
         Log::error("ZipArchive::closeFile - %s: %s is too large for an archive without Zip64.",
                    nameForMessages(), record->filename.c_str());
      else
         Log::error("ZipArchive::closeFile - %s: Could not store %s.", nameForMessages(),
                    record->filename.c_str());
      // Comes after the messages, since it frees the node and they still read the record's name.
      removeEntry(findNode(record->filename.c_str()));
      return;
   }

   record->compressedSize = U32(compressedSize);
   record->versionMadeBy = 14;
   record->extractVersion = 20;
   // New entries are neither encrypted nor followed by a descriptor: their sizes are known before
   // the local header is written.
   record->flags = 0;
   currentDosTime(record->modTime, record->modDate);
   // Sends readers and writeEntriesTo to the spool, as this entry has no local header in the
   // opened archive.
   record->internalFlags |= CentralDir::InternalTemporaryFile;
   mSpooled.push_back(SpooledEntry{record, offset});
}

// Adds the first size bytes of temp to the end of the spool and reports where they start. Entries
// of 100 and then 50 bytes get offsets 0 and 100, leaving mSpoolSize at 150. The spool file is
// made on first use.
bool ZipArchive::appendToSpool(ZipTempStream& temp, U32 size, U32& offset)
{
   if (!mSpool)
   {
      mSpool = new ZipTempStream;
      if (!mSpool->openTemporary())
      {
         delete mSpool;
         mSpool = nullptr;
         return false;
      }
   }
   if (U64(mSpoolSize) + size > maxArchiveSize)
      return false;
   temp.lockPosition(false);
   // Seeks each time because reading a finished entry may have moved the spool's position.
   // mSpoolSize grows only after a full copy, so the next entry overwrites what a failed one left
   // behind.
   if (!mSpool->seek(mSpoolSize) || !copyRange(temp, 0, size, *mSpool))
      return false;
   offset = mSpoolSize;
   mSpoolSize += size;
   return true;
}

// Reads a finished entry back before the archive is written. The stream works on mSpool itself, so
// it must be closed before releaseWriting deletes the spool.
Stream* ZipArchive::openSpooledEntry(CentralDir* record)
{
   for (const SpooledEntry& spooled : mSpooled)
   {
      if (spooled.record != record)
         continue;
      Compressor* compressor = Compressor::find(record->compressMethod);
      return compressor ? compressor->createReadStream(*record, mSpool, spooled.offset, record->compressedSize)
                        : nullptr;
   }
   printVerbose("ZipArchive::openFile - %s: %s is dirty, but no temporary file found?", nameForMessages(),
                record->filename.c_str());
   return nullptr;
}

void ZipArchive::finishOpenWrites()
{
   // finishEntry erases the element it is given, so index 0 is the next stream each time and
   // entries finish in the order they were opened. Streams handed out for them are freed here and
   // must not be used afterwards.
   while (!mOpenWrites.empty())
      finishEntry(0);
}

// The list goes together with the spool, since its offsets mean nothing without it. The records it
// points to are not freed here.
void ZipArchive::releaseWriting()
{
   delete mSpool;
   mSpool = nullptr;
   mSpoolSize = 0;
   mSpooled.clear();
   delete mIdleDeflater;
   mIdleDeflater = nullptr;
}

void ZipArchive::discardWrites()
{
   // Each stream is deleted before the one it writes into. The records are left to the tree.
   for (const OpenWrite& open : mOpenWrites)
   {
      delete open.stats;
      delete open.deflater;
      delete open.temp;
   }
   mOpenWrites.clear();
   releaseWriting();
}

bool ZipArchive::deleteFile(const char* path)
{
   if (!mStream || mMode == Read)
      return false;
   CentralDir* record = findEntry(path);
   // findEntry also returns folder records; mEntries holds files only, so folders are refused
   // here.
   if (!record || mEntries.findIndex(record) < 0)
      return false;
   // The data stays where it is and writeEntriesTo skips the entry. Deleting it again also gives
   // true.
   record->internalFlags |= CentralDir::InternalDeleted;
   return true;
}

bool ZipArchive::importFile(const char* sourcePath, const char* pathInZip, bool replace)
{
   if (!mStream)
      return false;
   // Opened before the entry, so a missing source file doesn't cost the archive its old entry.
   Stream* source = ResManager::openReadStream(sourcePath);
   if (!source)
      return false;
   const CentralDir* existing = findEntry(pathInZip);
   // An entry flagged as deleted doesn't count as live and may be replaced even when replace is
   // false.
   const bool live = existing && mEntries.findIndex(const_cast<CentralDir*>(existing)) >= 0 &&
                     !(existing->internalFlags & CentralDir::InternalDeleted);
   // May free the record that existing points to, so existing must not be used past this line.
   Stream* entry = (live && !replace) ? nullptr : openFile(pathInZip, Write);
   if (!entry)
   {
      ResManager::disposeStream(source);
      return false;
   }
   const bool copied = entry->copyRemainderFrom(source) && source->getStatus() != Stream::IOError;
   // Finishes the entry and frees the stream, so the copy's result has to be taken before.
   closeFile(entry);
   ResManager::disposeStream(source);
   if (!copied)
   {
      // A partial copy must not pass for the file.
      Log::error("ZipArchive::importFile - %s: Could not read %s.", nameForMessages(), sourcePath);
      // The node can already be gone, because finishEntry removes an entry it could not store.
      if (DirectoryNode* node = findNode(pathInZip))
         removeEntry(node);
   }
   return copied;
}

bool ZipArchive::writeArchive()
{
   if (mMode == Write)
   {
      // ArchiveOutput counts from 0 and its positions become the stored offsets, so the stream has
      // to start there too.
      if (mStream->seek(0) && writeEntriesTo(*mStream))
         return true;
      Log::error("ZipArchive::closeArchive - %s: Could not write the archive.", nameForMessages());
      return false;
   }

   // Unchanged entries are copied out of the old archive while the new one is written, so the two
   // can't be the same file.
   const std::string newPath = mPath + ".new";
   FileStream target;
   if (!ResManager::isInsideWritableFolders(newPath.c_str()) || !target.openFile(newPath.c_str(), File::Write))
   {
      Log::error("ZipArchive::closeArchive - %s: Could not open %s for writing.", nameForMessages(),
                 newPath.c_str());
      return false;
   }
   bool written = writeEntriesTo(target);
   // Closed before the rename below, so the finished file is what takes the old one's place.
   target.closeFile();
   if (written && !Platform::replaceFile(newPath.c_str(), mPath.c_str()))
   {
      Log::error("ZipArchive::closeArchive - %s: Could not replace the archive with %s.", nameForMessages(),
                 newPath.c_str());
      written = false;
   }
   else if (!written)
      Log::error("ZipArchive::closeArchive - %s: Could not write the archive; it is left as it was.",
                 nameForMessages());
   if (!written)
      Platform::removeFileOrDirectory(newPath.c_str());
   return written;
}

// Writes data first, then the central directory, then the end record, because each needs the
// positions of what precedes it. The first failed write clears good, which stops all later
// writing.
bool ZipArchive::writeEntriesTo(Stream& target)
{
   U32 liveCount = 0;
   for (const CentralDir* record : mEntries)
      if (!(record->internalFlags & CentralDir::InternalDeleted))
         ++liveCount;
   if (liveCount > maxEntryCount)
   {
      Log::error("ZipArchive::closeArchive - %s: %u entries are too many for an archive without Zip64.",
                 nameForMessages(), liveCount);
      return false;
   }

   ArchiveOutput output(target);
   // Where each written entry's local header landed. A record missing from this map is left out of
   // the central directory as well, which keeps the two in step.
   std::map<const CentralDir*, U32> headerOffsets;
   bool good = true;
   // Unchanged entries first, copied as they are stored.
   for (U32 i = 0; good && i < mEntries.count(); ++i)
   {
      const CentralDir* record = mEntries[i];
      if (record->internalFlags &
          (CentralDir::InternalDeleted | CentralDir::InternalTemporaryFile | CentralDir::InternalOpenForWriting))
         continue;
      FileHeader local;
      U32 headerLength = 0;
      // The local header is read for its length alone, as its name and extra field decide where
      // the data begins: a header at 1000 that is 38 bytes long puts the data at 1038. The end is
      // summed in 64 bits so that a damaged offset or size can't wrap past the check.
      if (!mStream->seek(record->localHeaderOffset) || !local.read(*mStream, &headerLength) ||
          U64(record->localHeaderOffset) + headerLength + record->compressedSize > mStream->totalSize())
      {
         printVerbose("ZipArchive::closeArchive - %s: Could not read local header for file %s; it is left out.",
                      nameForMessages(), record->filename.c_str());
         continue;
      }
      // Taken before writeEntry, which moves the position on.
      headerOffsets[record] = output.position();
      good = output.writeEntry(*record, *mStream, record->localHeaderOffset + headerLength);
   }
   // Then the new entries, in the order they were finished.
   for (size_t i = 0; good && i < mSpooled.size(); ++i)
   {
      const CentralDir* record = mSpooled[i].record;
      if (record->internalFlags & CentralDir::InternalDeleted)
         continue;
      headerOffsets[record] = output.position();
      good = output.writeEntry(*record, *mSpool, mSpooled[i].offset);
   }

   EndOfCentralDir end;
   end.cdOffset = output.position();
   // Follows the order of mEntries, not that of the data, so new entries need not be listed last.
   for (U32 i = 0; good && i < mEntries.count(); ++i)
   {
      const auto written = headerOffsets.find(mEntries[i]);
      if (written == headerOffsets.end())
         continue;
      // Changes a copy: the original's localHeaderOffset still refers to the old archive.
      CentralDir record = *mEntries[i];
      record.flags = writtenFlags(record);
      record.localHeaderOffset = written->second;
      std::vector<U8> bytes;
      FieldWriter writer(bytes);
      record.write(writer);
      good = output.writeRecord(bytes);
      ++end.numEntriesInThisCD;
   }
   end.totalEntriesInCD = end.numEntriesInThisCD;
   // Measured before the end record is written: a directory from 5000 to 5300 gives an offset of
   // 5000 and a size of 300.
   end.cdSize = output.position() - end.cdOffset;
   end.zipComment = mEndRecord.zipComment;
   std::vector<U8> bytes;
   FieldWriter writer(bytes);
   end.write(writer);
   good = good && output.writeRecord(bytes);

   FileStream* file = dynamic_cast<FileStream*>(&target);
   // Flushing lets a write error that buffering had held back still count as failure. Streams that
   // are not files skip this.
   good = good && (!file || file->flush());
   if (output.tooLarge())
      Log::error("ZipArchive::closeArchive - %s: The archive would pass 4 GB, which needs Zip64.",
                 nameForMessages());
   return good;
}
} // namespace Zip
