// The console type registry: every type of the program listed at static
// construction, the table by id built at console start-up, and the typed
// conversions that go through it.
#include "console/consoleTypes.h"

#include "console/console.h"
#include "platform/platformAssert.h"

namespace
{
// Constant-initialised, so types may register from any static initialiser.
ConsoleBaseType* gTypeList = nullptr;
// Indexed directly by type id; a null slot means no registered type has that id. It holds plain
// pointers to the registered instances and owns none of them.
ConsoleBaseType* gTypeTable[ConsoleTypeCount] = {};
bool gTableBuilt = false;

// Shared by both entry points in Con, which pass their own name so that the message tells which
// conversion failed. The null goes back to the caller, which must test it before using the type.
ConsoleBaseType* typeOrError(S32 typeId, const char* operation)
{
   ConsoleBaseType* type = ConsoleBaseType::typeById(typeId);
   if (!type)
      Con::printError("Con::%s - unknown console type %d.", operation, typeId);
   return type;
}
} // namespace

// Links the new type in at the head of the list. mNext takes the old head in the initialiser list,
// before the body replaces it; the other way round the type would point at itself. A type
// constructed after the table was built stays unknown to typeById until buildTable runs again.
ConsoleBaseType::ConsoleBaseType(U32 elementSize, S32 typeId, const char* registeredName)
   : mNext(gTypeList), mTypeId(typeId), mElementSize(elementSize), mRegisteredName(registeredName)
{
   gTypeList = this;
}

void ConsoleBaseType::buildTable()
{
   // Clearing first lets the table be rebuilt: otherwise a second run would find each type's own
   // slot filled and report it as a duplicate.
   for (ConsoleBaseType*& slot : gTypeTable)
      slot = nullptr;
   for (ConsoleBaseType* type = gTypeList; type; type = type->mNext)
   {
      // The range test has to come before the id is used as an index in the two lines below.
      AssertFatal(type->mTypeId >= 0 && type->mTypeId < ConsoleTypeCount, "ConsoleBaseType - type id out of range");
      AssertFatal(!gTypeTable[type->mTypeId], "ConsoleBaseType - two console types share one id");
      gTypeTable[type->mTypeId] = type;
   }
   gTableBuilt = true;
}

ConsoleBaseType* ConsoleBaseType::typeById(S32 id)
{
   // A lookup made before console start-up builds the table on demand from the types registered by
   // then.
   if (!gTableBuilt)
      buildTable();
   // With 33 ids the valid range is 0 to 32, so -1 and 33 both give null without touching the
   // table.
   return id >= 0 && id < ConsoleTypeCount ? gTypeTable[id] : nullptr;
}

namespace Con
{
void setTypedValue(S32 typeId, void* dataAddress, U32 elementIndex, S32 argc, const char** argv,
                   const EnumNameTable* table, U32 flagMask)
{
   ConsoleBaseType* type = typeOrError(typeId, "setTypedValue");
   // An unknown id leaves the native value as it was. Element 3 of a type of size 4 lies 12 bytes
   // past dataAddress; the index is widened to size_t before the multiplication.
   if (type)
      type->parseValue(static_cast<U8*>(dataAddress) + size_t(elementIndex) * type->elementSize(), argc, argv, table,
                       flagMask);
}

const char* getTypedValue(S32 typeId, const void* dataAddress, U32 elementIndex, const EnumNameTable* table,
                          U32 flagMask)
{
   ConsoleBaseType* type = typeOrError(typeId, "getTypedValue");
   // An unknown id gives an empty text and not null, so the caller can read the result without a
   // test.
   if (!type)
      return "";
   return type->formatValue(static_cast<const U8*>(dataAddress) + size_t(elementIndex) * type->elementSize(), table,
                            flagMask);
}
} // namespace Con
