// The class registry: the list of class records, their initialisation (namespaces,
// field lists, class ids), creation by name or id, field declarations and
// assignment by name (the script function that lists classes is in consoleObjectBindings.cpp).
#include "console/objects/consoleObject.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "core/bitHelpers.h"
#include "core/crc.h"
#include "platform/platformString.h"

#include <string_view>
#include <unordered_map>

namespace
{
// Constant-initialised: records register from static initialisers.
AbstractClassRep* gClassList = nullptr;
bool gInitialized = false;
// Rises with every record put on the list, so that the name index knows when
// it has to be built again.
U32 gClassListChanges = 0;

// Records by exact name, the first on the list answering for a name: object
// declarations look their class up on every run.
struct ClassNameIndex
{
   // The keys are views into the records' own mClassName text, not copies, so a name has to stay
   // in memory for as long as the index refers to it.
   std::unordered_map<std::string_view, AbstractClassRep*> records;
   // Starts equal to gClassListChanges, so a lookup made while no record is registered searches
   // the empty map without building anything.
   U32 builtAt = 0;
   // The record found last: a loop of declarations asks for one class again
   // and again, and comparing its name costs less than hashing it.
   AbstractClassRep* lastFound = nullptr;
};

ClassNameIndex& classNameIndex()
{
   // A local static is constructed on first use, so lookups work even from static initialisers in
   // other source files.
   static ClassNameIndex index;
   return index;
}

ClassIdTables& programClassIds()
{
   static ClassIdTables tables;
   return tables;
}

// The one field list that declarations append to while a class is set up.
Vector<AbstractClassRep::FieldRecord>& fieldsUnderConstruction()
{
   // One list serves every class in turn, so setting up one class must not start setting up
   // another.
   static Vector<AbstractClassRep::FieldRecord> fields;
   return fields;
}

// sortArray hands over the addresses of two elements; the elements are themselves record pointers,
// hence the double indirection.
S32 compareByName(const void* a, const void* b)
{
   const AbstractClassRep* left = *static_cast<AbstractClassRep* const*>(a);
   const AbstractClassRep* right = *static_cast<AbstractClassRep* const*>(b);
   return compareString(left->className(), right->className());
}

S32 compareByTypeThenName(const void* a, const void* b)
{
   const AbstractClassRep* left = *static_cast<AbstractClassRep* const*>(a);
   const AbstractClassRep* right = *static_cast<AbstractClassRep* const*>(b);
   if (left->classType() != right->classType())
      return left->classType() < right->classType() ? -1 : 1;
   return compareString(left->className(), right->className());
}

// Interns the texts so that later comparisons of names, groups and documentation can be made on
// pointers. Missing documentation stays null.
AbstractClassRep::FieldRecord makeRecord(const char* name, S32 type, U32 offset, S32 elementCount,
                                         const EnumNameTable* table, const char* documentation, FieldSetter setter,
                                         FieldGetter getter)
{
   AbstractClassRep::FieldRecord record;
   record.name = StringTable::intern(name, false);
   record.group = nullptr;
   record.documentation = documentation ? StringTable::intern(documentation, false) : nullptr;
   record.groupExpanded = false;
   record.type = type;
   record.offset = offset;
   record.elementCount = elementCount;
   record.table = table;
   record.flagMask = 0;
   record.setter = setter;
   record.getter = getter;
   return record;
}

// The name of a group bracket: the group name with blanks turned to '_', then
// the suffix.
StringEntry groupRecordName(const char* groupName, const char* suffix)
{
   const size_t nameLength = stringLength(groupName);
   const size_t suffixLength = stringLength(suffix);
   Vector<char> text;
   text.setCount(U32(nameLength + suffixLength + 1));
   // With the suffix "_begingroup", the group name "Key Frames" becomes "Key_Frames_begingroup".
   for (size_t i = 0; i < nameLength; ++i)
      text[U32(i)] = groupName[i] == ' ' ? '_' : groupName[i];
   // The extra byte copies the suffix's terminating zero along with it.
   copyMemory(text.address() + nameLength, suffix, suffixLength + 1);
   return StringTable::intern(text.address(), false);
}

// Group brackets are ordinary entries in the field list that carry a marker type, offset 0 and no
// elements. The bracket name is derived, while the group keeps the spelling it was given, blanks
// included.
void appendGroupRecord(const char* groupName, const char* suffix, S32 type, const char* documentation)
{
   AbstractClassRep::FieldRecord record =
      makeRecord("", type, 0, 0, nullptr, documentation, &ConsoleObject::acceptAnyValue, &ConsoleObject::valueUnchanged);
   record.name = groupRecordName(groupName, suffix);
   record.group = StringTable::intern(groupName, false);
   fieldsUnderConstruction().pushBack(record);
}
} // namespace

