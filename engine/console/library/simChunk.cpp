// The built-in chunk classes and the codes chunk classes are declared with.
#include "console/library/simChunk.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/library/chunkFile.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"

#include <cstring>

// Maps chunk classes to four-character codes and versions, and reads and writes the data of the
// built-in chunks. Static ChunkClassCode objects link themselves into one list; find searches it
// for a class and then for its ancestors, and getFourCC and getChunkVersion answer from that.
// createChunkFromFourCC goes the other way, from a code to a new object, whose readChunk then
// takes the data from the stream.
DEFINE_SCRIPT_CLASS(SimChunk);
DEFINE_SCRIPT_CLASS(TextChunk);
DEFINE_SCRIPT_CLASS(UnknownChunk);

DECLARE_CHUNK_CODE(SimChunk, "SCHK", 1);
// Version 2 is the layout TextChunk::writeChunk produces. readChunk takes version 1 as well, so a
// new layout needs a new number here and its own branch there.
DECLARE_CHUNK_CODE(TextChunk, "TEXT", 2);

namespace
{
// Constant-initialised: codes register from static initialisers.
ChunkClassCode* gChunkCodes = nullptr;
} // namespace

U32 makeFourCC(const char* text)
{
   U32 code = 0;
   // Each character goes through U8 first: a negative char would widen with its high bits set and
   // spoil the bytes above it. "TEXT" gives 0x54584554; null or "" gives 0.
   for (U32 i = 0; i < 4 && text && text[i]; ++i)
      code |= U32(U8(text[i])) << (8 * i);
   return code;
}

std::string fourCCText(U32 code)
{
   std::string text;
   for (U32 i = 0; i < 4 && U8(code >> (8 * i)); ++i)
      text += char(code >> (8 * i));
   return text;
}

ChunkClassCode::ChunkClassCode(AbstractClassRep* record, const char* code, U32 version)
   : mRecord(record), mCode(makeFourCC(code)), mVersion(version), mNext(gChunkCodes)
{
   gChunkCodes = this;
}

// The nearest declaration wins. Without one both outputs stay untouched, which is why callers set
// them to 0 first.
bool ChunkClassCode::find(const AbstractClassRep* record, U32& code, U32& version)
{
   for (const AbstractClassRep* walk = record; walk; walk = walk->parentClass())
   {
      for (const ChunkClassCode* entry = gChunkCodes; entry; entry = entry->mNext)
      {
         if (entry->mRecord == walk)
         {
            code = entry->mCode;
            version = entry->mVersion;
            return true;
         }
      }
   }
   return false;
}

// ---------------------------------------------------------------------------
// SimChunk

U32 SimChunk::getFourCC() const
{
   U32 code = 0;
   U32 version = 0;
   ChunkClassCode::find(classRecord(), code, version);
   return code;
}

U32 SimChunk::getChunkVersion() const
{
   U32 code = 0;
   U32 version = 0;
   ChunkClassCode::find(classRecord(), code, version);
   return version;
}

bool SimChunk::readChunk(Stream&, U32, U32, U32, U32)
{
   return true;
}

bool SimChunk::writeChunk(Stream&)
{
   return true;
}

StringEntry SimChunk::getFourCCString() const
{
   return StringTable::intern(fourCCText(getFourCC()).c_str(), true);
}

SimChunk* SimChunk::createChunkFromFourCC(U32 code)
{
   if (AbstractClassRep* record = ChunkFile::findChunkClass(code))
      if (SimChunk* chunk = dynamic_cast<SimChunk*>(record->newObject()))
         return chunk;
   // The characters as a multi-character constant spells them, high byte first.
   char shown[4];
   // "SCHK", stored as 0x4B484353, is shown as KHCS; a byte outside printable ASCII is shown as
   // '?'.
   for (U32 i = 0; i < 4; ++i)
   {
      const U8 byte = U8(code >> (8 * (3 - i)));
      shown[i] = (byte >= 0x20 && byte < 0x7F) ? char(byte) : '?';
   }
   Con::printWarning("SimChunk::createChunkFromFourCC - encountered unknown fourCC '%c%c%c%c'", shown[0], shown[1],
                     shown[2], shown[3]);
   return new UnknownChunk;
}

// ---------------------------------------------------------------------------
// TextChunk

TextChunk::TextChunk() : mTextData(StringTable::intern("", false))
{
}

void TextChunk::declareFields()
{
   Parent::declareFields();
   registerField("textData", TypeString, fieldOffset(&TextChunk::mTextData));
}

bool TextChunk::readChunk(Stream& stream, U32, U32 version, U32, U32)
{
   if (version == 1)
   {
      mTextData = stream.readTableString(false);
      return true;
   }
   // Other versions read nothing and leave the text as it was, yet count as success.
   if (version != 2)
      return true;
   // The length comes from the file: it must fit the data that is there.
   U32 length = 0;
   if (!stream.read(&length) || length > streamBytesLeft(stream))
      return false;
   // One byte more than the text, for the closing 0.
   std::vector<char> text(size_t(length) + 1);
   if (!stream.readString32(length, text.data()))
      return false;
   mTextData = StringTable::intern(text.data(), false);
   return true;
}

bool TextChunk::writeChunk(Stream& stream)
{
   const U32 length = U32(std::strlen(mTextData));
   return stream.write(length) && stream.writeString32(length, mTextData);
}

// ---------------------------------------------------------------------------
// UnknownChunk

UnknownChunk::UnknownChunk() : mCode(0), mVersion(0)
{
   // UnknownChunk declares no code, so one that was never read carries SimChunk's, "SCHK" version
   // 1; readChunk replaces both.
   ChunkClassCode::find(ownClassRep(), mCode, mVersion);
}

bool UnknownChunk::readChunk(Stream& stream, U32 dataSize, U32 version, U32, U32 code)
{
   mCode = code;
   mVersion = version;
   // Checked before the resize, so that a damaged size can't ask for gigabytes.
   if (dataSize > streamBytesLeft(stream))
      return false;
   mData.resize(dataSize);
   // An empty chunk asks nothing of the stream; for the others a short read is a failure.
   return dataSize == 0 || (stream.readRaw(dataSize, mData.data()) && stream.getLastReadCount() == dataSize);
}

bool UnknownChunk::writeChunk(Stream& stream)
{
   return mData.empty() || stream.writeRaw(U32(mData.size()), mData.data());
}
