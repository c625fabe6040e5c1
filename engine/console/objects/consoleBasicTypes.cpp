// The sixteen basic console types (the name is kept; they are the types of
// fields and bound variables): texts, numbers, their lists, bools,
// enumerations, flags, colours and object references.
#include "console/consoleTypes.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptPaths.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "math/color.h"
#include "platform/platformString.h"

#include <type_traits>

// Converts console text to native values and back. The caller passes an untyped pointer, which
// each type casts to its own native type, so the pointer must really lead to such a value; nothing
// here checks it. Parsing mostly goes through parseOne for single values or parseList for lists,
// with a small lambda doing the conversion and the store. Formatting returns an interned entry, a
// literal, an object's or table's name, or text written into space from Con::reserveResultText.
// The type objects at the end are built during static initialisation and keep no value between
// calls; enum tables and flag masks arrive with each call.
static_assert(sizeof(SafeObjectPtr) == sizeof(SimObject*) && std::is_standard_layout<SafeObjectPtr>::value,
              "an object-reference field is read as a plain object pointer");

namespace
{
// Decimal numbers at the start of a text, as "%d" and "%g" read them (leading
// white space skipped), but never hexadecimal, "inf" or "nan". Each returns
// where the number ends, or null when there is none.
const char* skipSign(const char* at)
{
   // Steps over one sign at most, so "+-5" has no digit where the scanners look next and is
   // refused.
   return (*at == '+' || *at == '-') ? at + 1 : at;
}

// On failure value is left unset, so callers may use it only after a non-null result. For "12abc"
// it stores 12 and returns the position of "abc".
const char* scanInt(const char* at, S32& value)
{
   while (isSpace(*at))
      ++at;
   const char* digits = skipSign(at);
   // Checked before parseInt so that text without a number is told apart from a real 0.
   if (!isDigit(*digits))
      return nullptr;
   value = parseInt(at);
   while (isDigit(*digits))
      ++digits;
   return digits;
}

// Accepts "5.", ".5" and "-1.5e3", but refuses "." and "e5". As with scanInt, value is written
// only on success, and the returned position lets a caller carry on with the next number.
const char* scanFloat(const char* at, F32& value)
{
   while (isSpace(*at))
      ++at;
   const char* walk = skipSign(at);
   bool anyDigit = false;
   while (isDigit(*walk))
   {
      ++walk;
      anyDigit = true;
   }
   if (*walk == '.')
   {
      ++walk;
      while (isDigit(*walk))
      {
         ++walk;
         anyDigit = true;
      }
   }
   // The flag covers digits on both sides of the point, so one digit on either side is enough and
   // a lone "-." is not a number.
   if (!anyDigit)
      return nullptr;
   if (*walk == 'e' || *walk == 'E')
   {
      // The exponent counts only when a digit follows its optional sign. For "2e+" the number ends
      // before the "e", which is then left for the next scan to refuse.
      const char* exponent = skipSign(walk + 1);
      if (isDigit(*exponent))
      {
         walk = exponent;
         while (isDigit(*walk))
            ++walk;
      }
   }
   value = parseFloat(at);
   return walk;
}

// The list rule: one text holds values separated by runs of blanks, read until
// one fails; two or more texts are one value each; no text prints the message.
template <class T, class ReadWord, class ReadText>
void parseList(Vector<T>& list, S32 argc, const char** argv, ReadWord readWord, ReadText readText,
               const char* message)
{
   // Cleared before the count is looked at, so a call without texts leaves an empty list, whereas
   // parseOne keeps the old value when it prints its message.
   list.clear();
   if (argc == 1)
   {
      const char* at = argv[0];
      for (;;)
      {
         while (*at == ' ')
            ++at;
         T value;
         // The value is uninitialised until readWord succeeds, so a failed word must leave the
         // loop before the push. Values read before it stay in the list: the integers of "1 2 x 4"
         // are 1 and 2.
         if (!*at || !readWord(at, value))
            break;
         list.pushBack(value);
         // Drops whatever the reader left of the word, so "1 2.5 3" read as integers gives 1, 2,
         // 3. Only a blank ends a word here: in "1,2 3" the ",2" is skipped, and a tab between two
         // numbers loses the second one.
         while (*at && *at != ' ')
            ++at;
      }
   }
   else if (argc > 1)
   {
      // No text is refused here, so the list always ends up with argc values, unlike the
      // single-text form, which stops at the first bad word.
      for (S32 i = 0; i < argc; ++i)
         list.pushBack(readText(argv[i]));
   }
   else
      Con::printNormal("%s", message);
}

// Each value formatted with format and a blank after it, the last blank removed.
template <class T, class Convert>
const char* formatList(const Vector<T>& list, const char* format, U32 widestValue, Convert convert)
{
   // Room for each value at its widest plus one separator, and one more byte so that an empty list
   // still has its terminator. Three integers of up to 11 characters get 3 * 12 + 1 = 37 bytes. A
   // widestValue that is too small would cut values, so it must match the format.
   char* text = Con::reserveResultText(list.count() * (widestValue + 1) + 1);
   char* write = text;
   *write = 0;
   for (U32 i = 0; i < list.count(); ++i)
   {
      // The separator is written in front of every value but the first and lands on the terminator
      // of the value before. For 1 and -20, "1" fills position 0, the blank position 1, and "-20"
      // positions 2 to 4.
      if (i > 0)
         *write++ = ' ';
      write += formatString(write, widestValue + 1, format, convert(list[i]));
   }
   return text;
}

// With "%g" a double takes at most 13 characters, as in "-1.23457e+308", so 32 bytes leave room to
// spare. Another format needs its own check.
const char* formatNumber(const char* format, F64 value)
{
   char* text = Con::reserveResultText(32);
   formatString(text, 32, format, value);
   return text;
}

// The longest result, "-2147483648", needs 12 bytes with its terminator.
const char* formatInteger(S32 value)
{
   char* text = Con::reserveResultText(16);
   formatString(text, 16, "%d", value);
   return text;
}

// One text, handed to store; any other count prints the type's message and
// leaves the value as it was.
template <class Store>
void parseOne(S32 argc, const char** argv, const char* message, Store store)
{
   if (argc == 1)
      store(argv[0]);
   else
      Con::printNormal("%s", message);
}

// A null entry reads as an empty text, so callers get a valid string. The entry itself is
// returned, without reserving result space.
const char* formatInterned(const void* data)
{
   StringEntry text = *static_cast<const StringEntry*>(data);
   return text ? text : "";
}

// Expands a file name into scratch, which is made big enough that a name is
// refused rather than cut.
bool expandFilename(const char* name, Vector<char>& scratch)
{
   // Grows with the name: one of 10 characters gets 4116 bytes. The expanded name lives in
   // scratch, so a caller must keep that vector alive while it uses the text.
   const U32 size = U32(stringLength(name)) * 2 + 4096;
   scratch.setCount(size);
   return Con::expandRelativeFilename(scratch.address(), size, name);
}

const char* const colorMessage = "Color must be set as { r, g, b [,a] }";

// Declares the class only; both conversion methods are defined after each use. Registered serves
// as class name suffix, type id and, as text, registered name, so TypeS32 gives
// ConsoleTypeTypeS32. Native sets only the registered size: the casts in the method bodies must be
// kept in step with it by hand.
#define DECLARE_BASIC_TYPE(Registered, Native, typeName)                                                       \
   class ConsoleType##Registered : public ConsoleBaseType                                                      \
   {                                                                                                           \
   public:                                                                                                     \
      ConsoleType##Registered() : ConsoleBaseType(sizeof(Native), Registered, #Registered) {}                  \
      void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable* table,                     \
                      U32 flagMask) override;                                                                  \
      const char* formatValue(const void* data, const EnumNameTable* table, U32 flagMask) override;            \
      const char* getTypeName() const override { return typeName; }                                            \
   }

