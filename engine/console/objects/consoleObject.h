// The class registry: one record per script-visible class, with its name,
// parent, network class group and type, class ids, namespace and persistent
// fields, and ConsoleObject, the root of every class that has a record (the
// name is kept; it belongs to the object model, not the console).
//
// Declaring a class
// -----------------
//   class Foo : public SimObject
//   {
//      DECLARE_SCRIPT_CLASS(Foo, SimObject);
//   public:
//      static void declareFields();   // optional: Parent::declareFields() first
//   };
//   DEFINE_SCRIPT_CLASS(Foo);                                  // in foo.cpp
//   DEFINE_SCRIPT_CLASS_IN_GROUPS(Bar, 1, AbstractClassRep::DataBlockClass);
//
// Records are built by static initialisers; AbstractClassRep::initialize (the
// last step of console start-up) takes them in name order, so nothing depends
// on the order in which the linker placed them.
#pragma once

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#include <cstddef>
#include <cstring>

class AbstractClassRep;
class ConsoleObject;
class Namespace;
struct EnumNameTable;

// The byte position of a data member inside its class, for field
// registration. offsetof is only conditionally supported on polymorphic
// classes; a data member pointer of this ABI (Itanium C++ ABI, as on every
// Linux target of GCC) is that position itself.
template <class Owner, class Member>
U32 fieldOffset(Member Owner::*member)
{
   static_assert(sizeof(member) == sizeof(ptrdiff_t), "a data member pointer is expected to hold its offset");
   ptrdiff_t offset;
   std::memcpy(&offset, &member, sizeof(offset));
   return U32(offset);
}

// The byte position of a member of a record the class embeds, reached
// through each record in turn: fieldOffset(&Block::body, &Body::mass).
template <class Owner, class Record, class Member, class... Rest>
U32 fieldOffset(Record Owner::*record, Member Record::*member, Rest... rest)
{
   return fieldOffset(record) + fieldOffset(member, rest...);
}

// Called before a field write by name; false refuses the write.
typedef bool (*FieldSetter)(ConsoleObject* object, const char* data);
// Applied to the text a field read produced.
typedef const char* (*FieldGetter)(ConsoleObject* object, const char* data);

class AbstractClassRep
{
public:
   // Network class types; a record's class type is one of these.
   enum ClassType : S32
   {
      NoClassType = -1,
      NetObjectClass = 0,
      DataBlockClass = 1,
      NetEventClass = 2
   };
   static const U32 ClassGroupCount = 4;
   static const U32 ClassTypeCount = 3;

   struct FieldRecord
   {
      // Values of type that are no console type.
      static const S32 DeprecatedField = -1;
      static const S32 EndGroupField = -2;
      static const S32 StartGroupField = -3;

      // For group records the group name with blanks turned to '_' and
      // "_begingroup" or "_endgroup" after it.
      StringEntry name;
      StringEntry group;
      StringEntry documentation;
      // Kept for an editor.
      bool groupExpanded;
      S32 type;
      U32 offset;
      // 1 for plain fields, the array length for arrays, 0 for group and
      // deprecated records.
      S32 elementCount;
      const EnumNameTable* table;
      U32 flagMask;
      FieldSetter setter;
      FieldGetter getter;

      // A record that holds a value: neither a group bracket nor deprecated.
      bool isValueField() const { return type >= 0; }
   };

   // A class's fields in declaration order. A class declares its parent's
   // fields first, and when the parent's list is already set, the leading
   // records equal to the parent's are the parent's own: the list points at
   // them and holds copies only from the first record that differs, so
   // classes over one base mostly keep one set of its records.
   class FieldList
   {
   public:
      class Iterator
      {
      public:
         explicit Iterator(const FieldRecord* const* at) : mAt(at) {}
         const FieldRecord& operator*() const { return **mAt; }
         Iterator& operator++()
         {
            ++mAt;
            return *this;
         }
         bool operator!=(const Iterator& other) const { return mAt != other.mAt; }

      private:
         const FieldRecord* const* mAt;
      };

      FieldList() = default;
      FieldList(const FieldList&) = delete;
      FieldList& operator=(const FieldList&) = delete;
      ~FieldList();

