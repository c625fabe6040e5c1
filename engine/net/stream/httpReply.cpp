// Reading an HTTP reply: status line, headers, chunked or plain body.
#include "net/stream/httpReply.h"

#include "platform/platformString.h"

#include <cctype>

// Decodes a reply as a state machine over the connection's own line splitter. receive limits how
// many bytes the splitter may see, takeLine acts on each line by state, and body lines go to the
// sink. begin must run before each reply, because in Done receive discards whatever comes.
void HttpReply::begin()
{
   mState = StatusLine;
   mChunked = false;
   mChunkLeft = 0;
   mChunkEndDue = false;
   mHasLength = false;
   mBodyLeft = 0;
   mBroken = false;
   mLines.clear();
}

void HttpReply::abandon()
{
   // A reply that already ended whole must not turn into a broken one.
   if (mState == Done)
      return;
   mState = Done;
   mBroken = true;
}

bool HttpReply::isCutShort() const
{
   switch (mState)
   {
   case StatusLine:
   case Headers:
   case ChunkSize:
      return true;
   case Body:
      return mChunked || mHasLength;
   case Done:
      return mBroken;
   }
   return false;
}

U32 HttpReply::splitInto(const U8* data, U32 length)
{
   return splitOneLine(
      mLines, data, length, [this](const char* line) { takeLine(line); }, [this] { mSink.onLineTooLong(); });
}

U32 HttpReply::splitCounted(const U8* data, U32 length, U64& left)
{
   // With 5 bytes left and 100 received, only 5 are split; the rest waits for the next call, which
   // may read it in another state.
   const U32 taken = length < left ? length : U32(left);
   const State before = mState;
   const U32 consumed = splitInto(data, taken);
   // A line may have ended the reply (a sink that closed the connection).
   if (mState == before)
      left -= consumed;
   return consumed;
}

U32 HttpReply::receive(const U8* data, U32 length)
{
   if (mState == Done)
      return length;
   if (mState != Body || (!mChunked && !mHasLength))
      return splitInto(data, length);
   if (mChunked)
   {
      const U32 consumed = splitCounted(data, length, mChunkLeft);
      if (mState == Body && mChunkLeft == 0)
      {
         // The unfinished body line makes room for the size line: chunks "Hel" and "lo\n" still
         // reach the sink as one line, "Hello".
         mLines.setAside();
         mState = ChunkSize;
      }
      return consumed;
   }
   // What follows the body's length is no part of this reply.
   const U32 consumed = splitCounted(data, length, mBodyLeft);
   if (mState == Body && mBodyLeft == 0)
      mState = Done;
   return consumed;
}

bool HttpReply::readChunkSize(const char* line, U32& size)
{
   U32 digits = 0;
   U32 value = 0;
   for (const char* at = line; std::isalnum(U8(*at)); ++at)
   {
      // Eight digits are the most a U32 holds. "1A;x" stops at the ';' and gives 26, while "1G" is
      // refused.
      if (!std::isxdigit(U8(*at)) || ++digits > 8)
         return false;
      value = value * 16 + U32(charDigitValue(*at));
   }
   size = value;
   return digits > 0;
}

bool HttpReply::readContentLength(const char* line, U64& length)
{
   static const char name[] = "content-length:";
   if (compareStringNoCaseN(line, name, sizeof(name) - 1) != 0)
      return false;
   const char* at = line + sizeof(name) - 1;
   while (*at == ' ' || *at == '\t')
      ++at;
   U64 value = 0;
   U32 digits = 0;
   for (; std::isdigit(U8(*at)); ++at)
   {
      // Eighteen decimal digits always fit in a U64, so the sum below can't overflow.
      if (++digits > 18)
         return false;
      value = value * 10 + U64(*at - '0');
   }
   while (*at == ' ' || *at == '\t')
      ++at;
   if (!digits || *at)
      return false;
   length = value;
   return true;
}

void HttpReply::takeLine(const char* line)
{
   switch (mState)
   {
   case StatusLine:
      mState = Headers;
      return;
   case Headers:
   {
      U64 length = 0;
      // The empty line ends the headers. A length of 0 must go straight to Done, since no body
      // byte will come to bring the count down.
      if (!*line)
      {
         // Chunks say where they end whatever length is given.
         if (mChunked)
            mState = ChunkSize;
         else
            mState = mHasLength && mBodyLeft == 0 ? Done : Body;
      }
      else if (compareStringNoCase(line, "transfer-encoding: chunked") == 0)
         mChunked = true;
      else if (readContentLength(line, length))
      {
         mHasLength = true;
         mBodyLeft = length;
      }
      return;
   }
   case ChunkSize:
   {
      // The line end after a chunk's data reads as one empty line and is skipped once; a second
      // one fails as a size line.
      if (!*line && mChunkEndDue)
      {
         mChunkEndDue = false;
         return;
      }
      mChunkEndDue = false;
      U32 size = 0;
      if (!readChunkSize(line, size))
      {
         // Drops the body line set aside too, so the flush at disconnect has nothing to hand out.
         mLines.clear();
         mState = Done;
         mBroken = true;
         return;
      }
      // Done for the last chunk as well: its size 0 brings back a final body line that had no line
      // end.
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
   // With a length of 5 and the body "Hello", the line is still partial when the state becomes
   // Done; the flush at disconnect delivers it here.
   case Done:
      mSink.onBodyLine(line);
      return;
   }
}