// ---------------------------------------------------------------------------
// Texts

DECLARE_BASIC_TYPE(TypeString, StringEntry, "string");

// Differs from TypeCaseString only in the flag given to StringTable::intern, false here and true
// there.
void ConsoleTypeTypeString::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeString) Cannot set multiple args to a single string.",
            [data](const char* text) { *static_cast<StringEntry*>(data) = StringTable::intern(text, false); });
}

const char* ConsoleTypeTypeString::formatValue(const void* data, const EnumNameTable*, U32)
{
   return formatInterned(data);
}

DECLARE_BASIC_TYPE(TypeCaseString, StringEntry, "caseString");

void ConsoleTypeTypeCaseString::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeCaseString) Cannot set multiple args to a single string.",
            [data](const char* text) { *static_cast<StringEntry*>(data) = StringTable::intern(text, true); });
}

const char* ConsoleTypeTypeCaseString::formatValue(const void* data, const EnumNameTable*, U32)
{
   return formatInterned(data);
}

// Paths keep their spelling.
class ConsoleTypeTypeFilename : public ConsoleBaseType
{
public:
   // Written out rather than declared by the macro because it also overrides preprocessValue.
   ConsoleTypeTypeFilename() : ConsoleBaseType(sizeof(StringEntry), TypeFilename, "TypeFilename") {}

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      parseOne(argc, argv, "(TypeFilename) Cannot set multiple args to a single filename.", [data](const char* text) {
         Vector<char> expanded;
         // The field changes only when expansion succeeds; a refused name leaves the earlier path
         // in place and prints a warning.
         if (expandFilename(text, expanded))
            *static_cast<StringEntry*>(data) = StringTable::intern(expanded.address(), true);
         else
            Con::printWarning("(TypeFilename) illegal filename detected: %s", text);
      });
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override { return formatInterned(data); }

