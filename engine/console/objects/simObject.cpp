// SimObject itself: construction and destruction, its persistent fields,
// field access by name (static through the console types, dynamic through its
// field table), namespace linking and the small virtual defaults.
#include "console/objects/simObject.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/objects/simEvents.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simManager.h"
#include "console/objects/simRegistry.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

// Turns field access by name into reads and writes of either a class's declared members or the
// object's own table of script fields. A declared field takes precedence over a script field of
// the same name, and its text passes through the console type and the field's getter or setter.
// Registration reaches this code through onAdd, which marks the object live and links its
// namespaces into one chain; onUnregister undoes both. The chain is rebuilt from the class field,
// the superclass field and the name, so taking it down depends on the same values that built it.
DEFINE_SCRIPT_CLASS(SimObject);

namespace
{
// Interned without letter case; null for a null or empty text.
StringEntry internOrNull(const char* text)
{
   return text && text[0] ? StringTable::intern(text, false) : nullptr;
}

bool isEmpty(StringEntry text)
{
   return !text || !text[0];
}
} // namespace

// Both access flags are on from the start, so a new object takes fields by name before it is
// registered. The two name-table links start as the not-listed mark, which is not null.
SimObject::SimObject(U8 linkMask)
   : mGroupTableLink(notListed()), mGlobalTableLink(notListed()), mFlags(StaticFieldAccess | DynamicFieldAccess),
     mLinkMask(linkMask)
{
}

SimObject::~SimObject()
{
   // Registered objects go through deleteSelf; one destroyed directly still
   // leaves nothing behind in the tables, its group, the event queue or
   // anyone's notes.
   if (isRegistered())
      SimRegistry::forget(this);
   // An object can still have a group here, and the group must drop its pointer before the memory
   // goes.
   if (mGroup)
      getGroup()->removeMember(this);
   Sim::cancelPendingEvents(this);
   unwatchAll();
   notifyWatchers();
   // Deleted after the watchers are told: onWatchedDeleted receives this object, whose fields must
   // still be readable then.
   delete mDynamicFields;
}

void SimObject::declareFields()
{
   Parent::declareFields();
   openFieldGroup("SimBase");
   registerField("canSaveDynamicFields", TypeBool, fieldOffset(&SimObject::mCanSaveDynamicFields));
   registerField("internalName", TypeString, fieldOffset(&SimObject::mInternalName));
   // The setters of this field and of the two below do the whole write themselves and answer
   // false, which keeps assignFieldValue and copyFieldsFrom from storing the raw text over the
   // member.
   registerGuardedField("parentGroup", TypeSimObjectPtr, fieldOffset(&SimObject::mGroup), &setParentGroupField,
                        &valueUnchanged, "Group hierarchy parent of the object.");
   closeFieldGroup("SimBase");
   openFieldGroup("Namespace Linking");
   registerGuardedField("superclass", TypeString, fieldOffset(&SimObject::mSuperClassField),
                        &setSuperClassFieldGuarded, &valueUnchanged, "Script SuperClass of object.");
   registerGuardedField("class", TypeString, fieldOffset(&SimObject::mClassField), &setClassFieldGuarded,
                        &valueUnchanged, "Script Class of object.");
   closeFieldGroup("Namespace Linking");
}

// The group is never stored from text: a group found by that name takes the object.
bool SimObject::setParentGroupField(ConsoleObject* object, const char* data)
{
   SimGroup* group;
   // A text that finds no group, "" included, leaves the object in the group it has.
   if (Sim::findGroupByName(data, group))
      group->addObject(static_cast<SimObject*>(object));
   return false;
}

bool SimObject::setSuperClassFieldGuarded(ConsoleObject* object, const char* data)
{
   static_cast<SimObject*>(object)->setSuperClassField(data);
   return false;
}

bool SimObject::setClassFieldGuarded(ConsoleObject* object, const char* data)
{
   static_cast<SimObject*>(object)->setClassField(data);
   return false;
}

// ---------------------------------------------------------------------------
// Identity

const char* SimObject::idText() const
{
   static char text[64];
   // The signed cast makes the root group's id, all bits set, print as "-1".
   formatIntText(S32(mId), text);
   return text;
}

SimGroup* SimObject::getGroup() const
{
   return static_cast<SimGroup*>(mGroup);
}

const char* SimObject::getClassName() const
{
   AbstractClassRep* record = classRecord();
   return record ? record->className() : "";
}

bool SimObject::isInstanceOf(const AbstractClassRep* record) const
{
   AbstractClassRep* own = classRecord();
   return own && own->isDerivedFrom(record);
}

// ---------------------------------------------------------------------------
// Virtual defaults

