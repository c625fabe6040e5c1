// Fills the console's slots for the class registry, the console types and the
// object model, so the console core and the interpreter reach objects without
// depending on them.
#include "console/consoleHooks.h"
#include "console/objects/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectDeclarations.h"
#include "console/objects/simSet.h"
#include "console/objects/simTables.h"

namespace
{
// Slots are filled with the address of a free function, and a member function such as getId has no
// such address, so this and the similar wrappers below turn the call into one. They use object
// without a null test, so the caller must pass a live object.
U32 objectId(SimObject* object)
{
   return object->getId();
}

SimObject* objectById(U32 id)
{
   return Sim::findObjectById(id);
}

Namespace* objectNamespace(SimObject* object)
{
   return object->getNamespace();
}

const char* objectName(SimObject* object)
{
   return object->getName();
}

const char* objectClassName(SimObject* object)
{
   return object->getClassName();
}

// The interpreter passes "" for a field without an index.
const char* indexOrNone(const char* index)
{
   // Null and "" both become null, while "0" passes through, so element 0 asked for by index stays
   // distinct from no index.
   return index && index[0] ? index : nullptr;
}

const char* fieldValue(SimObject* object, StringEntry field)
{
   // The null index here is what the lookup below passes when its index is "".
   return object->lookupFieldValue(field, nullptr);
}

const char* lookupFieldValue(SimObject* object, StringEntry field, const char* index, TextNumbers* numbers)
{
   return object->lookupFieldValue(field, indexOrNone(index), numbers);
}

void assignFieldValue(SimObject* object, StringEntry field, const char* index, const char* value,
                      TextNumbers numbers)
{
   object->assignFieldValue(field, indexOrNone(index), value, numbers);
}

bool findInternalChild(SimObject* object, StringEntry internalName, bool searchDescendants, U32* id)
{
   // The cast also gives null for a null object, so that case ends in false as well, with *id left
   // untouched.
   SimGroup* group = dynamic_cast<SimGroup*>(object);
   if (!group)
      return false;
   SimObject* child = group->findByInternalName(internalName, searchDescendants);
   *id = child ? child->getId() : 0;
   // True means only that object is a group: a group without a matching child gives true with *id
   // 0, so callers must test both.
   return true;
}

U32 addObject(SimObject* object, bool root, U32 enclosingId, const DeclarationPlace& place)
{
   return Sim::addDeclaredObject(object, root, enclosingId, place);
}

struct ObjectModelHooks
{
   // Runs during static initialisation through gObjectModelHooks and only stores addresses. Class
   // records in other source files may not be constructed yet, so nothing may be called from here.
   ObjectModelHooks()
   {
      Con::hooks.buildTypeTable = &ConsoleBaseType::buildTable;
      Con::hooks.initializeClasses = &AbstractClassRep::initialize;
      Con::hooks.lookupObject = &Sim::lookupObject;
      Con::hooks.objectId = &objectId;
      Con::hooks.objectById = &objectById;
      // This slot takes the address of the counter itself, so a reader sees later changes without
      // a call.
      Con::hooks.objectIdGeneration = &Sim::gObjectIdGeneration;
      Con::hooks.objectNamespace = &objectNamespace;
      Con::hooks.fieldValue = &fieldValue;
      Con::hooks.objectName = &objectName;
      Con::hooks.objectClassName = &objectClassName;
      Con::hooks.lookupFieldValue = &lookupFieldValue;
      Con::hooks.assignFieldValue = &assignFieldValue;
      Con::hooks.findInternalChild = &findInternalChild;
      Con::hooks.createObject = &Sim::createDeclaredObject;
      Con::hooks.addObject = &addObject;
   }
} gObjectModelHooks;
} // namespace