// ---------------------------------------------------------------------------
// Records

AbstractClassRep::AbstractClassRep(const char* className, U32 groupMask, S32 classType, S32 extra,
                                   AbstractClassRep* parent)
   : mClassGroupMask(groupMask), mClassType(classType), mExtra(extra), mClassId{-1, -1, -1, -1},
     mClassName(className), mNext(nullptr), mParent(parent), mNamespace(nullptr)
{
}

// Puts the record at the front. This overwrites mNext, so the record must not already be on the
// list, unless the list is being rebuilt from empty as in initialize.
void AbstractClassRep::addToClassList(AbstractClassRep* record)
{
   record->mNext = gClassList;
   gClassList = record;
   ++gClassListChanges;
}

AbstractClassRep* AbstractClassRep::firstClass()
{
   return gClassList;
}

// Rebuilds the index on the first lookup after the list has changed, not on each registration. An
// unknown or null name gives null, and a miss leaves lastFound as it was.
AbstractClassRep* AbstractClassRep::findClassRep(const char* name)
{
   if (!name)
      return nullptr;
   ClassNameIndex& index = classNameIndex();
   if (index.builtAt != gClassListChanges)
   {
      index.records.clear();
      // emplace keeps an entry that is already there, which is what makes the first record on the
      // list win for a duplicated name.
      for (AbstractClassRep* walk = gClassList; walk; walk = walk->mNext)
         index.records.emplace(walk->mClassName, walk);
      index.builtAt = gClassListChanges;
      index.lastFound = nullptr;
   }
   if (index.lastFound && compareString(index.lastFound->mClassName, name) == 0)
      return index.lastFound;
   const auto found = index.records.find(name);
   if (found == index.records.end())
      return nullptr;
   index.lastFound = found->second;
   return found->second;
}

// Runs in passes over all records: sort, namespaces, fields, ids. A record registered afterwards
// can be found by name, but this run has given it no namespace, fields or class ids.
void AbstractClassRep::initialize()
{
   // Records in name order, whatever order the static initialisers ran in;
   // the class list keeps that order from now on.
   Vector<AbstractClassRep*> records;
   // The pointers are collected first because relinking overwrites the mNext values this walk
   // follows.
   for (AbstractClassRep* walk = gClassList; walk; walk = walk->mNext)
      records.pushBack(walk);
   sortArray(records.address(), records.count(), sizeof(AbstractClassRep*), &compareByName);
   gClassList = nullptr;
   // Adding puts a record in front, so the walk goes backwards: adding C, B, A leaves A, B, C. The
   // test comes before the decrement, which ends the unsigned loop correctly at zero and skips an
   // empty list.
   for (U32 i = records.count(); i-- > 0;)
      addToClassList(records[i]);

   // A pass of its own, so that all namespaces are in place before the first setupClass;
   // linkToParentNamespace does nothing while either side is missing.
   for (AbstractClassRep* record : records)
   {
      record->mNamespace = Con::findNamespace(record->mClassName);
      record->mNamespace->mClassRep = record;
   }

   // Classes are set up in name order, which also fixes the spelling of
   // every name their fields intern first. A class set up after its parent
   // shares the parent's records; one set up before it holds copies.
   Vector<FieldRecord>& declared = fieldsUnderConstruction();
   for (AbstractClassRep* record : records)
   {
      declared.clear();
      record->setupClass();
      // A list that is already filled is left alone, since descendants may hold pointers into its
      // records. A class that declares nothing keeps an empty list.
      if (declared.count() && !record->mFields.count())
      {
         record->mFields.assign(declared.address(), declared.count(),
                                record->mParent ? &record->mParent->mFields : nullptr);
         // Forgets the last lookup, which may have remembered that a name was missing from the
         // old, empty list.
         record->mRecentName = nullptr;
         ++sFieldListGeneration;
      }
      declared.clear();
   }

   // Ids come last and depend on the types, group masks and names of the records, not on their
   // fields.
   programClassIds().build(records.address(), records.count());
   // Set at the very end, so during the first run setupClass still sees isInitialized answer
   // false.
   gInitialized = true;
}

