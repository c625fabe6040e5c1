// Namespaces: named tables of callable entries (script functions and native
// bindings) chained to their parents, with a lazily rebuilt lookup table, class
// linking, and packages that splice replacement layers into the chains.
#pragma once

#include "console/scriptBinding.h"
#include "core/refCounted.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class AbstractClassRep;
class CodeBlock;
class Namespace;
struct EvalState;

class NamespaceEntry
{
public:
   enum Kind : S32
   {
      GroupMarker = -3,
      Unset = -1,
      ScriptFunction = 0,
      StringKind = 1,
      IntKind = 2,
      FloatKind = 3,
      VoidKind = 4,
      BoolKind = 5
   };

   // Checks the argument count, runs the routine or the script function and
   // hands back its result as text (see scriptBinding.h for the forms).
   const char* execute(S32 argc, const char** argv, EvalState* state);

   // The previous values go: a script function lets go of its code block and
   // gives back its documentation text.
   void clear();

   Namespace* mNamespace;
   NamespaceEntry* mNext;
   StringEntry mName;
   S32 mKind;
   S32 mMinArgs;
   S32 mMaxArgs;
   // The usage text; a script function's own copy of its documentation.
   const char* mUsage;
   StringEntry mPackage;
   // A script function holds the block its code lives in.
   Ref<CodeBlock> mCode;
   U32 mFunctionOffset;
   union
   {
      StringRoutine mStringRoutine;
      IntRoutine mIntRoutine;
      FloatRoutine mFloatRoutine;
      VoidRoutine mVoidRoutine;
      BoolRoutine mBoolRoutine;
      const char* mGroupName;
   };
};

class Namespace
{
public:
   // At most this many packages are active at once.
   static const U32 MaxActivePackages = 512;

   // The namespace of exactly this (name, package) pair, made when missing.
   static Namespace* find(StringEntry name, StringEntry package = nullptr);
   // The namespace of global script functions (no name, no package).
   static Namespace* globalScope();
   // Makes the global namespace; Con::startUp calls it.
   static void createGlobalScope();
   // Every namespace, the newest first.
   static Namespace* first();
   Namespace* nextInList() const { return mNext; }

   // Drops every lookup table; each is rebuilt on its next lookup.
   static void invalidateLookups();
   // Changes on every entry creation, class link change and package change.
   // A lookup table is dropped only when a change may reach it.
   static U32 generation() { return sGeneration; }
   // What call sites that cache a resolved entry compare: it changes with
   // every change but a new parent of a namespace no site has cached (an
   // object's name as objects come and go), which reaches no other lookup.
   // A site marks the namespace it caches from first.
   static U32 callSiteGeneration() { return sCallSiteGeneration; }
   void markCachedBySite() { mCachedBySite = true; }

   // The entry of that name visible from here (this namespace, then its parents).
   NamespaceEntry* findEntry(StringEntry name);
   NamespaceEntry* findEntryUncached(StringEntry name) const;

   // The entry of that name in this namespace's own list, cleared for reuse, or a new one.
   NamespaceEntry* createLocalEntry(StringEntry name);
   void addScriptFunction(StringEntry name, const Ref<CodeBlock>& code, U32 functionOffset,
                          const char* documentation);
   void addCommand(StringEntry name, StringRoutine routine, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringEntry name, IntRoutine routine, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringEntry name, FloatRoutine routine, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringEntry name, VoidRoutine routine, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringEntry name, BoolRoutine routine, const char* usage, S32 minArgs, S32 maxArgs);
   // A group marker named groupName_<n>; without description it takes the last
   // description given in this namespace.
   void addGroupEntry(const char* groupName, const char* description);
   // Group entries are numbered from 0 again (registration does it so that
   // every start-up gives the same names).
   static void resetGroupCounter();

   // Class linking: a namespace linked several times to one parent stays linked
   // until every link is undone; a different parent is refused with an error.
   bool classLinkTo(Namespace* parent);
   bool unlinkClass(Namespace* parent);

