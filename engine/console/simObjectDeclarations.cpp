// Object declarations of scripts: the plain "new" of a named object with
// constructor arguments, registered in the enclosing group, "$instantGroup"
// or the root group.
#include "console/simObjectDeclarations.h"

#include "console/console.h"
#include "console/simManager.h"
#include "console/simSet.h"

namespace
{
// The group that takes an outermost declaration.
SimGroup* instantOrRootGroup()
{
   SimGroup* group;
   if (Sim::findGroupByName(Con::readVariable("$instantGroup"), group))
      return group;
   return Sim::rootGroup();
}
} // namespace

namespace Sim
{
SimObject* createDeclaredObject(S32 argc, const char** argv, StringEntry parentName, bool isDatablock,
                                bool isInternalName, bool isMessage, const char* fileLine)
{
   const char* className = argc > 1 ? argv[1] : "";
   const char* objectName = argc > 2 ? argv[2] : "";
   ConsoleObject* made = ConsoleObject::createByClassName(className);
   if (!made)
   {
      Con::printError("%s: Unable to instantiate non-conobject class %s.", fileLine, className);
      return nullptr;
   }
   // No datablock class exists yet, so a datablock declaration names none.
   if (isDatablock)
   {
      Con::printError("%s: Unable to instantiate non-datablock class %s.", fileLine, className);
      delete made;
      return nullptr;
   }
   SimObject* object = dynamic_cast<SimObject*>(made);
   if (!object)
   {
      Con::printError("%s: Unable to instantiate non-SimObject class %s.", fileLine, className);
      delete made;
      return nullptr;
   }
   if (!isMessage && parentName && parentName[0])
   {
      SimObject* parent = lookupObject(parentName);
      if (parent)
         object->copyFieldsFrom(parent);
      else
         Con::printError("%s: Unable to find parent object %s for %s.", fileLine, parentName, className);
   }
   if (objectName[0])
   {
      // No message class exists yet, so nothing can be declared with "newmsg".
      if (isMessage)
      {
         Con::printError("%s: Attempting to use newmsg on non-message type %s", fileLine, className);
         delete object;
         return nullptr;
      }
      if (isInternalName)
         object->setInternalName(objectName);
      else
         object->assignName(objectName);
   }
   if (!object->processArguments(argc > 3 ? argc - 3 : 0, argv + 3))
   {
      delete object;
      return nullptr;
   }
   object->setFlags(SimObject::StaticFieldAccess | SimObject::DynamicFieldAccess);
   return object;
}

SimId addDeclaredObject(SimObject* object, bool root, SimId enclosingId, const char* fileLine)
{
   if (!object->isRegistered() && !object->addToSimulation())
   {
      // An object that asked for its own deletion while it was added is
      // simply gone; any other failure is reported.
      if (!object->isDeleted())
         Con::printWarning("%s: Register object failed for object %s of class %s.", fileLine,
                           object->getName() ? object->getName() : "", object->getClassName());
      delete object;
      return 0;
   }
   const SimId id = object->getId();
   if (root && object->getGroup())
      return id;

   SimGroup* group = nullptr;
   SimSet* set = nullptr;
   if (!root)
   {
      SimObject* enclosing = findObjectById(enclosingId);
      group = dynamic_cast<SimGroup*>(enclosing);
      if (!group)
         set = dynamic_cast<SimSet*>(enclosing);
   }
   if (!group)
      group = set ? rootGroup() : instantOrRootGroup();

   // Joining a group may run script; the object is looked up again after it.
   if (group)
      group->addObject(object);
   if (set && findObjectById(id) == object)
      set->addObject(object);
   return id;
}
} // namespace Sim