namespace
{
// Whether two records describe the same field in every part.
bool sameRecord(const AbstractClassRep::FieldRecord& left, const AbstractClassRep::FieldRecord& right)
{
   static_assert(sizeof(AbstractClassRep::FieldRecord) == 72, "a new part of a field record is compared here too");
   // Names, groups and documentation are compared as pointers, which is enough because they were
   // interned when the record was made.
   return left.name == right.name && left.group == right.group && left.documentation == right.documentation &&
          left.groupExpanded == right.groupExpanded && left.type == right.type && left.offset == right.offset &&
          left.elementCount == right.elementCount && left.table == right.table && left.flagMask == right.flagMask &&
          left.setter == right.setter && left.getter == right.getter;
}
} // namespace

// Builds the list as pointers, taking the leading records that match the parent's from the parent
// and copying the rest. If the parent has 5 records and the class declares 8 that begin with the
// same 5, then shared is 5 and own holds 3. The shared records must stay alive and in place for as
// long as this list is used.
void AbstractClassRep::FieldList::assign(const FieldRecord* declared, U32 count, const FieldList* parent)
{
   U32 shared = 0;
   if (parent)
   {
      // Stops at the first difference, so a class that declares something ahead of its parent's
      // fields shares nothing, even if later records match.
      while (shared < count && shared < parent->mCount && sameRecord(declared[shared], *parent->mRecords[shared]))
         ++shared;
   }
   const FieldRecord** records = new const FieldRecord*[count];
   FieldRecord* own = count > shared ? new FieldRecord[count - shared] : nullptr;
   for (U32 i = 0; i < shared; ++i)
      records[i] = parent->mRecords[i];
   for (U32 i = shared; i < count; ++i)
   {
      own[i - shared] = declared[i];
      records[i] = &own[i - shared];
   }
   // The old arrays are released after the new ones are complete, so input that lies in them can
   // still be read while copying.
   delete[] mRecords;
   delete[] mOwnRecords;
   mRecords = records;
   mOwnRecords = own;
   mCount = count;
}

// Frees the pointer array and the copies made for this list; records taken from the parent are
// left to their owner.
AbstractClassRep::FieldList::~FieldList()
{
   delete[] mRecords;
   delete[] mOwnRecords;
}

bool AbstractClassRep::isInitialized()
{
   return gInitialized;
}

void AbstractClassRep::linkToParentNamespace()
{
   if (mParent && mParent->mNamespace && mNamespace)
      Con::chainNamespaces(mParent->mNamespace, mNamespace);
}

// Compares pointers, so the name must be interned the way makeRecord does it. The first of several
// equal names wins. Although const, the method stores its last result.
const AbstractClassRep::FieldRecord* AbstractClassRep::findFieldEntry(StringEntry name) const
{
   // A null name is excluded because a null mRecentName means that nothing is remembered.
   if (name == mRecentName && name)
      return mRecentField;
   const FieldRecord* found = nullptr;
   for (const FieldRecord& field : mFields)
   {
      if (field.name == name)
      {
         found = &field;
         break;
      }
   }
   // A miss is stored too, so asking repeatedly for an unknown field does not scan the list each
   // time.
   mRecentName = name;
   mRecentField = found;
   return found;
}

// A class counts as derived from itself. A null ancestor gives false, as the walk ends before
// comparing null.
bool AbstractClassRep::isDerivedFrom(const AbstractClassRep* ancestor) const
{
   for (const AbstractClassRep* walk = this; walk; walk = walk->mParent)
   {
      if (walk == ancestor)
         return true;
   }
   return false;
}

U32 AbstractClassRep::classCount(U32 group, U32 type)
{
   return programClassIds().count(group, type);
}

U32 AbstractClassRep::classIdBitSize(U32 group, U32 type)
{
   return programClassIds().bitSize(group, type);
}

AbstractClassRep* AbstractClassRep::classById(U32 group, U32 type, U32 id)
{
   return programClassIds().record(group, type, id);
}