bool SimObject::isMethod(const char* name)
{
   if (!name || !name[0] || !mNamespace)
      return false;
   // Only searched, not interned: a name missing from the string table cannot be a method, and
   // asking about it must not make the table grow.
   StringEntry entry = StringTable::find(name, false);
   return entry && mNamespace->findEntry(entry);
}

void SimObject::dumpClassHierarchy()
{
   for (AbstractClassRep* record = classRecord(); record; record = record->parentClass())
      Con::printWarning("%s ->", record->className());
}

bool SimObject::processArguments(S32 argc, const char**)
{
   return argc == 0;
}

bool SimObject::onAdd()
{
   // An override that does not call this one leaves the object without the Added flag and without
   // its namespace chain.
   mFlags |= Added;
   attachNamespaces();
   return true;
}

void SimObject::onUnregister()
{
   mFlags &= ~Added;
   detachNamespaces();
}

bool SimObject::shouldWriteField(StringEntry fieldName, const char* value)
{
   if (!value || !value[0])
      return false;
   // Compared without letter case, so "ParentGroup" is left out as well.
   return compareStringNoCase(fieldName, "parentGroup") != 0;
}

void SimObject::buildFilterList()
{
   Con::callScriptMethod(this, 1, "buildFilterList");
}

void SimObject::copyStateTo(SimObject* other)
{
   // Interned texts belong to the string table, so copying the pointers is enough.
   other->mClassField = mClassField;
   other->mSuperClassField = mSuperClassField;
}

// ---------------------------------------------------------------------------
// Namespaces

namespace
{
// The namespace of an interned name (no package); names are interned already,
// so linking never goes back to the string table.
Namespace* namespaceOf(StringEntry name)
{
   return Namespace::find(name, nullptr);
}

// Undoes the link from child to parent and tells whether it did, which is how detachNamespaces
// knows if it may move up one level.
bool unchain(Namespace* parent, StringEntry child)
{
   return namespaceOf(child)->unlinkClass(parent);
}
} // namespace

// Builds the chain from the class upwards to the most specific level, each level taking the last
// one linked as its parent. With both mask bits set, superclass "Openable", class "Door" and name
// "FrontDoor" give FrontDoor, Door, Openable, then the class's own namespace, and mNamespace ends
// as FrontDoor. A level that is empty or masked out is skipped.
void SimObject::attachNamespaces()
{
   if (mNamespace)
      detachNamespaces();
   AbstractClassRep* record = classRecord();
   if (!record || !record->classNamespace())
      return;
   Namespace* parent = record->classNamespace();

   // A class field that cannot be linked is cleared.
   const auto linkField = [&parent](StringEntry& field) {
      Namespace* space = namespaceOf(field);
      // On failure parent stays as it was, so the next level links to the last one that succeeded.
      if (Con::chainNamespaces(parent, space))
         parent = space;
      else
         field = nullptr;
   };
   if ((mLinkMask & LinkSuperClassField) && !isEmpty(mSuperClassField))
      linkField(mSuperClassField);
   if ((mLinkMask & LinkClassField) && !isEmpty(mClassField))
      linkField(mClassField);
   if (!isEmpty(mName))
   {
      Namespace* named = namespaceOf(mName);
      // Unlike the two fields, a name that cannot be linked is kept; the object then uses the
      // namespace below it in the chain.
      if (Con::chainNamespaces(parent, named))
         parent = named;
   }
   mNamespace = parent;
}

// Takes the chain down from the most specific level, the reverse of attachNamespaces. For
// FrontDoor, Door, Openable it unlinks FrontDoor from Door, Door from Openable, and last Openable
// from the class's namespace.
void SimObject::detachNamespaces()
{
   if (!mNamespace)
      return;
   AbstractClassRep* record = classRecord();
   Namespace* classSpace = record ? record->classNamespace() : nullptr;
   const bool linksSuperClass = (mLinkMask & LinkSuperClassField) && !isEmpty(mSuperClassField);
   // Cleared before the unlinking, so that the early returns below also leave the object without a
   // namespace.
   mNamespace = nullptr;
   if (!classSpace)
      return;

   // child is the level whose parent link is undone next: the name, or the class field for an
   // object without a name.
   StringEntry child = mName;
   if (isEmpty(child))
   {
      child = mClassField;
      if (isEmpty(child))
      {
         // With neither name nor class field, the superclass is the only level that can hang on
         // the class's namespace.
         if (linksSuperClass)
            unchain(classSpace, mSuperClassField);
         return;
      }
   }
   else if ((mLinkMask & LinkClassField) && !isEmpty(mClassField))
   {
      // child moves up only when the link was really undone; otherwise the same child is tried
      // against the next level.
      if (unchain(namespaceOf(mClassField), child))
         child = mClassField;
   }
   if (linksSuperClass && unchain(namespaceOf(mSuperClassField), child))
      child = mSuperClassField;
   unchain(classSpace, child);
}

