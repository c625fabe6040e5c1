// Looking names and values up in the enumeration tables of 2-D settings:
// names match without letter case.
#pragma once

#include "console/consoleTypes.h"
#include "platform/platformString.h"

// The value of the entry named text; unknown for a name not in the table.
inline S32 k2dEnumValue(const EnumNameTable& table, const char* text, S32 unknown)
{
   for (S32 i = 0; i < table.count; ++i)
      if (text && compareStringNoCase(text, table.entries[i].name) == 0)
         return table.entries[i].value;
   return unknown;
}

// The name of the first entry with the value; "" for a value not in the table.
inline const char* k2dEnumName(const EnumNameTable& table, S32 value)
{
   for (S32 i = 0; i < table.count; ++i)
      if (table.entries[i].value == value)
         return table.entries[i].name;
   return "";
}
