// lookup2: 12-byte blocks read little-endian into three words that are mixed,
// the length added to the third word before the last mix.
#include "core/lookup2Hash.h"

#include "platform/platformString.h"

namespace
{
inline void mix(U32& a, U32& b, U32& c)
{
   a -= b; a -= c; a ^= (c >> 13);
   b -= c; b -= a; b ^= (a << 8);
   c -= a; c -= b; c ^= (b >> 13);
   a -= b; a -= c; a ^= (c >> 12);
   b -= c; b -= a; b ^= (a << 16);
   c -= a; c -= b; c ^= (b >> 5);
   a -= b; a -= c; a ^= (c >> 3);
   b -= c; b -= a; b ^= (a << 10);
   c -= a; c -= b; c ^= (b >> 15);
}

// byteAt(i) yields byte i of the key, so one body serves plain and folded keys.
template <class ByteAt>
U32 hashBytes(U32 length, U32 initial, ByteAt byteAt)
{
   U32 a = 0x9e3779b9;
   U32 b = 0x9e3779b9;
   U32 c = initial;
   auto word = [&byteAt](U32 at) {
      return U32(byteAt(at)) | (U32(byteAt(at + 1)) << 8) | (U32(byteAt(at + 2)) << 16) | (U32(byteAt(at + 3)) << 24);
   };

   U32 at = 0;
   U32 left = length;
   while (left >= 12)
   {
      a += word(at);
      b += word(at + 4);
      c += word(at + 8);
      mix(a, b, c);
      at += 12;
      left -= 12;
   }

   c += length;
   // The lowest byte of c holds the length, so the tail's third word starts one byte up.
   switch (left)
   {
   case 11: c += U32(byteAt(at + 10)) << 24; [[fallthrough]];
   case 10: c += U32(byteAt(at + 9)) << 16; [[fallthrough]];
   case 9: c += U32(byteAt(at + 8)) << 8; [[fallthrough]];
   case 8: b += U32(byteAt(at + 7)) << 24; [[fallthrough]];
   case 7: b += U32(byteAt(at + 6)) << 16; [[fallthrough]];
   case 6: b += U32(byteAt(at + 5)) << 8; [[fallthrough]];
   case 5: b += U32(byteAt(at + 4)); [[fallthrough]];
   case 4: a += U32(byteAt(at + 3)) << 24; [[fallthrough]];
   case 3: a += U32(byteAt(at + 2)) << 16; [[fallthrough]];
   case 2: a += U32(byteAt(at + 1)) << 8; [[fallthrough]];
   case 1: a += U32(byteAt(at)); break;
   default: break;
   }
   mix(a, b, c);
   return c;
}
} // namespace

U32 lookup2Hash(const U8* bytes, U32 length, U32 initial)
{
   return hashBytes(length, initial, [bytes](U32 i) { return bytes[i]; });
}

U32 lookup2HashFolded(const char* text, U32 length, U32 initial)
{
   return hashBytes(length, initial, [text](U32 i) { return U8(toLowerAscii(text[i])); });
}
