// The shared operations of every stream, built on readRaw and writeRaw.
#include "core/stream.h"

#include "math/color.h"

#include <algorithm>

// Builds strings, lines, colours and whole copies from readRaw and writeRaw. A read that falls
// short can end in finishRead, which zeroes the missing bytes and records the count, so helpers
// check that count where a true result is not enough. Strings are stored as a length of 8 or 32
// bits and then the bytes, without a closing zero; the readers add it.
const char* Stream::getStatusName(Status status)
{
   switch (status)
   {
   case Ok: return "Ok";
   case IOError: return "IOError";
   case EOS: return "EOS";
   case IllegalCall: return "IllegalCall";
   case Closed: return "Closed";
   case UnknownError: return "UnknownError";
   }
   return "UnknownError";
}

void Stream::finishRead(U32 delivered, U32 wanted, void* destination)
{
   if (delivered < wanted)
   {
      std::memset(static_cast<U8*>(destination) + delivered, 0, wanted - delivered);
      // Only Ok becomes EOS, so an error or Closed set before the call is kept.
      if (mStatus == Ok)
         mStatus = EOS;
   }
   mLastReadCount = delivered;
}

bool Stream::read(bool* value)
{
   U8 byte = 0;
   const bool delivered = read(&byte);
   *value = byte != 0;
   return delivered;
}

// The length byte can be 255, so the buffer needs 256 bytes with the closing zero.
void Stream::readString8(char* buffer)
{
   U8 length = 0;
   if (!read(&length))
   {
      buffer[0] = 0;
      return;
   }
   readRaw(length, buffer);
   buffer[length] = 0;
}

StringEntry Stream::readTableString(bool caseSensitive)
{
   char buffer[256];
   readString8(buffer);
   return StringTable::intern(buffer, caseSensitive);
}

bool Stream::writeString8(const char* text, U32 maxLength)
{
   U32 length = text ? U32(std::strlen(text)) : 0;
   // The length has to fit one byte, so longer text is cut without an error.
   length = std::min(length, std::min<U32>(maxLength, 255));
   if (!write(U8(length)))
      return false;
   return length == 0 || writeRaw(length, text);
}

bool Stream::readString32(U32 maxLength, char* buffer)
{
   buffer[0] = 0;
   U32 length = 0;
   if (!read(&length))
      return false;
   // Checked before any text is read, so the buffer needs maxLength + 1 bytes at most.
   if (length > maxLength)
   {
      mStatus = IOError;
      return false;
   }
   const bool result = readRaw(length, buffer) && mLastReadCount == length;
   buffer[length] = 0;
   return result;
}

bool Stream::writeString32(U32 maxLength, const char* text)
{
   const U32 length = std::min(text ? U32(std::strlen(text)) : 0, maxLength);
   if (!write(length))
      return false;
   return length == 0 || writeRaw(length, text);
}

void Stream::getLine(char* buffer, U32 bufferSize)
{
   if (bufferSize == 0)
      return;
   buffer[0] = 0;
   if (bufferSize == 1)
      return;

   auto nextByte = [this](char& byte) { return readRaw(1, &byte) && mLastReadCount == 1; };

   char byte = 0;
   bool got;
   // Leading '\r' bytes are skipped; an empty line and the end of the stream both leave an empty
   // string.
   do
      got = nextByte(byte);
   while (got && byte == '\r');
   if (!got || byte == '\n')
      return;

   U32 stored = 0;
   buffer[stored++] = byte;
   // The room is tested before the read, so a full buffer takes no byte from the stream and the
   // rest of the line is left for the next call.
   while (stored < bufferSize - 1 && nextByte(byte) && byte != '\n')
   {
      if (byte != '\r')
         buffer[stored++] = byte;
   }
   buffer[stored] = 0;
}

bool Stream::putLine(const char* text)
{
   const U32 length = text ? U32(std::strlen(text)) : 0;
   if (length && !writeRaw(length, text))
      return false;
   return writeRaw(2, "\r\n");
}

bool Stream::writeIndent(U32 level)
{
   static const char blanks[] = "                                                ";
   const U32 perChunk = U32(sizeof(blanks) - 1);
   // Three blanks a level, so level 2 writes 6; deeper indents go out in several pieces.
   for (U32 left = level * 3; left > 0;)
   {
      const U32 count = left < perChunk ? left : perChunk;
      if (!writeRaw(count, blanks))
         return false;
      left -= count;
   }
   return true;
}

bool Stream::writeColorI(const ColorI& color)
{
   bool all = write(color.red);
   // The write stands before the && so that later channels still go out after a failure.
   all = write(color.green) && all;
   all = write(color.blue) && all;
   return write(color.alpha) && all;
}

bool Stream::readColorI(ColorI* color)
{
   bool all = read(&color->red);
   all = read(&color->green) && all;
   all = read(&color->blue) && all;
   return read(&color->alpha) && all;
}

bool Stream::writeColorF(const ColorF& color)
{
   return writeColorI(ColorI(color));
}

bool Stream::readColorF(ColorF* color)
{
   ColorI bytes;
   const bool all = readColorI(&bytes);
   *color = ColorF(bytes);
   return all;
}

bool Stream::copyRemainderFrom(Stream* source)
{
   U8 piece[1024];
   // The min keeps a position past the end from wrapping to a huge remainder.
   U32 left = source->totalSize() - std::min(source->tell(), source->totalSize());
   while (left != 0 && source->getStatus() != EOS)
   {
      const U32 wanted = std::min<U32>(left, sizeof(piece));
      if (!source->readRaw(wanted, piece))
         return false;
      const U32 got = source->getLastReadCount();
      // Without this stop a read that succeeds with no bytes would loop forever; the copy then
      // still returns true.
      if (got == 0)
         break;
      if (!writeRaw(got, piece))
         return false;
      left -= got;
   }
   return true;
}
