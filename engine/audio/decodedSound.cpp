// Growing and replacing the PCM of a decoded sound.
#include "audio/decodedSound.h"

#include <cstring>

void DecodedSound::reserve(U32 bytes)
{
   if (bytes <= capacity)
      return;
   std::unique_ptr<U8[]> grown(new U8[bytes]);
   if (size > 0)
      std::memcpy(grown.get(), samples.get(), size);
   samples = std::move(grown);
   capacity = bytes;
}

void DecodedSound::adopt(std::unique_ptr<U8[]> block, U32 bytes)
{
   samples = std::move(block);
   size = bytes;
   capacity = bytes;
}