// Runs over the names in type and id order, so the result changes when a class of the group is
// added, removed, renamed or given another type. A group out of range gives the start value.
U32 AbstractClassRep::classCrc(U32 group)
{
   U32 crc = crc32Start;
   if (group >= ClassGroupCount)
      return crc;
   for (U32 type = 0; type < ClassTypeCount; ++type)
   {
      for (U32 id = 0; id < classCount(group, type); ++id)
      {
         const char* name = classById(group, type, id)->className();
         // Including the terminating zero marks where a name ends: "ab", "c" and "a", "bc" would
         // otherwise feed in the same bytes.
         crc = updateCrc32(name, stringLength(name) + 1, crc);
      }
   }
   return crc;
}

// Returns the names separated by tabs, ordered by class type and then by name. A null base lists
// all classes, an unknown one gives an empty text. The base itself is part of its own list.
const char* AbstractClassRep::listClassNames(const char* baseName)
{
   const AbstractClassRep* base = nullptr;
   if (baseName)
   {
      base = findClassRep(baseName);
      if (!base)
         return "";
   }
   Vector<AbstractClassRep*> matches;
   U32 length = 0;
   for (AbstractClassRep* walk = gClassList; walk; walk = walk->mNext)
   {
      if (!base || walk->isDerivedFrom(base))
      {
         matches.pushBack(walk);
         // The extra character is for the tab after the name or, for the last one, the final zero:
         // "Item" and "Player" need 5 + 7 = 12. Skipped duplicates just leave room unused.
         length += U32(stringLength(walk->mClassName)) + 1;
      }
   }
   if (matches.isEmpty())
      return "";
   sortArray(matches.address(), matches.count(), sizeof(AbstractClassRep*), &compareByTypeThenName);

   char* text = Con::reserveResultText(length);
   char* write = text;
   for (U32 i = 0; i < matches.count(); ++i)
   {
      // Names are unique in the list, but a program linking one class twice
      // must still name it once.
      if (i > 0 && compareString(matches[i]->mClassName, matches[i - 1]->mClassName) == 0)
         continue;
      if (write != text)
         *write++ = '\t';
      const size_t nameLength = stringLength(matches[i]->mClassName);
      copyMemory(write, matches[i]->mClassName, nameLength);
      write += nameLength;
   }
   *write = 0;
   return text;
}

// ---------------------------------------------------------------------------
// Class ids

void ClassIdTables::build(AbstractClassRep* const* records, U32 recordCount)
{
   // Clears ids from an earlier build; a class keeps -1 for each group it does not belong to.
   for (U32 i = 0; i < recordCount; ++i)
      for (S32& id : records[i]->mClassId)
         id = -1;

   for (U32 group = 0; group < AbstractClassRep::ClassGroupCount; ++group)
   {
      for (U32 type = 0; type < AbstractClassRep::ClassTypeCount; ++type)
      {
         Vector<AbstractClassRep*>& table = mRecords[group][type];
         table.clear();
         mBitSize[group][type] = 0;
         for (U32 i = 0; i < recordCount; ++i)
         {
            // The mask has one bit per group, so a class with mask 5 (binary 101) enters the
            // tables of groups 0 and 2 and gets a separate id in each.
            if (records[i]->mClassType == S32(type) && (records[i]->mClassGroupMask & (1u << group)))
               table.pushBack(records[i]);
         }
         if (table.isEmpty())
            continue;
         // All entries here have the same type, so the name alone decides the order. Ids therefore
         // do not depend on registration order, but a new class shifts the ids of those sorted
         // after it.
         sortArray(table.address(), table.count(), sizeof(AbstractClassRep*), &compareByTypeThenName);
         for (U32 id = 0; id < table.count(); ++id)
            table[id]->mClassId[group] = S32(id);
         // Bits needed to write an id of this table: 5 classes give 6, rounded up to 8, hence 3
         // bits for ids 0 to 4. An empty table keeps 0.
         mBitSize[group][type] = U32(floorLog2(nextPowerOfTwo(table.count() + 1)));
      }
   }
}

