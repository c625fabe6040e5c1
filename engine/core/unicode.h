// Conversions between UTF-8 (the engine's text), UTF-16 (text controls and
// wide platform calls) and single code points. Only the first 65,536 code
// points are kept: anything above, any surrogate code point and any malformed
// sequence becomes U+FFFD. Malformed input never fails a conversion, and no
// conversion writes past the capacity it is given.
#pragma once

#include "platform/types.h"

static const U32 replacementCodePoint = 0xFFFD;

// Decodes the code point at text; bytesRead (when given) receives the bytes it took.
U32 oneUTF8toUTF32(const char* text, U32* bytesRead = nullptr);
// Decodes the code point at units; unitsRead (when given) receives the units it took.
U32 oneUTF16toUTF32(const UTF16* units, U32* unitsRead = nullptr);
// Encodes codePoint into out (room for 3 bytes, no terminator); returns 1 to 3.
U32 oneUTF32toUTF8(U32 codePoint, char* out);

// One unit per code point, at most capacity - 1 of them, always terminated;
// returns the units written before the terminator. capacity 0 writes nothing.
U32 convertUTF8toUTF16(const char* text, UTF16* out, U32 capacity);
// Encodes code points while one more (3 bytes) and the terminator surely fit;
// always terminated; returns the bytes written before the terminator.
U32 convertUTF16toUTF8(const UTF16* units, char* out, U32 capacity);

// Exactly sized heap copies (free with delete[]); null for null.
UTF16* convertUTF8toUTF16_create(const char* text);
char* convertUTF16toUTF8_create(const UTF16* units);

U32 wideStringLength(const UTF16* units);
// First / last occurrence of unit (the terminator counts for 0), or null.
const UTF16* findWideChar(const UTF16* units, UTF16 unit);
const UTF16* findLastWideChar(const UTF16* units, UTF16 unit);

// The code point at text (not at its terminator) when the sequence its lead
// byte announces fits in `room` bytes, stepping as oneUTF8toUTF32 does; false
// when the room cuts it.
bool nextWholeUtf8(const char* text, U32 room, U32* codePoint, U32* bytesRead);
// The bytes of text's first byteLimit bytes (stopping at a 0) that hold whole
// sequences: a sequence the limit cuts is left out.
U32 wholeUtf8PrefixLength(const char* text, U32 byteLimit);

// The start of code point n (0-based) of text, or its terminator when it has fewer.
const char* skipUtf8Codepoints(const char* text, U32 n);
