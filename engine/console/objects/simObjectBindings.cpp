// The script methods of class "SimObject".
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

namespace
{
// The value fields of the object's class (no group brackets, nothing deprecated).
const AbstractClassRep::FieldRecord* valueFieldAt(SimObject* object, S32 index)
{
   AbstractClassRep* record = object->classRecord();
   // No class record and a negative index both end here. Without the index test, a negative number
   // would just keep counting down and never reach 0, so the whole list would be walked for
   // nothing.
   if (!record || index < 0)
      return nullptr;
   for (const AbstractClassRep::FieldRecord& field : record->fields())
   {
      // The index drops only on value fields, because && skips the decrement for other records.
      // With a group bracket followed by fields a and b, index 1 passes the bracket untouched,
      // becomes 0 at a, and matches at b.
      if (field.isValueField() && index-- == 0)
         return &field;
   }
   return nullptr;
}

// Counts with the same test that valueFieldAt uses, so the indexes 0 to count - 1 are exactly
// those getField can answer. Change the two together. An object without a class record has 0
// fields.
S32 valueFieldCount(SimObject* object)
{
   AbstractClassRep* record = object->classRecord();
   S32 count = 0;
   if (record)
      for (const AbstractClassRep::FieldRecord& field : record->fields())
         count += field.isValueField() ? 1 : 0;
   return count;
}

// A field name as scripts give it; null when it was never interned (so no
// field can have it).
StringEntry existingName(const char* text)
{
   // Looks the text up without adding it, so queries with unknown names don't make the string
   // table grow.
   return StringTable::find(text, false);
}
} // namespace

SCRIPT_METHOD(SimObject, setName, void, 3, 3, "obj.setName(newName)")
{
   object->assignName(args.text(0));
}

SCRIPT_METHOD(SimObject, getName, const char*, 2, 2, "obj.getName()")
{
   // The name may be null, and scripts are given an empty string instead. The getters for the
   // internal name and the two namespaces do the same.
   return object->getName() ? object->getName() : "";
}

SCRIPT_METHOD(SimObject, getClassName, const char*, 2, 2, "obj.getClassName()")
{
   return object->getClassName();
}

SCRIPT_METHOD(SimObject, getFieldValue, const char*, 3, 3, "obj.getFieldValue(fieldName);")
{
   StringEntry name = existingName(args.text(0));
   // A name that isn't in the string table can't belong to a field, so the object is not asked at
   // all.
   return name ? object->lookupFieldValue(name, nullptr) : "";
}

SCRIPT_METHOD(SimObject, setFieldValue, bool, 4, 4, "obj.setFieldValue(fieldName,value);")
{
   // Unlike the getters, this interns the name: a field name used for the first time must get its
   // table entry before it can be assigned. The result is true whatever the assignment did.
   object->assignFieldValue(StringTable::intern(args.text(0), false), nullptr, args.text(1));
   return true;
}

SCRIPT_METHOD(SimObject, getFieldType, const char*, 3, 3, "obj.getFieldType(fieldName);")
{
   AbstractClassRep* record = object->classRecord();
   StringEntry name = existingName(args.text(0));
   // Asks the class record and not the object, so a name that exists only as a dynamic field
   // yields an empty type. The condition groups as (record && name), which keeps a null name out
   // of the lookup.
   const AbstractClassRep::FieldRecord* field = record && name ? record->findFieldEntry(name) : nullptr;
   ConsoleBaseType* type = field && field->isValueField() ? ConsoleBaseType::typeById(field->type) : nullptr;
   return type ? type->getTypeName() : "";
}

// The maximum of 0 leaves the number of arguments open, since they are passed on to the called
// method.
SCRIPT_METHOD(SimObject, call, const char*, 2, 0, "( %args ) - Dynamically call a method on an object.")
{
   if (!args.has(0))
      return "";
   // The method name takes the first place and the object slot follows.
   const S32 count = args.count();
   Vector<const char*> callArgv;
   // One place more than the arguments given, for the object slot. For obj.call("foo", 1, 2) the
   // count is 3 and the array becomes foo, foo, 1, 2, passed with a count of 4.
   callArgv.setCount(U32(count + 1));
   for (S32 i = 0; i < count; ++i)
      callArgv[U32(i + 1)] = args.text(i);
   // The loop put the method name in place 1, which is the object slot. Copying it to place 0 puts
   // it where the call expects it, and the real arguments already start at place 2.
   callArgv[0] = callArgv[1];
   return Con::execute(object, count + 1, callArgv.address(), false);
}

SCRIPT_METHOD(SimObject, setInternalName, void, 3, 3, "string InternalName")
{
   object->setInternalName(args.text(0));
}

SCRIPT_METHOD(SimObject, getInternalName, const char*, 2, 2, "getInternalName returns the objects internal name")
{
   return object->getInternalName() ? object->getInternalName() : "";
}