// Group, type and id are all checked, so numbers out of range give null, which createByClassId
// passes on.
AbstractClassRep* ClassIdTables::record(U32 group, U32 type, U32 id) const
{
   if (group >= AbstractClassRep::ClassGroupCount || type >= AbstractClassRep::ClassTypeCount)
      return nullptr;
   const Vector<AbstractClassRep*>& table = mRecords[group][type];
   return id < table.count() ? table[id] : nullptr;
}

// ---------------------------------------------------------------------------
// Objects

ConsoleObject* ConsoleObject::createByClassName(const char* name)
{
   AbstractClassRep* record = AbstractClassRep::findClassRep(name);
   return record ? record->newObject() : nullptr;
}

ConsoleObject* ConsoleObject::createByClassId(U32 group, U32 type, U32 id)
{
   AbstractClassRep* record = AbstractClassRep::classById(group, type, id);
   return record ? record->newObject() : nullptr;
}

// Writes the value straight into the object's member. True means that a value field of that name
// was found and the text handed over, not that the text was checked.
bool ConsoleObject::assignFieldByName(const char* fieldName, const char* value)
{
   if (!fieldName || !fieldName[0] || !value)
      return false;
   AbstractClassRep* record = classRecord();
   if (!record)
      return false;
   const AbstractClassRep::FieldRecord* field = record->findFieldEntry(StringTable::intern(fieldName, false));
   if (!field || !field->isValueField())
      return false;
   // The offset counts from the ConsoleObject part of the object, so declared offsets must be
   // measured from there. The value is passed as a list of one text for element 0.
   Con::setTypedValue(field->type, reinterpret_cast<U8*>(this) + field->offset, 0, 1, &value, field->table,
                      field->flagMask);
   return true;
}

// The default setter and getter, stored with plain, deprecated and group records: this one accepts
// any text, the other returns the text it was given.
bool ConsoleObject::acceptAnyValue(ConsoleObject*, const char*)
{
   return true;
}

const char* ConsoleObject::valueUnchanged(ConsoleObject*, const char* data)
{
   return data;
}

// ---------------------------------------------------------------------------
// Field declarations

void ConsoleObject::registerFieldArray(const char* name, S32 type, U32 offset, S32 elementCount,
                                       const EnumNameTable* table, const char* documentation)
{
   // Declarations count when made from setupClass during initialize. The list is cleared before
   // each class, so anything appended earlier is dropped.
   fieldsUnderConstruction().pushBack(
      makeRecord(name, type, offset, elementCount, table, documentation, &acceptAnyValue, &valueUnchanged));
}

void ConsoleObject::registerField(const char* name, S32 type, U32 offset, const char* documentation)
{
   registerFieldArray(name, type, offset, 1, nullptr, documentation);
}

// Stores the setter and getter exactly as passed, without putting the defaults in place of a null.
void ConsoleObject::registerGuardedFieldArray(const char* name, S32 type, U32 offset, FieldSetter setter,
                                              FieldGetter getter, S32 elementCount, const EnumNameTable* table,
                                              const char* documentation)
{
   fieldsUnderConstruction().pushBack(
      makeRecord(name, type, offset, elementCount, table, documentation, setter, getter));
}

void ConsoleObject::registerGuardedField(const char* name, S32 type, U32 offset, FieldSetter setter,
                                         FieldGetter getter, const char* documentation)
{
   registerGuardedFieldArray(name, type, offset, setter, getter, 1, nullptr, documentation);
}

// Keeps the old name findable, but with offset 0 and no elements, so the record must not be used
// to reach memory in the object.
void ConsoleObject::registerDeprecatedField(const char* name)
{
   fieldsUnderConstruction().pushBack(makeRecord(name, AbstractClassRep::FieldRecord::DeprecatedField, 0, 0,
                                                 nullptr, nullptr, &acceptAnyValue, &valueUnchanged));
}

// Fields belong to a group by position, between its opening and closing records, so declaration
// order matters. Nothing here checks that the brackets match; the caller must close with the same
// name.
void ConsoleObject::openFieldGroup(const char* groupName, const char* documentation)
{
   appendGroupRecord(groupName, "_begingroup", AbstractClassRep::FieldRecord::StartGroupField, documentation);
}

void ConsoleObject::closeFieldGroup(const char* groupName)
{
   appendGroupRecord(groupName, "_endgroup", AbstractClassRep::FieldRecord::EndGroupField, nullptr);
}