const char* SimObject::tabComplete(const char* previousText, U32 baseLength, bool forward)
{
   return mNamespace ? mNamespace->completeName(previousText, baseLength, forward) : nullptr;
}

// ---------------------------------------------------------------------------
// Fields by name

bool SimObject::staticFieldIndex(const AbstractClassRep::FieldRecord& field, const char* indexText, bool forRead,
                                 U32& index) const
{
   // Without index text a write means element 0 but a read gets -1. For a field of four elements
   // the write reaches the first one and the read misses; only a field of one element turns the -1
   // back into 0.
   S32 wanted = indexText ? parseInt(indexText) : (forRead ? -1 : 0);
   // Without an index, or with -1, a read of a one-element field means that element.
   if (forRead && wanted == -1 && field.elementCount == 1)
      wanted = 0;
   if (wanted < 0 || wanted >= field.elementCount)
      return false;
   index = U32(wanted);
   return true;
}

// The index text is appended to the name, so "wheel" with index "2" has the key "wheel2" and
// shares its value with a field written under that name. Without an index the name is returned as
// it came, so it must be interned already.
StringEntry SimObject::dynamicFieldKey(StringEntry fieldName, const char* indexText, bool forWrite)
{
   if (!indexText)
      return fieldName;
   const size_t nameLength = stringLength(fieldName);
   const size_t indexLength = stringLength(indexText);
   Vector<char> key;
   key.setCount(U32(nameLength + indexLength + 1));
   copyMemory(key.address(), fieldName, nameLength);
   // The extra byte copies the terminator, for which the buffer was sized.
   copyMemory(key.address() + nameLength, indexText, indexLength + 1);
   // A key never interned names no field, so a read need not add it.
   return forWrite ? StringTable::intern(key.address(), false) : StringTable::find(key.address(), false);
}

void SimObject::storeStaticField(const AbstractClassRep::FieldRecord& field, U32 index, const char* value)
{
   // The value is passed as a list of one text, hence the count 1 and the address of the pointer.
   Con::setTypedValue(field.type, reinterpret_cast<U8*>(this) + field.offset, index, 1, &value, field.table,
                      field.flagMask);
}

const char* SimObject::lookupFieldValue(StringEntry fieldName, const char* indexText, TextNumbers* numbers)
{
   // Reset first, because only the dynamic path below fills it: a static field or a miss must not
   // leave the caller with numbers from an earlier read.
   if (numbers)
      *numbers = TextNumbers::unknown();
   if (!fieldName)
      return "";
   AbstractClassRep* record = classRecord();
   const AbstractClassRep::FieldRecord* field =
      (mFlags & StaticFieldAccess) && record ? record->findFieldEntry(fieldName) : nullptr;
   if (field)
   {
      U32 index;
      // A declared field hides a dynamic one even when the index is out of range: the read then
      // gives "" and does not go on to the dynamic table.
      if (!field->isValueField() || !staticFieldIndex(*field, indexText, true, index))
         return "";
      const char* text = Con::getTypedValue(field->type, reinterpret_cast<U8*>(this) + field->offset, index,
                                            field->table, field->flagMask);
      // The getter has the last word: it is given the formatted text, and what it returns is the
      // result.
      return field->getter(this, text);
   }
   if ((mFlags & DynamicFieldAccess) && mDynamicFields)
   {
      StringEntry key = dynamicFieldKey(fieldName, indexText, false);
      // A null key means the text was never interned, so no field can have it and the table is not
      // asked.
      const char* value = key ? mDynamicFields->findValue(key, numbers) : nullptr;
      if (value)
         return value;
   }
   return "";
}

DynamicFieldTable::Entry* SimObject::plainDynamicField(StringEntry fieldName)
{
   if (!fieldName || !(mFlags & DynamicFieldAccess) || !mDynamicFields)
      return nullptr;
   AbstractClassRep* record = classRecord();
   // The same precedence as in lookupFieldValue. With static access switched off, a dynamic field
   // is reached even if the class declares that name.
   if ((mFlags & StaticFieldAccess) && record && record->findFieldEntry(fieldName))
      return nullptr;
   return mDynamicFields->find(fieldName);
}

