// Console types as the console core uses them: the type ids of the values it
// binds and the two conversions between native storage and script text.
#pragma once

#include "platform/types.h"

struct EnumNameTable;

// Type ids, fixed by the order in which the types are registered.
extern S32 TypeString;
extern S32 TypeS32;
extern S32 TypeF32;
extern S32 TypeBool;

namespace Con
{
// Parses argc texts into the element at dataAddress + elementIndex * size.
void setTypedValue(S32 typeId, void* dataAddress, U32 elementIndex, S32 argc, const char** argv,
                   const EnumNameTable* table, U32 flagMask);
// The element's text; formatted texts live in a result text of the string stack.
const char* getTypedValue(S32 typeId, const void* dataAddress, U32 elementIndex, const EnumNameTable* table,
                          U32 flagMask);
} // namespace Con
