// Bit streams send class ids in the width the class registry gives each
// network class group and type; this hands them the registry's answer.
#include "console/objects/consoleObject.h"
#include "core/bitStream.h"

namespace
{
NetClassIdRange registryClassIdRange(U32 classGroup, U32 classType)
{
   // The group and type come from packet readers; a value beyond the tables
   // names no class.
   if (classGroup >= AbstractClassRep::ClassGroupCount || classType >= AbstractClassRep::ClassTypeCount)
      return NetClassIdRange{0, 0};
   return NetClassIdRange{AbstractClassRep::classIdBitSize(classGroup, classType),
                          AbstractClassRep::classCount(classGroup, classType)};
}

// Before the registry is initialised it answers with no classes, as the
// stream would without it.
const BitStream::ClassIdRangeLookup gReplacedLookup = BitStream::setClassIdRangeLookup(&registryClassIdRange);
} // namespace
