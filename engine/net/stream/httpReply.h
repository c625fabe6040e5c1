// HttpReply: reads the reply to an HTTP/1.1 request off a TCP byte stream.
// The status line and headers are skipped ("Transfer-Encoding: chunked" and
// "Content-Length" noted), chunked bodies are decoded, and the body reaches
// the sink a line at a time, a line split across chunks joined. The reply is
// over after its last chunk, after as many body bytes as its length says, or
// else when the server closes. A chunk size must be 1 to 8 hexadecimal
// digits (an extension after ';' is skipped); any other size line ends the
// reply as a broken one, and nothing more reaches the sink.
#pragma once

#include "net/stream/lineSplitter.h"
#include "platform/types.h"

class HttpReply
{
public:
   enum State
   {
      StatusLine,
      Headers,
      ChunkSize,
      Body,
      Done
   };

   class Sink
   {
   public:
      virtual ~Sink() {}
      virtual void onBodyLine(const char* line) = 0;
      // The partial line grew too long to keep.
      virtual void onLineTooLong() = 0;
   };

   // The lines are split by the connection's own splitter.
   HttpReply(LineSplitter& lines, Sink& sink) : mLines(lines), mSink(sink) {}

   // A request was sent: the next byte is the status line's first.
   void begin();
   // One step: takes at most one line and returns how many bytes it took.
   U32 receive(const U8* data, U32 length);
   // A whole line of the reply (also a partial line flushed at the end).
   void takeLine(const char* line);

   // Nothing comes: the reply ends broken where it stands.
   void abandon();

   State state() const { return mState; }
   bool chunked() const { return mChunked; }
   // The reply ended: its last chunk or its length came, or it broke.
   bool isOver() const { return mState == Done; }
   // Whether a reply that stops here stops short of its end: before its
   // headers were over, short of its length or last chunk, or broken. A body
   // of no stated length ends whole wherever the server closes it.
   bool isCutShort() const;

   // The size of a chunk-size line; false unless it starts with 1 to 8
   // hexadecimal digits that run up to its end or to a character that is
   // no letter or digit.
   static bool readChunkSize(const char* line, U32& size);
   // The length of a "Content-Length" header (the name in any letter case);
   // false for another header or a value that is no decimal number.
   static bool readContentLength(const char* line, U64& length);

private:
   U32 splitInto(const U8* data, U32 length);
   // Body bytes counted by a chunk size or by the reply's length.
   U32 splitCounted(const U8* data, U32 length, U64& left);

   LineSplitter& mLines;
   Sink& mSink;
   State mState = Done;
   bool mChunked = false;
   U64 mChunkLeft = 0;
   // A "Content-Length" was given: the body bytes still to come.
   bool mHasLength = false;
   U64 mBodyLeft = 0;
   bool mBroken = false;
   // The line end that follows a chunk's data is still to come.
   bool mChunkEndDue = false;
};
