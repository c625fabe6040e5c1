// SimObject, the base of every object scripts can see: id, name, owning group,
// state flags, namespace chain, static and dynamic fields, deletion notes and
// SafeObjectPtr. Registration and deletion live in simRegistry.cpp, the tables
// and lookups in simManager.h.
//
// Deleting objects safely
// -----------------------
// Objects are deleted while scripts, sets, queued events, and later
// components, behaviors, scene objects, GUI controls and network objects still
// refer to them. Every part of the engine uses these five tools for that, and
// no other:
//
// 1. In-removal guard. deleteSelf or removeFromSimulation on an object whose
//    deletion, registration or removal is already running does nothing more
//    than record the request (the Deleted flag): a script "onRemove" that
//    deletes its own object, or its group, lets the removal under way finish,
//    and the object is destroyed exactly once, by whoever runs that removal:
//    deleteSelf destroys it afterwards; a group being deleted destroys its
//    members; a group that is only unregistered destroys a member whose
//    deletion was asked for during its removal; a registration whose object
//    asked for its own deletion fails, and the caller destroys the object as
//    after any failed registration. deleteSelf on an ancestor (through the
//    owning groups) of an object whose registration, removal or deletion is
//    running waits: the ancestor is queued and deleted when the outermost of
//    those operations has finished.
//    Deferred destruction: while a DeferredDestructionScope is open (every
//    entry into the GUI opens one), deleteSelf still removes the object at
//    once ("onRemove", out of its group, name and id freed, safe pointers
//    cleared), but only its destructor waits until the outermost scope
//    closes, so native code that called into script can still test the
//    object it holds with isRegistered() and stop quietly when it is gone.
// 2. Owners watch their members. A list that refers to objects it does not
//    own holds a deletion watch on each (watchDeletion) and drops a member in
//    onWatchedDeleted. SimSet does; so must component and behavior lists and
//    anything else that lists objects it does not own. A group owns its
//    members and needs no watch: a member leaving the simulation leaves its group.
// 3. Safe pointers. Back-pointers, and any object held across a call into
//    script, are SafeObjectPtrs, or ids looked up again after the call. A
//    SafeObjectPtr becomes null when its object leaves the simulation or is
//    destroyed; code that finds its object gone stops quietly. Destroying an
//    object, registered or not, leaves no note behind: the destructor drops
//    the object's own watches, tells its watchers and clears every safe
//    pointer to it.
// 4. Id snapshots. A walk over a member list during which scripts can run
//    walks a snapshot (ids, or pointers checked against the list again before
//    each use) and skips whatever is no longer a live member of that list. A
//    group never destroys a member that is still registered: one that joined
//    during its teardown is deleted through deleteSelf.
// 5. No cycles. A group refuses to take itself or any of its ancestors (the
//    root group is the ancestor of every group), so the object tree stays a
//    tree. Sets may list each other or themselves: a walk that descends into
//    member sets keeps the sets of its current path and does not enter one it
//    is already inside.
#pragma once

#include "console/objects/consoleObject.h"
#include "console/objects/simFieldDictionary.h"
#include "console/textNumbers.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class DeclarationPlace;
class Namespace;
class SimGroup;
class SimObject;
class Stream;
struct NotifyNote;

// The 32-bit id of a registered object: 0 means none yet, all bits set is the
// root group.
typedef U32 SimId;

// A pointer to a SimObject that becomes null when the object leaves the
// simulation or is destroyed. Its only member is the pointer, so storage of
// TypeSimObjectPtr fields can be read as a plain SimObject pointer.
class SafeObjectPtr
{
public:
   SafeObjectPtr() = default;
   SafeObjectPtr(SimObject* object) { set(object); }
   SafeObjectPtr(const SafeObjectPtr& other) { set(other.mObject); }
   ~SafeObjectPtr() { set(nullptr); }

   SafeObjectPtr& operator=(const SafeObjectPtr& other)
   {
      set(other.mObject);
      return *this;
   }
   SafeObjectPtr& operator=(SimObject* object)
   {
      set(object);
      return *this;
   }