   const char* getTypeName() const override { return "filename"; }

   // The result points either into scratch or, for a refused name, at the text passed in, so both
   // must outlive its use. Unlike parseValue, a refusal still hands back a usable text.
   const char* preprocessValue(const char* text, Vector<char>& scratch) override
   {
      if (expandFilename(text, scratch))
         return scratch.address();
      Con::printWarning("(TypeFilename) illegal filename detected: %s", text);
      return text;
   }
};

// ---------------------------------------------------------------------------
// Numbers

DECLARE_BASIC_TYPE(TypeS8, U8, "char");

// The value is kept as an unsigned byte and wraps rather than clamps: "300" is stored as 44 and
// "-1" as 255.
void ConsoleTypeTypeS8::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeU8) Cannot set multiple args to a single S32.",
            [data](const char* text) { *static_cast<U8*>(data) = U8(parseInt(text)); });
}

// Widened to S32 first, so the byte prints as a number and not as a character.
const char* ConsoleTypeTypeS8::formatValue(const void* data, const EnumNameTable*, U32)
{
   return formatInteger(*static_cast<const U8*>(data));
}

DECLARE_BASIC_TYPE(TypeS32, S32, "int");

void ConsoleTypeTypeS32::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeS32) Cannot set multiple args to a single S32.",
            [data](const char* text) { *static_cast<S32*>(data) = parseInt(text); });
}

const char* ConsoleTypeTypeS32::formatValue(const void* data, const EnumNameTable*, U32)
{
   return formatInteger(*static_cast<const S32*>(data));
}

DECLARE_BASIC_TYPE(TypeS32Vector, Vector<S32>, "intList");

