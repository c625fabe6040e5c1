// HttpReply: reads the reply to an HTTP/1.1 request off a TCP byte stream.
// The status line and headers are skipped ("Transfer-Encoding: chunked"
// noted), chunked bodies are decoded, and the body reaches the sink a line at
// a time, a line split across chunks joined. A chunk size must be 1 to 8
// hexadecimal digits (an extension after ';' is skipped); any other size line
// ends the reply, and nothing more reaches the sink.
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

   State state() const { return mState; }
   bool chunked() const { return mChunked; }

   // The size of a chunk-size line; false unless it starts with 1 to 8
   // hexadecimal digits that run up to its end or to a character that is
   // no letter or digit.
   static bool readChunkSize(const char* line, U32& size);

private:
   U32 splitInto(const U8* data, U32 length);

   LineSplitter& mLines;
   Sink& mSink;
   State mState = Done;
   bool mChunked = false;
   U32 mChunkLeft = 0;
   // The line end that follows a chunk's data is still to come.
   bool mChunkEndDue = false;
};
