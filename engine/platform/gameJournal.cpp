// The application object's journal: recording a run's events and outside
// values into one file, and playing them back one event per frame. A journal
// comes from outside, so every record is checked before it is replayed.
#include "platform/gameInterface.h"

#include "core/directFileStream.h"
#include "platform/logSink.h"
#include "platform/platform.h"

using namespace PlatformEventLayout;

namespace
{
// One journal file for the whole process, whichever application object runs.
DirectFileStream& journalFile()
{
   static DirectFileStream* file = new DirectFileStream;
   return *file;
}
} // namespace

void GameInterface::saveJournal(const char* fileName)
{
   mJournalMode = JournalSave;
   journalFile().openFile(fileName, File::Write);
}

void GameInterface::playJournal(const char* fileName, bool doBreak)
{
   mJournalMode = JournalPlay;
   mJournalBreak = doBreak;
   journalFile().openFile(fileName, File::Read);
}

Stream* GameInterface::journalStream()
{
   return &journalFile();
}

void GameInterface::recordEvent(const PlatformEvent& event)
{
   journalFile().writeRaw(event.size(), event.bytes());
}

void GameInterface::writeJournalWord(U32 word)
{
   U8 bytes[4];
   writeU32LE(bytes, word);
   journalFile().writeRaw(sizeof(bytes), bytes);
}

bool GameInterface::readJournalWord(U32& word)
{
   U8 bytes[4];
   if (!readJournalBytes(sizeof(bytes), bytes))
      return false;
   word = readU32LE(bytes);
   return true;
}

void GameInterface::writeJournalBytes(U32 size, const void* data)
{
   journalFile().writeRaw(size, data);
}

bool GameInterface::readJournalBytes(U32 size, void* buffer)
{
   DirectFileStream& file = journalFile();
   return file.readRaw(size, buffer) && file.getLastReadCount() == size;
}

void GameInterface::breakBeforeLastJournalRecord()
{
   Platform::debugBreak();
}

void GameInterface::endPlayback()
{
   // Nothing after a failed or refused record can be trusted.
   journalFile().closeFile();
   // With the break flag the run was only for replaying; it ends with this
   // frame. Without it live input takes over.
   if (mJournalBreak)
      mRunning = false;
   else
      mJournalMode = JournalOff;
}

void GameInterface::journalProcess()
{
   if (mJournalMode != JournalPlay)
      return;

   U8 record[MaxRecordSize];
   if (!readJournalBytes(HeaderSize, record))
   {
      endPlayback();
      return;
   }
   const U16 type = readU16LE(record);
   const U16 size = readU16LE(record + 2);
   const bool plausible = hasPlausibleRecordSize(type, size);
   if (plausible && !readJournalBytes(size - HeaderSize, record + HeaderSize))
   {
      endPlayback();
      return;
   }
   if (!plausible || !isWellFormedRecord(type, size, record))
   {
      Log::error("Journal playback stopped: bad record (type %d, size %d).", type, size);
      endPlayback();
      return;
   }

   DirectFileStream& file = journalFile();
   if (mJournalBreak && file.tell() == file.totalSize())
      breakBeforeLastJournalRecord();
   dispatchEvent(PlatformEvent(record));
}
