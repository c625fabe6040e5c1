// The source and destination blend factor tables.
#include "K2D/core/k2dBlendFactors.h"

#include "K2D/physics/k2dEnumNames.h"

namespace
{
// Translates blend factor names to OpenGL values and back through two tables. They are separate
// because the sides accept different names: DST_COLOR is 0x306 as a source but unknown as a
// destination, and SRC_COLOR the reverse.
const EnumNameTable::Entry srcEntries[] = {
   {0, "ZERO"},
   {1, "ONE"},
   {0x306, "DST_COLOR"},
   {0x307, "ONE_MINUS_DST_COLOR"},
   {0x302, "SRC_ALPHA"},
   {0x303, "ONE_MINUS_SRC_ALPHA"},
   {0x304, "DST_ALPHA"},
   {0x305, "ONE_MINUS_DST_ALPHA"},
   {0x308, "SRC_ALPHA_SATURATE"},
};
const EnumNameTable::Entry dstEntries[] = {
   {0, "ZERO"},
   {1, "ONE"},
   {0x300, "SRC_COLOR"},
   {0x301, "ONE_MINUS_SRC_COLOR"},
   {0x302, "SRC_ALPHA"},
   {0x303, "ONE_MINUS_SRC_ALPHA"},
   {0x304, "DST_ALPHA"},
   {0x305, "ONE_MINUS_DST_ALPHA"},
};
// The count comes from the array, so an added row is found without further changes.
const EnumNameTable srcTable = {S32(sizeof(srcEntries) / sizeof(srcEntries[0])), srcEntries};
const EnumNameTable dstTable = {S32(sizeof(dstEntries) / sizeof(dstEntries[0])), dstEntries};
} // namespace

S32 k2dSrcBlendFactorFromName(const char* name)
{
   // A miss can't be 0, because that is the value of ZERO.
   return k2dEnumValue(srcTable, name, -1);
}

S32 k2dDstBlendFactorFromName(const char* name)
{
   return k2dEnumValue(dstTable, name, -1);
}

const char* k2dSrcBlendFactorToName(S32 value)
{
   return k2dEnumName(srcTable, value);
}

const char* k2dDstBlendFactorToName(S32 value)
{
   return k2dEnumName(dstTable, value);
}

const EnumNameTable& k2dSrcBlendFactorTable()
{
   return srcTable;
}

const EnumNameTable& k2dDstBlendFactorTable()
{
   return dstTable;
}
