// Object declarations of scripts: making the object of a "new", "newmsg" or
// "datablock" declaration (or finding the datablock it declares again), then
// registering it once its fields are set and placing it in the enclosing
// group or set, "$instantGroup" or the root group.
#include "console/objects/simObjectDeclarations.h"

#include "console/console.h"
#include "console/objects/simDatablock.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

namespace
{
// The group that takes an outermost declaration.
SimGroup* instantOrRootGroup()
{
   static const StringEntry instantGroup = StringTable::intern("$instantGroup");
   SimGroup* group;
   if (Sim::findGroupByName(Con::readInternedGlobal(instantGroup), group))
      return group;
   return Sim::rootGroup();
}

// The datablock of that name, declared before.
SimObject* declaredDataBlock(const char* name)
{
   SimGroup* group = Sim::dataBlockGroup();
   return group && name[0] ? group->memberNames().find(name, stringLength(name)) : nullptr;
}

// The object as a T when its class is T or derives from it. Every declared
// object passes here: the class record answers more quickly than a dynamic
// cast, and each object's record is that of the class that made it.
template <class T>
T* asInstanceOf(ConsoleObject* object)
{
   const AbstractClassRep* record = object->classRecord();
   return record && record->isDerivedFrom(T::ownClassRep()) ? static_cast<T*>(object) : nullptr;
}

const char* nameOrEmpty(const SimObject* object)
{
   return object->getName() ? object->getName() : "";
}
} // namespace

namespace Sim
{
SimObject* createDeclaredObject(S32 argc, const char** argv, StringEntry parentName, bool isDatablock,
                                bool isInternalName, bool isMessage, const DeclarationPlace& place)
{
   const char* className = argc > 1 ? argv[1] : "";
   const char* objectName = argc > 2 ? argv[2] : "";
   if (isDatablock)
   {
      // Declared again: the same datablock takes the fields anew.
      if (SimObject* existing = declaredDataBlock(objectName))
      {
         if (compareStringNoCase(existing->getClassName(), className) == 0)
            return existing;
         Con::printError("Cannot re-declare data block %s with a different class.", objectName);
         return nullptr;
      }
   }
   ConsoleObject* made = ConsoleObject::createByClassName(className);
   if (!made)
   {
      Con::printError("%s: Unable to instantiate non-conobject class %s.", place.text(), className);
      return nullptr;
   }
   if (isDatablock)
   {
      SimDataBlock* dataBlock = dynamic_cast<SimDataBlock*>(made);
      if (!dataBlock)
      {
         Con::printError("%s: Unable to instantiate non-datablock class %s.", place.text(), className);
         delete made;
         return nullptr;
      }
      if (!dataBlock->assignId())
      {
         delete made;
         return nullptr;
      }
   }
   SimObject* object = asInstanceOf<SimObject>(made);
   if (!object)
   {
      Con::printError("%s: Unable to instantiate non-SimObject class %s.", place.text(), className);
      delete made;
      return nullptr;
   }
   if (!isMessage && parentName && parentName[0])
   {
      SimObject* parent = lookupObject(parentName);
      if (parent)
         object->copyFieldsFrom(parent);
      else
         Con::printError("%s: Unable to find parent object %s for %s.", place.text(), parentName, className);
   }
   if (objectName[0])
   {
      if (isMessage)
      {
         if (!object->isMessage())
         {
            Con::printError("%s: Attempting to use newmsg on non-message type %s", place.text(), className);
            delete object;
            return nullptr;
         }
         object->setClassField(objectName);
         object->setSuperClassField(parentName);
      }
      else if (isInternalName)
         object->setInternalName(objectName);
      else
         object->assignName(objectName);
   }
   if (!object->processArguments(argc > 3 ? argc - 3 : 0, argv + 3))
   {
      delete object;
      return nullptr;
   }
   if (!isDatablock)
      object->setFlags(SimObject::StaticFieldAccess | SimObject::DynamicFieldAccess);
   return object;
}

SimId addDeclaredObject(SimObject* object, bool root, SimId enclosingId, const DeclarationPlace& place)
{
   // From here on scripts run ("onAdd", "onEnterGroup", ...) and may delete
   // the object; once it is gone the declaration has failed, quietly.
   SafeObjectPtr held(object);
   if (!object->isRegistered())
   {
      if (!object->registerAsDeclared(place))
      {
         // A failed registration leaves the object to its creator (the safe
         // pointer is cleared already). One that asked for its own deletion
         // while it was added is simply gone; any other failure is reported.
         if (!object->isDeleted())
            Con::printWarning("%s: Register object failed for object %s of class %s.", place.text(),
                              nameOrEmpty(object), object->getClassName());
         delete object;
         return 0;
      }
      if (!held)
         return 0;
   }
   if (SimDataBlock* dataBlock = asInstanceOf<SimDataBlock>(object))
   {
      char errorText[SimDataBlock::ErrorTextSize] = "";
      if (!dataBlock->preload(true, errorText))
      {
         Con::printError("%s: preload failed for %s: %s.", place.text(), nameOrEmpty(dataBlock), errorText);
         dataBlock->deleteSelf();
         return 0;
      }
      if (!held)
         return 0;
   }
   const SimId id = object->getId();
   if (root && object->getGroup())
      return id;

   SimGroup* group = nullptr;
   SimSet* set = nullptr;
   if (object->isMessage())
      group = rootGroup();
   else if (!root)
   {
      SimObject* enclosing = findObjectById(enclosingId);
      group = dynamic_cast<SimGroup*>(enclosing);
      // A set only lists its members: the root group owns them. Any other
      // object may adopt the child (a component its component) and it is
      // owned as an outermost declaration would be.
      if (!group)
      {
         set = dynamic_cast<SimSet*>(enclosing);
         if (set)
            group = rootGroup();
         else if (enclosing)
         {
            enclosing->adoptDeclaredChild(object, place);
            if (!held)
               return 0;
         }
      }
   }
   if (!group)
      group = instantOrRootGroup();

   if (group)
      group->addObject(object);
   if (set && held)
      set->addObject(object);
   return held ? id : 0;
}
} // namespace Sim
