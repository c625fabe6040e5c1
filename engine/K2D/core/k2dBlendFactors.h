// The blend factor names of 2-D objects: the OpenGL source and destination
// factors scripts name in blending fields and methods, matched without
// letter case.
#pragma once

#include "platform/types.h"

struct EnumNameTable;

// -1 for a name not in the table.
S32 k2dSrcBlendFactorFromName(const char* name);
S32 k2dDstBlendFactorFromName(const char* name);
// "" for a value not in the table.
const char* k2dSrcBlendFactorToName(S32 value);
const char* k2dDstBlendFactorToName(S32 value);
// The tables themselves, for fields that read and write the names.
const EnumNameTable& k2dSrcBlendFactorTable();
const EnumNameTable& k2dDstBlendFactorTable();