   // Moves the note from the object held to the new one; the object already
   // held changes nothing.
   void set(SimObject* object);
   SimObject* get() const { return mObject; }
   operator SimObject*() const { return mObject; }
   SimObject* operator->() const { return mObject; }
   template <class T>
   T* getAs() const
   {
      return dynamic_cast<T*>(mObject);
   }

private:
   SimObject* mObject = nullptr;
};

// Opens a deferred-destruction scope (tool 1 above) for its lifetime. Scopes
// nest; the objects deleted inside are destroyed, in the order they were
// deleted, when the outermost one closes.
class DeferredDestructionScope
{
public:
   DeferredDestructionScope();
   ~DeferredDestructionScope();
   DeferredDestructionScope(const DeferredDestructionScope&) = delete;
   DeferredDestructionScope& operator=(const DeferredDestructionScope&) = delete;

   static bool isOpen();
};

class SimObject : public ConsoleObject
{
   DECLARE_SCRIPT_CLASS(SimObject, ConsoleObject);

public:
   enum Flags : U32
   {
      // Deletion asked for (deleteSelf); due events are not run.
      Deleted = 0x01,
      // Left the simulation; cleared with Deleted at registration.
      Removed = 0x02,
      // Registered and live (set by onAdd, cleared by onUnregister).
      Added = 0x08,
      // Takes part in writes limited to selected objects.
      Selected = 0x10,
      // Shown expanded by the views that list the object (tree views); kept
      // in memory only, never written.
      Expanded = 0x20,
      // Field reads and writes by name may reach static fields.
      StaticFieldAccess = 0x40,
      // ... and dynamic fields.
      DynamicFieldAccess = 0x80
   };

   // Flags of the declaration writers.
   enum WriteFlags : U32
   {
      // Only Selected objects are written; the members of an unselected set
      // are still offered the writer, at the set's own level.
      SelectedOnly = 0x01
   };

   // Which script namespaces registration links above the class's own.
   enum LinkMask : U8
   {
      LinkClassField = 0x01,
      LinkSuperClassField = 0x02
   };

   explicit SimObject(U8 linkMask = 0);
   ~SimObject() override;
   SimObject(const SimObject&) = delete;
   SimObject& operator=(const SimObject&) = delete;

   static void declareFields();

   // Registration (simRegistry.cpp). addToSimulation is false when the id is
   // taken, onAdd refuses, or the object asked for its own deletion while it
   // was being registered; the object is then unregistered and the caller
   // destroys it.
   bool addToSimulation();
   bool addToSimulationWithId(SimId id);
   bool addToSimulationWithName(const char* name);
   // Unregisters; the object stays in memory and belongs to the caller.
   void removeFromSimulation();
   // Unregisters and destroys (see "Deleting objects safely" above).
   void deleteSelf();
   // A registered object moves to the new id (0: the next free one) unless
   // another object has it; an unregistered one only stores it.
   void setId(SimId id);
   // The name interned without letter case; "" or null removes it.
   void assignName(const char* name);
   bool isRegistered() const { return (mLifecycle & InTables) != 0; }
   bool isDeleted() const { return (mFlags & Deleted) != 0; }
   bool isRemoved() const { return (mFlags & Removed) != 0; }

   SimId getId() const { return mId; }
   StringEntry getName() const { return mName; }
   // The id as "%d" in one shared buffer, valid until the next call.
   const char* idText() const;
   SimGroup* getGroup() const;
   U32 getFlags() const { return mFlags; }
   void setFlags(U32 flags) { mFlags |= flags; }
   void clearFlags(U32 flags) { mFlags &= ~flags; }
   U32 getTypeMask() const { return mTypeMask; }
   Namespace* getNamespace() const { return mNamespace; }
   // The class record's name, or "".
   const char* getClassName() const;
   // True when this object's class or one of its ancestors has that record.
   bool isInstanceOf(const AbstractClassRep* record) const;