void SimObject::assignFieldValue(StringEntry fieldName, const char* indexText, const char* value, TextNumbers numbers)
{
   if (!fieldName)
      return;
   // Null counts as "", which removes a dynamic field.
   if (!value)
      value = "";
   AbstractClassRep* record = classRecord();
   const AbstractClassRep::FieldRecord* field =
      (mFlags & StaticFieldAccess) && record ? record->findFieldEntry(fieldName) : nullptr;
   if (field)
   {
      if (!field->isValueField())
         return;
      U32 index;
      if (staticFieldIndex(*field, indexText, false, index))
      {
         ConsoleBaseType* type = ConsoleBaseType::typeById(field->type);
         // The prepared text may lie in this buffer, so it has to live until the setter has
         // returned.
         Vector<char> scratch;
         const char* prepared = type ? type->preprocessValue(value, scratch) : value;
         // The setter sees the preprocessed text, while the store is given the caller's own.
         if (field->setter(this, prepared))
            storeStaticField(*field, index, value);
      }
      // Not tied to the setter's answer: a guarded setter says false although it has done the
      // write, and the object must hear of that too.
      onFieldModified(fieldName, value);
      return;
   }
   if (mFlags & DynamicFieldAccess)
   {
      if (!mDynamicFields)
      {
         // Clearing a field of an object that has none must not create a table.
         if (!value[0])
            return;
         mDynamicFields = new DynamicFieldTable;
      }
      mDynamicFields->assignValue(dynamicFieldKey(fieldName, indexText, true), value, numbers);
   }
}

S32 SimObject::fieldTypeId(StringEntry fieldName) const
{
   AbstractClassRep* record = classRecord();
   // The access flags are not consulted, so the type is told even while static fields cannot be
   // reached by name.
   const AbstractClassRep::FieldRecord* field = record ? record->findFieldEntry(fieldName) : nullptr;
   return field && field->isValueField() ? field->type : 0;
}

void SimObject::copyFieldsFrom(SimObject* source)
{
   if (!source || source == this)
      return;
   AbstractClassRep* record = classRecord();
   // Static fields are copied only between objects of exactly the same class; from a derived or
   // unrelated class only the dynamic fields come over.
   if (record && source->classRecord() == record)
   {
      for (const AbstractClassRep::FieldRecord& field : record->fields())
      {
         if (!field.isValueField())
            continue;
         ConsoleBaseType* type = ConsoleBaseType::typeById(field.type);
         for (S32 index = 0; index < field.elementCount; ++index)
         {
            // Each element travels as text through the source's getter and this object's setter,
            // so guarded fields keep their rules: parentGroup goes to setParentGroupField, and
            // this object joins the group which that text finds. Access flags are not checked here
            // and onFieldModified is not raised.
            const char* text = field.getter(
               source, Con::getTypedValue(field.type, reinterpret_cast<U8*>(source) + field.offset, U32(index),
                                          field.table, field.flagMask));
            Vector<char> scratch;
            const char* prepared = type ? type->preprocessValue(text, scratch) : text;
            if (field.setter(this, prepared))
               storeStaticField(field, U32(index), text);
         }
      }
   }
   copyDynamicFieldsFrom(source);
}

void SimObject::copyDynamicFieldsFrom(SimObject* source)
{
   if (!source || source == this || !source->mDynamicFields)
      return;
   if (!mDynamicFields)
      mDynamicFields = new DynamicFieldTable;
   // Fields that only this object has stay as they are, since the copy adds and replaces but does
   // not remove.
   mDynamicFields->copyFrom(*source->mDynamicFields);
}

void SimObject::setInternalName(const char* name)
{
   if (name)
      mInternalName = StringTable::intern(name, false);
}

void SimObject::setClassField(const char* name)
{
   // Null stands for an empty text, and the interned pointer is what namespaceOf later searches
   // by.
   mClassField = internOrNull(name);
}

void SimObject::setSuperClassField(const char* name)
{
   mSuperClassField = internOrNull(name);
}

bool SimObject::readLockedFlag() const
{
   // A missing table and a missing field both read as not locked.
   const char* value = mDynamicFields ? mDynamicFields->findValue(StringTable::intern("locked", false)) : nullptr;
   return value && parseBool(value);
}

void SimObject::writeLockedFlag(bool locked)
{
   if (!mDynamicFields)
      mDynamicFields = new DynamicFieldTable;
   // Unlocking stores the text "false" and does not remove the field, so it still shows among the
   // object's dynamic fields.
   mDynamicFields->assignValue(StringTable::intern("locked", false), locked ? "true" : "false");
}

bool SimObject::readHiddenFlag() const
{
   // Without the field the object counts as not hidden.
   const char* value = mDynamicFields ? mDynamicFields->findValue(StringTable::intern("hidden", false)) : nullptr;
   return value && parseBool(value);
}