void ConsoleTypeTypeS32Vector::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseList(
      *static_cast<Vector<S32>*>(data), argc, argv,
      [](const char* word, S32& value) { return scanInt(word, value) != nullptr; },
      [](const char* text) { return parseInt(text); },
      "Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

const char* ConsoleTypeTypeS32Vector::formatValue(const void* data, const EnumNameTable*, U32)
{
   // 11 is the length of "-2147483648", the widest S32.
   return formatList(*static_cast<const Vector<S32>*>(data), "%d", 11, [](S32 value) { return value; });
}

DECLARE_BASIC_TYPE(TypeF32, F32, "float");

void ConsoleTypeTypeF32::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeF32) Cannot set multiple args to a single F32.",
            [data](const char* text) { *static_cast<F32*>(data) = parseFloat(text); });
}

// "%g" keeps six significant digits, so 1234567 reads as "1.23457e+06" and parsing that text again
// does not restore the exact value.
const char* ConsoleTypeTypeF32::formatValue(const void* data, const EnumNameTable*, U32)
{
   return formatNumber("%g", *static_cast<const F32*>(data));
}

DECLARE_BASIC_TYPE(TypeF32Vector, Vector<F32>, "floatList");

void ConsoleTypeTypeF32Vector::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseList(
      *static_cast<Vector<F32>*>(data), argc, argv,
      [](const char* word, F32& value) { return scanFloat(word, value) != nullptr; },
      [](const char* text) { return parseFloat(text); },
      "Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

const char* ConsoleTypeTypeF32Vector::formatValue(const void* data, const EnumNameTable*, U32)
{
   // "%g" of a float never needs more than 15 characters.
   return formatList(*static_cast<const Vector<F32>*>(data), "%g", 15, [](F32 value) { return F64(value); });
}

// ---------------------------------------------------------------------------
// Bools, enumerations and flags

DECLARE_BASIC_TYPE(TypeBool, bool, "bool");

void ConsoleTypeTypeBool::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseOne(argc, argv, "(TypeBool) Cannot set multiple args to a single bool.",
            [data](const char* text) { *static_cast<bool*>(data) = parseBool(text); });
}

const char* ConsoleTypeTypeBool::formatValue(const void* data, const EnumNameTable*, U32)
{
   return *static_cast<const bool*>(data) ? "1" : "0";
}

DECLARE_BASIC_TYPE(TypeBoolVector, Vector<bool>, "boolList");

void ConsoleTypeTypeBoolVector::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseList(
      *static_cast<Vector<bool>*>(data), argc, argv,
      [](const char* word, bool& value) {
         S32 number;
         // Within a single text only numbers count, so "1 0 true 1" stops after two values.
         // Separate texts go through parseBool instead.
         if (!scanInt(word, number))
            return false;
         value = number != 0;
         return true;
      },
      [](const char* text) { return parseBool(text); },
      "Vector<bool> must be set as { a, b, c, ... } or \"a b c ...\"");
}

const char* ConsoleTypeTypeBoolVector::formatValue(const void* data, const EnumNameTable*, U32)
{
   // The width of 1 holds only because the conversion yields nothing but 0 or 1.
   return formatList(*static_cast<const Vector<bool>*>(data), "%d", 1, [](bool value) { return value ? 1 : 0; });
}

DECLARE_BASIC_TYPE(TypeEnum, S32, "enumval");

void ConsoleTypeTypeEnum::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable* table, U32)
{
   // Another count returns without a message and leaves the value alone.
   if (argc != 1)
      return;
   // Stays 0 when there is no table or no name matches, so an unknown name overwrites the earlier
   // value with 0, whether or not the table has an entry for 0.
   S32 value = 0;
   for (S32 i = 0; table && i < table->count; ++i)
   {
      if (compareStringNoCase(table->entries[i].name, argv[0]) == 0)
      {
         value = table->entries[i].value;
         break;
      }
   }
   *static_cast<S32*>(data) = value;
}

