// Fills the console's slots for the class registry, the console types and the
// object model, so the console core reaches objects without depending on them.
#include "console/consoleHooks.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/simManager.h"

namespace
{
U32 objectId(SimObject* object)
{
   return object->getId();
}

Namespace* objectNamespace(SimObject* object)
{
   return object->getNamespace();
}

const char* fieldValue(SimObject* object, StringEntry field)
{
   return object->lookupFieldValue(field, nullptr);
}

struct ObjectModelHooks
{
   ObjectModelHooks()
   {
      Con::hooks.buildTypeTable = &ConsoleBaseType::buildTable;
      Con::hooks.initializeClasses = &AbstractClassRep::initialize;
      Con::hooks.lookupObject = &Sim::lookupObject;
      Con::hooks.objectId = &objectId;
      Con::hooks.objectNamespace = &objectNamespace;
      Con::hooks.fieldValue = &fieldValue;
   }
} gObjectModelHooks;
} // namespace