      U32 count() const { return mCount; }
      const FieldRecord& operator[](U32 index) const { return *mRecords[index]; }
      Iterator begin() const { return Iterator(mRecords); }
      Iterator end() const { return Iterator(mRecords + mCount); }

      // Sets the list to `declared`, sharing the leading records that equal
      // those of `parent`'s list (null for none).
      void assign(const FieldRecord* declared, U32 count, const FieldList* parent);

   private:
      const FieldRecord** mRecords = nullptr;
      U32 mCount = 0;
      // The records this class added.
      FieldRecord* mOwnRecords = nullptr;
   };

   AbstractClassRep(const char* className, U32 groupMask, S32 classType, S32 extra, AbstractClassRep* parent);
   virtual ~AbstractClassRep() = default;
   AbstractClassRep(const AbstractClassRep&) = delete;
   AbstractClassRep& operator=(const AbstractClassRep&) = delete;

   virtual ConsoleObject* newObject() = 0;
   // Links the class namespace under the parent's and declares the fields.
   virtual void setupClass() = 0;

   // The list of every record of the program (head insertion).
   static void addToClassList(AbstractClassRep* record);
   static AbstractClassRep* firstClass();
   AbstractClassRep* nextClass() const { return mNext; }
   // The record of exactly that name (letter case counts), or null.
   static AbstractClassRep* findClassRep(const char* name);

   // Gives every record its namespace, fields and class ids (console start-up).
   static void initialize();
   static bool isInitialized();

   // The field of that name (compared by entry) in this class's list, or null.
   const FieldRecord* findFieldEntry(StringEntry name) const;
   const FieldList& fields() const { return mFields; }
   // Rises whenever a class's field list is set, so that what was learnt about
   // a field name (static or not) can be known to still hold.
   static U32 fieldListGeneration() { return sFieldListGeneration; }

   const char* className() const { return mClassName; }
   AbstractClassRep* parentClass() const { return mParent; }
   Namespace* classNamespace() const { return mNamespace; }
   U32 classGroupMask() const { return mClassGroupMask; }
   S32 classType() const { return mClassType; }
   // The class's id within a network class group, or -1.
   S32 classId(U32 group) const { return mClassId[group]; }
   // True for this record and every record derived from it.
   bool isDerivedFrom(const AbstractClassRep* ancestor) const;

   // Which way objects of an event class may travel.
   enum NetDirection : S32
   {
      NetAnyDirection = 0,
      NetServerToClient = 1,
      NetClientToServer = 2
   };
   S32 netDirection() const { return mExtra; }

   // Class ids of the program's records, per network class group and type.
   static U32 classCount(U32 group, U32 type);
   static U32 classIdBitSize(U32 group, U32 type);
   static AbstractClassRep* classById(U32 group, U32 type, U32 id);
   // The CRC of the group's class names in class-id order, type by type, each
   // with its terminator: two programs agree on it when they agree on the ids.
   static U32 classCrc(U32 group);

   // "enumerateConsoleClasses": the names of baseName's record and every record
   // derived from it (every record for null), sorted by class type, then
   // byte-wise by name, joined by tabs; "" for an unknown base.
   static const char* listClassNames(const char* baseName);

protected:
   // Links the class namespace under the parent record's namespace.
   void linkToParentNamespace();

private:
   friend class ClassIdTables;

   U32 mClassGroupMask;
   S32 mClassType;
   S32 mExtra;
   S32 mClassId[ClassGroupCount];
   const char* mClassName;
   AbstractClassRep* mNext;
   AbstractClassRep* mParent;
   Namespace* mNamespace;
   FieldList mFields;
   // The name asked for last and its answer (null too): a script touches the
   // same field of a class over and over, mostly a dynamic one that no search
   // of the list would find.
   mutable StringEntry mRecentName = nullptr;
   mutable const FieldRecord* mRecentField = nullptr;
   static inline U32 sFieldListGeneration = 0;
};

// Class ids per network class group and type: the records of each (group,
// type) pair numbered in order of class type, then name, so two programs built
// from the same classes agree on every id whatever their link order.
class ClassIdTables
{
public:
   // Numbers the given records, setting their class ids; records outside a
   // group keep -1 for it.
   void build(AbstractClassRep* const* records, U32 recordCount);

