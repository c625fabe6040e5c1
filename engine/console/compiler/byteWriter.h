// ByteWriter: a growable byte buffer that compiled script files are built in,
// field by field, little-endian, before they are written out whole.
#pragma once

#include "platform/types.h"

#include <cstring>
#include <vector>

class ByteWriter
{
public:
   void writeU8(U8 value) { mBytes.push_back(value); }
   void writeU32(U32 value)
   {
      for (U32 shift = 0; shift < 32; shift += 8)
         mBytes.push_back(U8(value >> shift));
   }
   void writeF64(F64 value)
   {
      U64 bits;
      std::memcpy(&bits, &value, sizeof(bits));
      for (U32 shift = 0; shift < 64; shift += 8)
         mBytes.push_back(U8(bits >> shift));
   }
   void writeBytes(const void* data, size_t size)
   {
      const U8* bytes = static_cast<const U8*>(data);
      mBytes.insert(mBytes.end(), bytes, bytes + size);
   }

   const U8* data() const { return mBytes.data(); }
   size_t size() const { return mBytes.size(); }

private:
   std::vector<U8> mBytes;
};
