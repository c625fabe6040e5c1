// Utf16Scratch: the first whole code points of a UTF-8 text within a byte
// count (stopping at a 0), converted to UTF-16 in scratch memory for the
// length of a scope. Text measuring and drawing both read byte counts this way.
#pragma once

#include "core/unicode.h"
#include "platform/frameAllocator.h"
#include "platform/platformString.h"

class Utf16Scratch
{
public:
   Utf16Scratch(const char* text, U32 byteCount)
      : mBytes(wholeUtf8PrefixLength(text, byteCount)), mUtf8(mBytes + 1), mUtf16(mBytes + 1)
   {
      copyMemory(mUtf8.data(), text, mBytes);
      mUtf8[mBytes] = 0;
      mLength = convertUTF8toUTF16(mUtf8.data(), mUtf16.data(), mBytes + 1);
   }

   const UTF16* text() const { return mUtf16.data(); }
   U32 length() const { return mLength; }

private:
   U32 mBytes;
   ScratchFrame<char> mUtf8;
   ScratchFrame<UTF16> mUtf16;
   U32 mLength = 0;
};