   U32 count(U32 group, U32 type) const { return mRecords[group][type].count(); }
   // floorLog2(nextPowerOfTwo(count + 1)): the bits a class id is sent in.
   U32 bitSize(U32 group, U32 type) const { return mBitSize[group][type]; }
   AbstractClassRep* record(U32 group, U32 type, U32 id) const;

private:
   Vector<AbstractClassRep*> mRecords[AbstractClassRep::ClassGroupCount][AbstractClassRep::ClassTypeCount];
   U32 mBitSize[AbstractClassRep::ClassGroupCount][AbstractClassRep::ClassTypeCount] = {};
};

template <class T>
class ConcreteClassRep : public AbstractClassRep
{
public:
   ConcreteClassRep(const char* className, U32 groupMask, S32 classType, S32 extra, AbstractClassRep* parent)
      : AbstractClassRep(className, groupMask, classType, extra, parent)
   {
      addToClassList(this);
   }

   ConsoleObject* newObject() override { return new T; }
   void setupClass() override
   {
      linkToParentNamespace();
      T::declareFields();
   }
};

class ConsoleObject
{
public:
   virtual AbstractClassRep* classRecord() const { return nullptr; }
   virtual ~ConsoleObject() = default;

   static AbstractClassRep* ownClassRep() { return nullptr; }
   static void declareFields() {}

   // A new object of the class of exactly that name (letter case counts), or null.
   static ConsoleObject* createByClassName(const char* name);
   // A new object of the class with that id in the (group, type) table, or null.
   static ConsoleObject* createByClassId(U32 group, U32 type, U32 id);

   // Sets element 0 of the named field from one text, without the field's
   // setter; false for an empty name, a missing value or an unknown field.
   bool assignFieldByName(const char* fieldName, const char* value);

   // The setter and getter of plain fields: accept every write, read unchanged.
   static bool acceptAnyValue(ConsoleObject* object, const char* data);
   static const char* valueUnchanged(ConsoleObject* object, const char* data);

protected:
   // Field declarations, only from a class's declareFields during
   // AbstractClassRep::initialize. Names and documentation are interned.
   static void registerFieldArray(const char* name, S32 type, U32 offset, S32 elementCount,
                                  const EnumNameTable* table = nullptr, const char* documentation = nullptr);
   static void registerField(const char* name, S32 type, U32 offset, const char* documentation = nullptr);
   static void registerGuardedFieldArray(const char* name, S32 type, U32 offset, FieldSetter setter,
                                         FieldGetter getter, S32 elementCount, const EnumNameTable* table,
                                         const char* documentation = nullptr);
   static void registerGuardedField(const char* name, S32 type, U32 offset, FieldSetter setter, FieldGetter getter,
                                    const char* documentation = nullptr);
   static void registerDeprecatedField(const char* name);
   static void openFieldGroup(const char* groupName, const char* documentation = nullptr);
   static void closeFieldGroup(const char* groupName);
};

#define DECLARE_SCRIPT_CLASS(Class, ParentClass)                                                              \
public:                                                                                                       \
   typedef ParentClass Parent;                                                                                \
   static ConcreteClassRep<Class> classRep;                                                                   \
   static AbstractClassRep* ownClassRep() { return &classRep; }                                               \
   AbstractClassRep* classRecord() const override { return &classRep; }                                       \
                                                                                                              \
private:

#define DEFINE_SCRIPT_CLASS_IN_GROUPS(Class, groupMask, classType)                                            \
   ConcreteClassRep<Class> Class::classRep(#Class, groupMask, classType, 0, Class::Parent::ownClassRep())

// An event class of network group 1 that may travel in the given direction.
#define DEFINE_NET_EVENT_CLASS(Class, direction)                                                              \
   ConcreteClassRep<Class> Class::classRep(#Class, 1, AbstractClassRep::NetEventClass, direction,              \
                                           Class::Parent::ownClassRep())

// A class that never travels over the network.
#define DEFINE_SCRIPT_CLASS(Class) DEFINE_SCRIPT_CLASS_IN_GROUPS(Class, 0, AbstractClassRep::NoClassType)
