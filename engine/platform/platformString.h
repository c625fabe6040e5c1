// The engine's string and run-time wrapper layer: memory and string routines,
// character classes, number conversions, bounded formatting and scanning.
// Engine code calls these instead of the C library so the platform owns the
// choices; every number conversion uses the C locale, whatever setlocale says.
#pragma once

#include "platform/types.h"

#include <cstdarg>

// Memory and strings, with the C library's contracts.
void* copyMemory(void* destination, const void* source, size_t count);
void* moveMemory(void* destination, const void* source, size_t count);
void* setMemory(void* destination, S32 byte, size_t count);

size_t stringLength(const char* s);
char* copyString(char* destination, const char* source);
char* copyStringN(char* destination, const char* source, size_t count);
char* appendString(char* destination, const char* source);
char* appendStringN(char* destination, const char* source, size_t count);

S32 compareString(const char* a, const char* b);
S32 compareWideString(const UTF16* a, const UTF16* b);
// Only ASCII letters are folded, so results never depend on the locale.
S32 compareStringNoCase(const char* a, const char* b);
S32 compareStringN(const char* a, const char* b, size_t count);
S32 compareStringNoCaseN(const char* a, const char* b, size_t count);

char* stringToUpper(char* s);
char* stringToLower(char* s);
char toLowerAscii(char c);
char toUpperAscii(char c);

char* findChar(char* s, S32 c);
const char* findChar(const char* s, S32 c);
char* findLastChar(char* s, S32 c);
const char* findLastChar(const char* s, S32 c);
size_t findFirstOf(const char* s, const char* set);
// The text from the name's last '.' is the extension (".wav"), letter case ignored.
bool nameHasExtension(const char* name, const char* extension);
char* findSubstring(char* s, const char* pattern);
const char* findSubstring(const char* s, const char* pattern);
// Next token of s (or of the text given last, for null); the position is kept per thread.
char* tokenizeString(char* s, const char* delimiters);

// Character classes of the C locale.
bool isAlphaNumeric(S32 c);
bool isAlpha(S32 c);
bool isSpace(S32 c);
bool isDigit(S32 c);

// Decimal value of the leading part of s, 0 when there is none.
S32 parseInt(const char* s);
// Value of the leading decimal number of s rounded to F32, 0 when there is none;
// hexadecimal forms, "inf" and "nan" are not numbers here.
F32 parseFloat(const char* s);
F64 parseDouble(const char* s);

void sortArray(void* base, size_t count, size_t elementSize, S32 (*compare)(const void*, const void*));

// Formatted text to standard output; only the last-resort assertion report uses it.
S32 printFormatted(const char* format, ...) KORVAL_PRINTF(1, 2);

// Engine rules on top of the C library.

// Writes at most size - 1 characters and always terminates (when size > 0);
// returns the number of characters actually written.
S32 formatString(char* buffer, size_t size, const char* format, ...) KORVAL_PRINTF(3, 4);
S32 formatStringV(char* buffer, size_t size, const char* format, va_list arguments);

// Joins the strings of a null-ended list into buffer (at most size - 1 bytes, terminated).
char* concatStrings(char* buffer, size_t size, ...) __attribute__((sentinel));

// A copy of s from the engine heap, freed with delete[]; null for null.
char* duplicateString(const char* s, const char* sourceFile = nullptr, U32 line = 0);

// True for "true" in any letter case, or for text whose number is not 0.
bool parseBool(const char* s);

// Signed decimal text of value into buffer (12 bytes suffice); returns buffer.
char* intToString(S32 value, char* buffer);
char* reverseString(char* s);

// scanf into the pointers; returns the number of values stored. A format with
// no conversion or more than scanStringMaxValues of them reads nothing. Float
// conversions read decimal forms only, as parseFloat does: "inf", "nan" and
// hexadecimal floats are no numbers (a "0x.." reads as its leading 0).
static const S32 scanStringMaxValues = 20;
S32 scanString(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// 0-9 for '0'-'9', 10-35 for letters of either case, -1 otherwise.
S32 charDigitValue(S32 c);
// The value of a hexadecimal digit of either case, -1 for any other character.
S32 hexDigitValue(S32 c);

// Removes the colour-code control bytes (0x01-0x11 other than backspace, tab,
// line feed and carriage return) in place; everything else, UTF-8 included, stays.
void removeColorCodes(char* text);

// Character sets of platform fonts; their names appear in font cache file names.
enum FontCharset : S32
{
   CharsetAnsi = 0,
   CharsetSymbol,
   CharsetShiftJis,
   CharsetHangeul,
   CharsetHangul,
   CharsetGb2312,
   CharsetChineseBig5,
   CharsetOem,
   CharsetJohab,
   CharsetHebrew,
   CharsetArabic,
   CharsetGreek,
   CharsetTurkish,
   CharsetVietnamese,
   CharsetThai,
   CharsetEastEurope,
   CharsetRussian,
   CharsetMac,
   CharsetBaltic,
   CharsetCount
};

const char* getCharSetName(S32 charset);