   // Virtual operations.
   virtual bool isMethod(const char* name);
   // Prints "Class ->" for each class from this one to the root (warnings).
   virtual void dumpClassHierarchy();
   // Constructor arguments of a "new" declaration: only none is accepted.
   virtual bool processArguments(S32 argc, const char** argv);
   virtual bool onAdd();
   virtual void onUnregister();
   // After a group took the object; before a group lets it go.
   virtual void onEnterGroup() {}
   virtual void onLeaveGroup() {}
   // After a static field was written by name.
   virtual void onFieldModified(StringEntry fieldName, const char* value) {}
   // The field inspector's brackets around applying edited values.
   virtual void onInspectPreApply() {}
   virtual void onInspectPostApply() {}
   // A watched object left the simulation or was destroyed.
   virtual void onWatchedDeleted(SimObject* object) {}
   // The object at a '/' path below this one; sets and groups have members.
   virtual SimObject* findChildByPath(const char* path) { return nullptr; }
   virtual bool shouldWriteField(StringEntry fieldName, const char* value);
   // Raises the script callback "buildFilterList".
   virtual void buildFilterList();
   // Copies the class and superclass fields; the other object's namespace
   // chain is not rebuilt.
   virtual void copyStateTo(SimObject* other);
   // Components answer where a method call goes; a plain object has no route.
   virtual bool findMethodRoute(StringEntry methodName, S32& route) { return false; }

   // Object declarations of scripts (simObjectDeclarations.cpp). Only
   // messages may be declared with "newmsg", and they live in the root group.
   virtual bool isMessage() const { return false; }
   // Registers a declared object, printing why not after the declaration's place.
   virtual bool registerAsDeclared(const DeclarationPlace& place) { return addToSimulation(); }
   // An object declared inside this one (neither a group nor a set) is offered
   // here before it goes to a group; it may be deleted meanwhile.
   virtual void adoptDeclaredChild(SimObject* child, const DeclarationPlace& place) {}

   // Script text that makes the object again (simObjectWriter.cpp): the
   // declaration at an indentation level (three blanks each), and its field
   // assignments alone.
   virtual void writeDeclaration(Stream& stream, U32 indent, U32 flags);
   virtual void writeFieldAssignments(Stream& stream, U32 indent);
   // Writes the declaration into the file between the object-write
   // delimiters, keeping the file's other lines (simObjectSave.cpp).
   virtual bool save(const char* path, bool selectedOnly);
   // Prints the member fields, dynamic fields and methods (simObjectDump.cpp).
   void dump();

   // The binary record (simObjectStream.cpp): from the object name on, the
   // class name being its writer's part.
   virtual bool storeToStream(Stream& stream);
   virtual bool loadFromStream(Stream& stream);
   // Field names that storeToStream leaves out; scripts fill the list from
   // "buildFilterList". Names are interned without letter case.
   void addFieldFilter(const char* fieldName);
   void removeFieldFilter(const char* fieldName);
   bool isFieldFiltered(StringEntry fieldName) const;
   void clearFieldFilters();

   // Namespaces: the chain class record, superclass, class, object name.
   void attachNamespaces();
   void detachNamespaces();
   // The best completion of a method name visible in the object's namespace.
   const char* tabComplete(const char* previousText, U32 baseLength, bool forward);

   // Fields by name. Reads never fail ("" for every miss); results that are
   // formatted live in a result text of the string stack. numbers, when
   // given, gets what the text parses to where that is known without parsing
   // (a dynamic field keeps it), and tells it to an assignment.
   const char* lookupFieldValue(StringEntry fieldName, const char* indexText, TextNumbers* numbers = nullptr);
   void assignFieldValue(StringEntry fieldName, const char* indexText, const char* value,
                         TextNumbers numbers = TextNumbers::unknown());
   // The dynamic field an unindexed access of fieldName reaches, or null when
   // it reaches a static field or none. What it answers holds while the
   // object's field access flags, its table's stamp and the class field lists'
   // generation stay as they were.
   DynamicFieldTable::Entry* plainDynamicField(StringEntry fieldName);
   U32 fieldAccessFlags() const { return mFlags & (StaticFieldAccess | DynamicFieldAccess); }
   // The console type of the static field of that name; 0 when none.
   S32 fieldTypeId(StringEntry fieldName) const;
   void copyFieldsFrom(SimObject* source);
   void copyDynamicFieldsFrom(SimObject* source);
   // Null until the first dynamic field is written.
   DynamicFieldTable* dynamicFields() const { return mDynamicFields; }

