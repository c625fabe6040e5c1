// Fuzz target: a TCP peer's byte stream. The first byte seeds the sizes of
// the receives the rest is cut into; the lines split off never hold a line
// end, every byte is taken, and the partial line stays within its bound.
#include "fuzzEngine.h"

#include "net/stream/lineSplitter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   U32 seed = data[0] | 1u;
   const U8* bytes = data + 1;
   size_t left = size - 1;
   LineSplitter lines;
   while (left)
   {
      seed = seed * 1103515245u + 12345u;
      size_t piece = 1 + (seed >> 16) % 97;
      if (piece > left)
         piece = left;
      U32 pieceLeft = U32(piece);
      const U8* at = bytes;
      while (pieceLeft)
      {
         U32 consumed = 0;
         const LineSplitter::Result result = lines.split(at, pieceLeft, consumed);
         if (consumed == 0 || consumed > pieceLeft)
         {
            std::fprintf(stderr, "the splitter took %u of %u bytes\n", consumed, pieceLeft);
            std::abort();
         }
         if (result == LineSplitter::LineEnded &&
             (std::memchr(lines.line(), '\n', lines.lineLength()) || std::strlen(lines.line()) != lines.lineLength()))
         {
            std::fprintf(stderr, "a line holds a line end\n");
            std::abort();
         }
         at += consumed;
         pieceLeft -= consumed;
      }
      bytes += piece;
      left -= piece;
   }
   if (lines.takePartialLine() && lines.lineLength() > LineSplitter::MaxPartialLine)
   {
      std::fprintf(stderr, "the partial line passed its bound\n");
      std::abort();
   }
   return 0;
}