// The first entry with the value wins. If "low" and "small" both stand for 1, in that order,
// setting "SMALL" reads back as "low". A value outside the table, or a missing table, reads as "".
const char* ConsoleTypeTypeEnum::formatValue(const void* data, const EnumNameTable* table, U32)
{
   const S32 value = *static_cast<const S32*>(data);
   for (S32 i = 0; table && i < table->count; ++i)
   {
      if (table->entries[i].value == value)
         return table->entries[i].name;
   }
   return "";
}

DECLARE_BASIC_TYPE(TypeFlag, S32, "flag");

void ConsoleTypeTypeFlag::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32 flagMask)
{
   bool set = true;
   if (argc == 1)
      set = parseBool(argv[0]);
   else
      Con::printNormal("flag must be true or false");
   S32& flags = *static_cast<S32*>(data);
   // Only the bits of flagMask change, so several flag fields can share one S32. With flags 5 and
   // mask 2, true gives 7 and false then gives 5 again.
   flags = set ? S32(U32(flags) | flagMask) : S32(U32(flags) & ~flagMask);
}

const char* ConsoleTypeTypeFlag::formatValue(const void* data, const EnumNameTable*, U32 flagMask)
{
   // With a mask of several bits, one set bit is enough for "true": flags 4 under mask 6 reads as
   // true, although setting the flag sets both bits.
   return (U32(*static_cast<const S32*>(data)) & flagMask) ? "true" : "false";
}

// ---------------------------------------------------------------------------
// Colours

DECLARE_BASIC_TYPE(TypeColorF, ColorF, "ColorF");

void ConsoleTypeTypeColorF::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   ColorF& color = *static_cast<ColorF*>(data);
   if (argc == 1)
   {
      F32 values[4];
      S32 count = 0;
      // Each scan starts where the last one ended, and count grows only on success, so values
      // beyond count are uninitialised and must not be read. A comma stops the scan: "1,0,0"
      // yields only the red value.
      for (const char* at = argv[0]; count < 4 && (at = scanFloat(at, values[count])) != nullptr;)
         ++count;
      // Missing colour channels become 0 and a missing alpha 1, so "1 0.5" gives 1, 0.5, 0, 1.
      // Text without a number gives opaque black.
      color = ColorF(count > 0 ? values[0] : 0, count > 1 ? values[1] : 0, count > 2 ? values[2] : 0,
                     count == 4 ? values[3] : 1);
   }
   else if (argc == 3 || argc == 4)
      color = ColorF(parseFloat(argv[0]), parseFloat(argv[1]), parseFloat(argv[2]), argc == 4 ? parseFloat(argv[3]) : 1);
   else
      Con::printNormal("%s", colorMessage);
}

const char* ConsoleTypeTypeColorF::formatValue(const void* data, const EnumNameTable*, U32)
{
   const ColorF& color = *static_cast<const ColorF*>(data);
   char* text = Con::reserveResultText(64);
   // Four "%g" numbers of at most 13 characters, three blanks and the terminator need 56 bytes.
   formatString(text, 64, "%g %g %g %g", F64(color.red), F64(color.green), F64(color.blue), F64(color.alpha));
   return text;
}

DECLARE_BASIC_TYPE(TypeColorI, ColorI, "ColorI");

void ConsoleTypeTypeColorI::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   ColorI& color = *static_cast<ColorI*>(data);
   if (argc == 1)
   {
      S32 values[4];
      S32 count = 0;
      // Whole numbers only: "0.5 1 1" reads 0, then stops at the point, which leaves 0, 0, 0, 255.
      for (const char* at = argv[0]; count < 4 && (at = scanInt(at, values[count])) != nullptr;)
         ++count;
      // The casts wrap instead of clamping, so 256 becomes 0. Opaque is 255 here, where ColorF
      // uses 1.
      color = ColorI(U8(count > 0 ? values[0] : 0), U8(count > 1 ? values[1] : 0), U8(count > 2 ? values[2] : 0),
                     U8(count == 4 ? values[3] : 255));
   }
   else if (argc == 3 || argc == 4)
      color = ColorI(U8(parseInt(argv[0])), U8(parseInt(argv[1])), U8(parseInt(argv[2])),
                     U8(argc == 4 ? parseInt(argv[3]) : 255));
   else
      Con::printNormal("%s", colorMessage);
}

