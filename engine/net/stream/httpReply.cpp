// Reading an HTTP reply: status line, headers, chunked or plain body.
#include "net/stream/httpReply.h"

#include "platform/platformString.h"

#include <cctype>

void HttpReply::begin()
{
   mState = StatusLine;
   mChunked = false;
   mChunkLeft = 0;
   mChunkEndDue = false;
   mLines.clear();
}

U32 HttpReply::splitInto(const U8* data, U32 length)
{
   return splitOneLine(
      mLines, data, length, [this](const char* line) { takeLine(line); }, [this] { mSink.onLineTooLong(); });
}

U32 HttpReply::receive(const U8* data, U32 length)
{
   if (mState == Done)
      return length;
   if (mState != Body || !mChunked)
      return splitInto(data, length);
   const U32 inChunk = length < mChunkLeft ? length : mChunkLeft;
   const State before = mState;
   const U32 consumed = splitInto(data, inChunk);
   // A line may have ended the reply (a sink that closed the connection).
   if (mState != before)
      return consumed;
   mChunkLeft -= consumed;
   if (mChunkLeft == 0)
   {
      mLines.setAside();
      mState = ChunkSize;
   }
   return consumed;
}

bool HttpReply::readChunkSize(const char* line, U32& size)
{
   U32 digits = 0;
   U32 value = 0;
   for (const char* at = line; std::isalnum(U8(*at)); ++at)
   {
      if (!std::isxdigit(U8(*at)) || ++digits > 8)
         return false;
      value = value * 16 + U32(charDigitValue(*at));
   }
   size = value;
   return digits > 0;
}

void HttpReply::takeLine(const char* line)
{
   switch (mState)
   {
   case StatusLine:
      mState = Headers;
      return;
   case Headers:
      if (!*line)
         mState = mChunked ? ChunkSize : Body;
      else if (compareStringNoCase(line, "transfer-encoding: chunked") == 0)
         mChunked = true;
      return;
   case ChunkSize:
   {
      if (!*line && mChunkEndDue)
      {
         mChunkEndDue = false;
         return;
      }
      mChunkEndDue = false;
      U32 size = 0;
      if (!readChunkSize(line, size))
      {
         mLines.clear();
         mState = Done;
         return;
      }
      mLines.restoreSetAside();
      if (size)
      {
         mChunkLeft = size;
         mChunkEndDue = true;
         mState = Body;
         return;
      }
      mState = Done;
      if (mLines.takePartialLine())
         mSink.onBodyLine(mLines.line());
      return;
   }
   case Body:
   case Done:
      mSink.onBodyLine(line);
      return;
   }
}