SCRIPT_METHOD(SimObject, dumpClassHierarchy, void, 2, 2, "obj.dumpClassHierarchy()")
{
   object->dumpClassHierarchy();
}

SCRIPT_METHOD(SimObject, isMemberOfClass, bool, 3, 3,
              "(className) Whether the object's class, or a class it derives from, has that name (letter case "
              "ignored).")
{
   // Starts at the object's own class and climbs through the parents, so the class itself counts
   // as a match. The walk ends at the class that has no parent.
   for (AbstractClassRep* record = object->classRecord(); record; record = record->parentClass())
   {
      if (compareStringNoCase(record->className(), args.text(0)) == 0)
         return true;
   }
   return false;
}

SCRIPT_METHOD(SimObject, getId, S32, 2, 2, "() The object's id.")
{
   return S32(object->getId());
}

SCRIPT_METHOD(SimObject, getGroup, S32, 2, 2, "() The id of the group that owns the object, or -1.")
{
   SimGroup* group = object->getGroup();
   return group ? S32(group->getId()) : -1;
}

SCRIPT_METHOD(SimObject, delete, void, 2, 2, "() Deletes the object.")
{
   object->deleteSelf();
}

SCRIPT_METHOD(SimObject, getDynamicFieldCount, S32, 2, 2, "obj.getDynamicFieldCount()")
{
   // The table pointer can be null, which counts as no dynamic fields.
   return object->dynamicFields() ? S32(object->dynamicFields()->count()) : 0;
}

SCRIPT_METHOD(SimObject, getDynamicField, const char*, 3, 3, "obj.getDynamicField(index)")
{
   S32 index = args.getInt(0);
   // A negative index is taken as 0, so -3 gives the first entry. getField differs here: it
   // answers a negative index with an empty string.
   if (index < 0)
      index = 0;
   const DynamicFieldTable::Entry* entry =
      object->dynamicFields() ? object->dynamicFields()->entryAt(U32(index)) : nullptr;
   // Reached without a dynamic field table as well as when the table has no entry at that index.
   if (!entry)
   {
      Con::printWarning("Invalid dynamic field index passed to SimObject::getDynamicField!");
      return "";
   }
   return entry->name;
}

SCRIPT_METHOD(SimObject, getFieldCount, S32, 2, 2, "() - Gets the number of persistent fields on the object.")
{
   return valueFieldCount(object);
}

SCRIPT_METHOD(SimObject, getField, const char*, 3, 3, "(int index) - Gets the name of the field at the given index.")
{
   const AbstractClassRep::FieldRecord* field = valueFieldAt(object, args.getInt(0));
   return field ? field->name : "";
}

SCRIPT_METHOD(SimObject, getType, S32, 2, 2, "() The object's type mask.")
{
   return S32(object->getTypeMask());
}

SCRIPT_METHOD(SimObject, isMethod, bool, 3, 3, "obj.isMethod(string method name)")
{
   return object->isMethod(args.text(0));
}

SCRIPT_METHOD(SimObject, isChildOfGroup, bool, 3, 3,
              "(groupId) Whether the object is that group, or that group owns it directly or further up.")
{
   // An unknown id and the id of an object that is no group both give null here, and so the answer
   // false.
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObjectById(SimId(args.getInt(0))));
   if (!group)
      return false;
   // Needs its own test because the walk below begins at the owner of the object, not at the
   // object itself.
   if (group == object)
      return true;
   // Climbs from owner to owner until one has no group. If A owns B and B owns the object, the
   // walk visits B, then A.
   for (SimGroup* walk = object->getGroup(); walk; walk = walk->getGroup())
   {
      if (walk == group)
         return true;
   }
   return false;
}

SCRIPT_METHOD(SimObject, getClassNamespace, const char*, 2, 2, "")
{
   return object->getClassField() ? object->getClassField() : "";
}

SCRIPT_METHOD(SimObject, getSuperClassNamespace, const char*, 2, 2, "")
{
   return object->getSuperClassField() ? object->getSuperClassField() : "";
}

SCRIPT_METHOD(SimObject, setClassNamespace, void, 2, 3, "")
{
   object->setClassField(args.text(0));
}

SCRIPT_METHOD(SimObject, setSuperClassNamespace, void, 2, 3, "")
{
   object->setSuperClassField(args.text(0));
}

SCRIPT_METHOD(SimObject, dump, void, 2, 2, "obj.dump() Lists the object's fields and methods on the console.")
{
   object->dump();
}

SCRIPT_METHOD(SimObject, save, bool, 3, 4, "obj.save(fileName, [selectedOnly])")
{
   const bool selectedOnly = args.getBool(1);
   const std::string path = scriptFileToWrite(args.text(0), "SimObject::save");
   // An empty path means no file may be written. The && then keeps save from being called, and the
   // script gets false.
   return !path.empty() && object->save(path.c_str(), selectedOnly);
}