   // Every own entry lets go of its code block and documentation text.
   void clearEntries();

   // The visible entries, sorted by name without letter case.
   void getEntryList(Vector<NamespaceEntry*>& list);
   // The best completion among the visible names (see Con::completeText).
   const char* completeName(const char* previousText, U32 typedLength, bool forward);

   static bool isPackage(StringEntry package);
   static void activatePackage(StringEntry package);
   static void deactivatePackage(StringEntry package);
   static U32 activePackageCount();
   static StringEntry activePackage(U32 index);
   // Brackets a script function declaration, so that it lands in the
   // namespaces as they are without packages.
   static void unlinkPackages();
   static void relinkPackages();

   // Prints "BackTrace: ->a->Ns::b" for the active script frames, outermost first.
   static void backtraceText();

   StringEntry name() const { return mName; }
   StringEntry package() const { return mPackage; }
   Namespace* parent() const { return mParent; }
   S32 linkCount() const { return mLinkCount; }
   NamespaceEntry* ownEntries() const { return mEntries; }
   // Slots of the current lookup table (rebuilt first when stale).
   U32 lookupSize();
   // The name as messages show it: "(null)" for the global namespace.
   const char* displayName() const { return mName ? mName : "(null)"; }

   AbstractClassRep* mClassRep;
   const char* mDocumentation;
   bool mDocumentationOwned;

private:
   static U32 sGeneration;
   // Read on every cached call: kept where the call site reaches it without a call.
   static U32 sCallSiteGeneration;
   void rebuildLookup();
   // Parent links go through setParent, which keeps the child counts.
   void setParent(Namespace* parent);
   // Drops what the new parent link makes stale.
   void parentChanged();
   NamespaceEntry* newEntry(StringEntry name);
   void swapEntries(Namespace* other);
   Namespace* bottomLayer();
   // The newest layer of a package, whose mNextLayer leads to the others:
   // (de)activation visits only these, however many namespaces there are.
   static Namespace* newestLayerOf(StringEntry package);
   // Splices the package's layers below their base namespaces.
   static void spliceLayers(StringEntry package);

   // Every named object has a namespace of its own for the life of the
   // process, so the record is kept small (104 bytes): no padding between
   // fields, the lookup's fields side by side, and what only class
   // registration needs (the description later groups take) kept beside the
   // records.
   // A call site has cached a lookup from here.
   bool mCachedBySite;
   StringEntry mName;
   StringEntry mPackage;
   Namespace* mParent;
   Namespace* mNext;
   Namespace* mNextLayer;
   NamespaceEntry* mEntries;
   NamespaceEntry** mLookup;
   U64 mLookupMultiplier;
   U32 mLookupSize;
   U32 mLookupGeneration;
   S32 mLinkCount;
   // Namespaces whose parent this one is.
   U32 mChildCount;
};

namespace Con
{
// The global namespace for null, else the namespace of that name (no package).
Namespace* findNamespace(const char* name);
bool chainNamespaces(Namespace* parent, Namespace* child);
bool chainNamespacesByName(const char* parentName, const char* childName);
bool unchainNamespacesByName(const char* parentName, const char* childName);
// True when a global script function or binding of that name exists.
bool functionExists(const char* name);

// Run-time registration in the namespace of className (global for null).
void addStringCommand(const char* className, const char* name, StringRoutine routine, const char* usage,
                      S32 minArgs, S32 maxArgs);
void addIntCommand(const char* className, const char* name, IntRoutine routine, const char* usage,
                   S32 minArgs, S32 maxArgs);
void addFloatCommand(const char* className, const char* name, FloatRoutine routine, const char* usage,
                     S32 minArgs, S32 maxArgs);
void addVoidCommand(const char* className, const char* name, VoidRoutine routine, const char* usage,
                    S32 minArgs, S32 maxArgs);
void addBoolCommand(const char* className, const char* name, BoolRoutine routine, const char* usage,
                    S32 minArgs, S32 maxArgs);
void addCommandGroup(const char* className, const char* groupName, const char* description);
} // namespace Con