const char* ConsoleTypeTypeColorI::formatValue(const void* data, const EnumNameTable*, U32)
{
   const ColorI& color = *static_cast<const ColorI*>(data);
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d %d %d", color.red, color.green, color.blue, color.alpha);
   return text;
}

// ---------------------------------------------------------------------------
// Object references: safe pointers, so a deleted object reads as "".

SimObject* referencedObject(const void* data)
{
   // Reads the reference as a bare pointer, which relies on the size and layout asserted at the
   // top; a further member in SafeObjectPtr would break it.
   return *static_cast<SimObject* const*>(data);
}

// Stores through SafeObjectPtr::set, never as a raw pointer write, which would bypass the safe
// pointer's own handling. The text is resolved once, at this moment, so a later rename does not
// change which object is referenced.
void parseObjectReference(void* data, S32 argc, const char** argv, const char* message)
{
   parseOne(argc, argv, message,
            [data](const char* text) { static_cast<SafeObjectPtr*>(data)->set(Sim::lookupObject(text)); });
}

DECLARE_BASIC_TYPE(TypeSimObjectPtr, SafeObjectPtr, "SimObjectPtr");

void ConsoleTypeTypeSimObjectPtr::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseObjectReference(data, argc, argv, "(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
}

const char* ConsoleTypeTypeSimObjectPtr::formatValue(const void* data, const EnumNameTable*, U32)
{
   SimObject* object = referencedObject(data);
   if (!object)
      return "";
   // An object without a name is shown by its id, so a live reference always reads as something,
   // unlike with TypeSimObjectName.
   return object->getName() ? object->getName() : formatInteger(S32(object->getId()));
}

// Shares storage, parsing and even the type name text with TypeSimObjectPtr; the registered id and
// name tell the two apart.
DECLARE_BASIC_TYPE(TypeSimObjectName, SafeObjectPtr, "SimObjectPtr");

void ConsoleTypeTypeSimObjectName::parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32)
{
   parseObjectReference(data, argc, argv, "(TypeSimObjectName) Cannot set multiple args to a single S32.");
}

const char* ConsoleTypeTypeSimObjectName::formatValue(const void* data, const EnumNameTable*, U32)
{
   SimObject* object = referencedObject(data);
   // An unnamed object reads as "" just like a null reference, so an empty text does not prove
   // that the field is unset.
   return object && object->getName() ? object->getName() : "";
}

#undef DECLARE_BASIC_TYPE

// In id order; each takes its id from the table in consoleTypes.h.
ConsoleTypeTypeString gTypeString;
ConsoleTypeTypeCaseString gTypeCaseString;
ConsoleTypeTypeFilename gTypeFilename;
ConsoleTypeTypeS8 gTypeS8;
ConsoleTypeTypeS32 gTypeS32;
ConsoleTypeTypeS32Vector gTypeS32Vector;
ConsoleTypeTypeF32 gTypeF32;
ConsoleTypeTypeF32Vector gTypeF32Vector;
ConsoleTypeTypeBool gTypeBool;
ConsoleTypeTypeBoolVector gTypeBoolVector;
// One object serves enum fields with different tables, since the table is an argument of each
// call; the flag type gets its mask the same way.
ConsoleTypeTypeEnum gTypeEnum;
ConsoleTypeTypeFlag gTypeFlag;
ConsoleTypeTypeColorF gTypeColorF;
ConsoleTypeTypeColorI gTypeColorI;
ConsoleTypeTypeSimObjectPtr gTypeSimObjectPtr;
ConsoleTypeTypeSimObjectName gTypeSimObjectName;
} // namespace
