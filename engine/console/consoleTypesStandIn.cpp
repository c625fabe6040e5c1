// The console types the engine binds so far (bool, S32, F32, interned text),
// standing in for the type registry until the class registry provides it.
#include "console/consoleTypes.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

// Two mirrored functions turn script text into native values and back by comparing the type id
// with the four ids here. The data address is cast to the native type, so the element index counts
// whole elements and not bytes. The enumeration table and flag mask are accepted for the shared
// signature but unused.
S32 TypeString = 7;
S32 TypeS32 = 11;
S32 TypeF32 = 13;
S32 TypeBool = 15;

namespace Con
{
void setTypedValue(S32 typeId, void* dataAddress, U32 elementIndex, S32 argc, const char** argv,
                   const EnumNameTable*, U32)
{
   if (typeId == TypeBool)
   {
      // Each type takes exactly one argument; with another count a message is printed and the
      // element keeps its old value.
      if (argc == 1)
         static_cast<bool*>(dataAddress)[elementIndex] = parseBool(argv[0]);
      else
         printNormal("(TypeBool) Cannot set multiple args to a single bool.");
   }
   else if (typeId == TypeS32)
   {
      if (argc == 1)
         static_cast<S32*>(dataAddress)[elementIndex] = parseInt(argv[0]);
      else
         printNormal("(TypeS32) Cannot set multiple args to a single S32.");
   }
   else if (typeId == TypeF32)
   {
      if (argc == 1)
         static_cast<F32*>(dataAddress)[elementIndex] = parseFloat(argv[0]);
      else
         printNormal("(TypeF32) Cannot set multiple args to a single F32.");
   }
   else if (typeId == TypeString)
   {
      // The element receives the string table's pointer and not argv[0], so it does not depend on
      // the argument's storage.
      if (argc == 1)
         static_cast<StringEntry*>(dataAddress)[elementIndex] = StringTable::intern(argv[0], false);
      else
         printNormal("(TypeString) Cannot set multiple args to a single string.");
   }
}

const char* getTypedValue(S32 typeId, const void* dataAddress, U32 elementIndex, const EnumNameTable*, U32)
{
   if (typeId == TypeBool)
      return static_cast<const bool*>(dataAddress)[elementIndex] ? "1" : "0";
   if (typeId == TypeS32)
   {
      // 32 bytes are ample: the longest S32, -2147483648, needs 11 characters and a terminator.
      char* text = reserveResultText(32);
      formatString(text, 32, "%d", static_cast<const S32*>(dataAddress)[elementIndex]);
      return text;
   }
   if (typeId == TypeF32)
   {
      char* text = reserveResultText(32);
      // %g keeps six significant digits, so 1234567 reads back as 1.23457e+06 and a round trip
      // through text can lose precision.
      formatString(text, 32, "%g", F64(static_cast<const F32*>(dataAddress)[elementIndex]));
      return text;
   }
   if (typeId == TypeString)
   {
      StringEntry text = static_cast<const StringEntry*>(dataAddress)[elementIndex];
      // A string element that was never set may be null; script sees it as an empty text.
      return text ? text : "";
   }
   // An id outside the four reads as an empty text with no message, just as setTypedValue ignores
   // it.
   return "";
}
} // namespace Con
