// UnicodeTextBuffer: editable UTF-16 text (one unit per character, as text
// controls edit it) with a UTF-8 copy rebuilt only when asked after a change.
#pragma once

#include "core/tVector.h"
#include "platform/types.h"

class UnicodeTextBuffer
{
public:
   UnicodeTextBuffer();
   explicit UnicodeTextBuffer(const char* utf8);
   explicit UnicodeTextBuffer(const UTF16* utf16);
   UnicodeTextBuffer(const UnicodeTextBuffer& other);
   UnicodeTextBuffer& operator=(const UnicodeTextBuffer& other);

   // Null or empty text (or text that converts to nothing) makes the buffer empty.
   void assignUtf8(const char* utf8);
   void assignUtf16(const UTF16* utf16);
   void assignBuffer(const UnicodeTextBuffer& other);

   void appendUtf8(const char* utf8);
   void appendUtf16(const UTF16* utf16);
   void appendBuffer(const UnicodeTextBuffer& other);

   // Inserts before the character at index; an index at or past the end appends.
   void insertUtf8(U32 index, const char* utf8);
   void insertUtf16(U32 index, const UTF16* utf16);
   void insertBuffer(U32 index, const UnicodeTextBuffer& other);

   // Removes up to count characters from start; the rest of the text closes up.
   void removeRange(U32 start, U32 count);

   // Characters, not counting the terminator.
   U32 length() const { return mUnits.count() - 1; }
   UTF16 charAt(U32 index) const { return mUnits[index]; }
   const UTF16* utf16Text() const { return mUnits.address(); }

   // Copies at most capacity units and always terminates within them.
   void copyUtf16To(UTF16* out, U32 capacity) const;
   // Converts into out (see convertUTF16toUTF8); returns the bytes written.
   U32 copyUtf8To(char* out, U32 capacity) const;

   // The UTF-8 form, valid until the next change.
   const char* utf8Text() const;
   // Heap UTF-8 copies the caller frees with delete[].
   char* newUtf8Copy() const;
   char* newUtf8Substring(U32 start, U32 count) const;

   // Up to count characters from start; empty when start is at or past the end.
   UnicodeTextBuffer substring(U32 start, U32 count) const;

private:
   void makeEmpty();
   void insertUnits(U32 index, const UTF16* units, U32 count);

   Vector<UTF16> mUnits;
   mutable Vector<char> mUtf8Cache;
   mutable bool mCacheStale;
};
