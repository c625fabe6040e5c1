// Fuzz target: the reply to an HTTP request. The first byte seeds the sizes
// of the receives the rest is cut into; body lines never hold a line end,
// every byte is taken, and once the reply is done nothing more is passed on.
#include "fuzzEngine.h"

#include "net/stream/httpReply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct CheckedBody : HttpReply::Sink
{
   void onBodyLine(const char* line) override
   {
      if (std::strchr(line, '\n'))
      {
         std::fprintf(stderr, "a body line holds a line end\n");
         std::abort();
      }
   }
   void onLineTooLong() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   U32 seed = data[0] | 1u;
   LineSplitter lines;
   CheckedBody body;
   HttpReply reply(lines, body);
   reply.begin();
   const U8* bytes = data + 1;
   size_t left = size - 1;
   while (left)
   {
      seed = seed * 1103515245u + 12345u;
      U32 piece = U32(1 + (seed >> 16) % 257);
      if (piece > left)
         piece = U32(left);
      const U8* at = bytes;
      U32 pieceLeft = piece;
      while (pieceLeft)
      {
         const bool wasDone = reply.state() == HttpReply::Done;
         const U32 consumed = reply.receive(at, pieceLeft);
         if (consumed == 0 || consumed > pieceLeft || (wasDone && reply.state() != HttpReply::Done))
         {
            std::fprintf(stderr, "the reply took %u of %u bytes in state %d\n", consumed, pieceLeft,
                         int(reply.state()));
            std::abort();
         }
         at += consumed;
         pieceLeft -= consumed;
      }
      bytes += piece;
      left -= piece;
   }
   if (lines.takePartialLine())
      reply.takeLine(lines.line());
   return 0;
}