   // Interned without letter case; a null internal name changes nothing.
   // None of these relinks namespaces.
   void setInternalName(const char* name);
   void setClassField(const char* name);
   void setSuperClassField(const char* name);
   StringEntry getInternalName() const { return mInternalName; }
   StringEntry getClassField() const { return mClassField; }
   StringEntry getSuperClassField() const { return mSuperClassField; }
   bool getCanSaveDynamicFields() const { return mCanSaveDynamicFields; }
   void setCanSaveDynamicFields(bool can) { mCanSaveDynamicFields = can; }

   // The dynamic fields "locked" and "hidden" as bools, for the editors.
   bool readLockedFlag() const;
   void writeLockedFlag(bool locked);
   bool readHiddenFlag() const;

   // Deletion notes (simDeletionNotes.cpp).
   // This object is told (onWatchedDeleted) when other leaves or is destroyed.
   void watchDeletion(SimObject* other);
   void unwatchDeletion(SimObject* other);
   // Drops every watch this object holds.
   void unwatchAll();
   // *slot is set to null when this object leaves or is destroyed.
   void addReference(SimObject** slot);
   void dropReference(SimObject** slot);
   // Tells the watchers and clears the safe pointers, once, as the object leaves.
   void notifyWatchers();
   // How many notes the searches of notes lists have stepped over so far, in
   // every object, for tests.
   static U64 getNotesExamined();

private:
   friend class SimGroup;
   friend class SimIdTable;
   friend class SimNameTable;
   friend class SimRegistry;

   // Internal life-cycle state, apart from the flags word that scripts and
   // later subsystems read.
   enum Lifecycle : U8
   {
      InTables = 0x01,
      Registering = 0x02,
      Removing = 0x04
   };

   // The value of a name-table link while the object is in no table of that kind.
   static const uintptr_t NotListedLink = ~uintptr_t(0);
   static SimObject* notListed() { return reinterpret_cast<SimObject*>(NotListedLink); }

   static bool setParentGroupField(ConsoleObject* object, const char* data);
   static bool setSuperClassFieldGuarded(ConsoleObject* object, const char* data);
   static bool setClassFieldGuarded(ConsoleObject* object, const char* data);
   // The field's element index from its text; false when out of range.
   bool staticFieldIndex(const AbstractClassRep::FieldRecord& field, const char* indexText, bool forRead,
                         U32& index) const;
   // The dynamic-field key: the name, or the name followed by the index text;
   // null for a read of a key that was never interned.
   static StringEntry dynamicFieldKey(StringEntry fieldName, const char* indexText, bool forWrite);
   void storeStaticField(const AbstractClassRep::FieldRecord& field, U32 index, const char* value);

   StringEntry mName = nullptr;
   SimObject* mGroupTableLink;
   SimObject* mGlobalTableLink;
   SimObject* mIdTableLink = nullptr;
   // The owning group (a SimGroup), kept by the group itself; declared as a
   // SimObject pointer so the "parentGroup" field reads it as TypeSimObjectPtr.
   SimObject* mGroup = nullptr;
   U32 mFlags;
   NotifyNote* mNotes = nullptr;
   SimId mId = 0;
   Namespace* mNamespace = nullptr;

protected:
   // For classes whose methods come from a namespace other than their class
   // chain; registration's own linking runs first.
   void setNamespace(Namespace* nameSpace) { mNamespace = nameSpace; }

   U32 mTypeMask = 0;

private:
   DynamicFieldTable* mDynamicFields = nullptr;
   Vector<StringEntry> mFieldFilters;
   bool mCanSaveDynamicFields = true;
   StringEntry mInternalName = nullptr;
   StringEntry mClassField = nullptr;
   StringEntry mSuperClassField = nullptr;
   U8 mLinkMask;
   U8 mLifecycle = 0;
};
