// Namespaces and their entries: lookup through the parent chain with a lazily
// rebuilt open-addressing table, entry creation, class linking and the text
// form of the call stack.
#include "console/namespace.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "core/bitHelpers.h"
#include "core/dataChunker.h"
#include "core/fastRemainder.h"
#include "platform/platformString.h"

#include <new>
#include <unordered_map>

namespace
{
Namespace* gNamespaceList = nullptr;
Namespace* gGlobalNamespace = nullptr;
// Rises with the changes that may reach any lookup table; a link change that
// can reach only the one namespace's table marks just that table stale. Starts
// above the generation of a new namespace (0), so its first lookup builds a
// table.
U32 gTableGeneration = 1;
U32 gGroupCounter = 0;

// Namespaces and entries live until exit.
DataChunker& namespaceArena()
{
   static DataChunker arena;
   return arena;
}

// Every lookup table, released all at once by each invalidation.
DataChunker& lookupArena()
{
   static DataChunker arena;
   return arena;
}

// Every namespace by its (name, package) pair: objects give their names
// namespaces of their own, so a program can hold very many.
class NamespaceIndex
{
public:
   Namespace* find(StringEntry name, StringEntry package) const
   {
      if (!mSlots)
         return nullptr;
      for (U32 slot = slotOf(name, package); mSlots[slot]; slot = (slot + 1) & mMask)
      {
         if (mSlots[slot]->name() == name && mSlots[slot]->package() == package)
            return mSlots[slot];
      }
      return nullptr;
   }

   void insert(Namespace* space)
   {
      if ((mCount + 1) * 2 > mMask + 1 || !mSlots)
         grow();
      U32 slot = slotOf(space->name(), space->package());
      while (mSlots[slot])
         slot = (slot + 1) & mMask;
      mSlots[slot] = space;
      ++mCount;
   }

private:
   // Fibonacci hashing: the high bits of the product mix every bit of both
   // addresses.
   U32 slotOf(StringEntry name, StringEntry package) const
   {
      const U64 key = U64(uintptr_t(name)) ^ (U64(uintptr_t(package)) << 1);
      return U32((key * 0x9E3779B97F4A7C15ull) >> mShift);
   }

   void grow()
   {
      Namespace** old = mSlots;
      const U32 oldSize = mSlots ? mMask + 1 : 0;
      const U32 size = oldSize ? oldSize * 2 : 256;
      mSlots = new Namespace*[size]();
      mMask = size - 1;
      mShift = U32(64 - floorLog2(size));
      mCount = 0;
      for (U32 i = 0; i < oldSize; ++i)
         if (old[i])
            insert(old[i]);
      delete[] old;
   }

   Namespace** mSlots = nullptr;
   U32 mMask = 0;
   U32 mShift = 64;
   U32 mCount = 0;
};

// Lives until exit, like the namespaces it finds.
NamespaceIndex& namespaceIndex()
{
   static NamespaceIndex* index = new NamespaceIndex;
   return *index;
}

// Each package's newest layer; lives until exit, like the layers.
std::unordered_map<StringEntry, Namespace*>& packageLayers()
{
   static auto* layers = new std::unordered_map<StringEntry, Namespace*>;
   return *layers;
}

// The description each namespace's last described group gave, which its
// later groups without one take; lives until exit, like the namespaces.
std::unordered_map<const Namespace*, const char*>& lastGroupDescriptions()
{
   static auto* descriptions = new std::unordered_map<const Namespace*, const char*>;
   return *descriptions;
}

// Interned names lie close together, so the address is mixed (Fibonacci
// hashing) before it is reduced to a slot; probes then stay short.
inline U32 slotOf(StringEntry name, U64 multiplier, U32 size)
{
   return fastRemainder(U32((U64(uintptr_t(name)) * 0x9E3779B97F4A7C15ull) >> 32), multiplier, size);
}

// Scratch set of names used to count the visible entries of a chain in one pass.
class NameSet
{
public:
   ~NameSet() { delete[] mSlots; }

   void clear(U32 expected)
   {
      U32 wanted = 16;
      while (wanted < expected * 2 + 1)
         wanted *= 2;
      if (wanted > mSize)
      {
         delete[] mSlots;
         mSlots = new StringEntry[wanted];
         mSize = wanted;
      }
      setMemory(mSlots, 0, sizeof(StringEntry) * mSize);
      mMask = wanted - 1;
   }

   // True when the name was not there yet.
   bool insert(StringEntry name)
   {
      U32 slot = U32(uintptr_t(name) >> 2) & mMask;
      while (mSlots[slot])
      {
         if (mSlots[slot] == name)
            return false;
         slot = (slot + 1) & mMask;
      }
      mSlots[slot] = name;
      return true;
   }

private:
   StringEntry* mSlots = nullptr;
   U32 mSize = 0;
   U32 mMask = 0;
};

S32 compareEntriesByName(const void* a, const void* b)
{
   const NamespaceEntry* left = *static_cast<NamespaceEntry* const*>(a);
   const NamespaceEntry* right = *static_cast<NamespaceEntry* const*>(b);
   return compareStringNoCase(left->mName, right->mName);
}
} // namespace

// ---------------------------------------------------------------------------
// Entries

void NamespaceEntry::clear()
{
   mCode.reset();
   if (mKind == ScriptFunction)
   {
      delete[] const_cast<char*>(mUsage);
      mUsage = nullptr;
   }
   // A function whose code is gone behaves as one declared without a body.
   mFunctionOffset = 0;
}

const char* NamespaceEntry::execute(S32 argc, const char** argv, EvalState* state)
{
   if (mKind == ScriptFunction)
   {
      if (!mFunctionOffset || !mCode || !Con::hooks.runScriptFunction)
         return "";
      return Con::hooks.runScriptFunction(mCode.get(), mFunctionOffset, mName, mNamespace, argc, argv, mPackage);
   }

   if ((mMinArgs && argc < mMinArgs) || (mMaxArgs && argc > mMaxArgs))
   {
      Con::printWarningOfType(ConsoleMessageScript, "%s::%s - wrong number of arguments.", mNamespace->displayName(),
                              mName);
      Con::printWarningOfType(ConsoleMessageScript, "usage: %s", mUsage ? mUsage : "");
      return "";
   }

   // Shared by every number result: callers copy it before the next call.
   static char numberText[32];
   SimObject* object = state ? state->mThisObject : nullptr;
   switch (mKind)
   {
   case StringKind:
   {
      const char* result = mStringRoutine(object, argc, argv);
      return result ? result : "";
   }
   case IntKind:
      formatString(numberText, sizeof(numberText), "%d", mIntRoutine(object, argc, argv));
      return numberText;
   case FloatKind:
      formatString(numberText, sizeof(numberText), "%g", F64(mFloatRoutine(object, argc, argv)));
      return numberText;
   case VoidKind:
      mVoidRoutine(object, argc, argv);
      return "";
   case BoolKind:
      return mBoolRoutine(object, argc, argv) ? "1" : "0";
   default:
      return "";
   }
}

// ---------------------------------------------------------------------------
// The list of namespaces

static_assert(sizeof(Namespace) <= 104, "a namespace record per named object: keep it from growing");

Namespace* Namespace::find(StringEntry name, StringEntry package)
{
   if (Namespace* existing = namespaceIndex().find(name, package))
      return existing;
   void* memory = namespaceArena().allocate(sizeof(Namespace));
   setMemory(memory, 0, sizeof(Namespace));
   Namespace* created = static_cast<Namespace*>(memory);
   created->mName = name;
   created->mPackage = package;
   created->mNext = gNamespaceList;
   gNamespaceList = created;
   namespaceIndex().insert(created);
   if (package)
   {
      Namespace*& newest = packageLayers()[package];
      created->mNextLayer = newest;
      newest = created;
   }
   return created;
}

Namespace* Namespace::newestLayerOf(StringEntry package)
{
   const auto found = packageLayers().find(package);
   return found == packageLayers().end() ? nullptr : found->second;
}

void Namespace::createGlobalScope()
{
   gGlobalNamespace = find(nullptr, nullptr);
}

Namespace* Namespace::globalScope()
{
   if (!gGlobalNamespace)
      createGlobalScope();
   return gGlobalNamespace;
}

Namespace* Namespace::first()
{
   return gNamespaceList;
}

void Namespace::invalidateLookups()
{
   ++sGeneration;
   ++sCallSiteGeneration;
   ++gTableGeneration;
   lookupArena().releaseAllBlocks();
}

void Namespace::setParent(Namespace* parent)
{
   if (mParent == parent)
      return;
   if (mParent)
      --mParent->mChildCount;
   if (parent)
      ++parent->mChildCount;
   mParent = parent;
}

void Namespace::parentChanged()
{
   // A namespace no other one derives from, with no entries of its own (an
   // object's name, mostly): only its own lookup can change, and it borrows
   // its parent's table, so the other tables stay. Objects link and unlink
   // their names as they come and go.
   if (mChildCount || mEntries)
   {
      invalidateLookups();
      return;
   }
   ++sGeneration;
   if (mCachedBySite)
      ++sCallSiteGeneration;
   mLookupGeneration = gTableGeneration - 1;
}

// Rises with every change to entries, links or packages.
U32 Namespace::sGeneration = 1;
// Call sites that cache a resolved entry compare this one.
U32 Namespace::sCallSiteGeneration = 1;

// ---------------------------------------------------------------------------
// Lookup

NamespaceEntry* Namespace::findEntryUncached(StringEntry name) const
{
   for (const Namespace* walk = this; walk; walk = walk->mParent)
   {
      for (NamespaceEntry* entry = walk->mEntries; entry; entry = entry->mNext)
      {
         if (entry->mName == name)
            return entry;
      }
   }
   return nullptr;
}

void Namespace::rebuildLookup()
{
   if (!mEntries && mParent)
   {
      if (mParent->mLookupGeneration != gTableGeneration)
         mParent->rebuildLookup();
      mLookup = mParent->mLookup;
      mLookupSize = mParent->mLookupSize;
      mLookupMultiplier = mParent->mLookupMultiplier;
      mLookupGeneration = gTableGeneration;
      return;
   }

   // Counting through a scratch set keeps the rebuild linear: an entry is
   // visible when no nearer namespace of the chain has one of its name.
   static NameSet names;
   U32 total = 0;
   for (Namespace* walk = this; walk; walk = walk->mParent)
   {
      for (NamespaceEntry* entry = walk->mEntries; entry; entry = entry->mNext)
         ++total;
   }
   names.clear(total);
   U32 visible = 0;
   for (Namespace* walk = this; walk; walk = walk->mParent)
   {
      for (NamespaceEntry* entry = walk->mEntries; entry; entry = entry->mNext)
      {
         if (names.insert(entry->mName))
            ++visible;
      }
   }

   U32 size = visible + visible / 2 + 1;
   if (!(size & 1))
      ++size;
   mLookup = static_cast<NamespaceEntry**>(lookupArena().allocate(U32(sizeof(NamespaceEntry*) * size)));
   setMemory(mLookup, 0, sizeof(NamespaceEntry*) * size);
   mLookupSize = size;
   mLookupMultiplier = remainderMultiplier(size);

   for (Namespace* walk = this; walk; walk = walk->mParent)
   {
      for (NamespaceEntry* entry = walk->mEntries; entry; entry = entry->mNext)
      {
         U32 slot = slotOf(entry->mName, mLookupMultiplier, size);
         while (mLookup[slot] && mLookup[slot]->mName != entry->mName)
            slot = slot + 1 == size ? 0 : slot + 1;
         if (!mLookup[slot])
            mLookup[slot] = entry;
      }
   }
   mLookupGeneration = gTableGeneration;
}

U32 Namespace::lookupSize()
{
   if (mLookupGeneration != gTableGeneration)
      rebuildLookup();
   return mLookupSize;
}

NamespaceEntry* Namespace::findEntry(StringEntry name)
{
   if (mLookupGeneration != gTableGeneration)
      rebuildLookup();
   U32 slot = slotOf(name, mLookupMultiplier, mLookupSize);
   for (;;)
   {
      NamespaceEntry* entry = mLookup[slot];
      if (!entry || entry->mName == name)
         return entry;
      slot = slot + 1 == mLookupSize ? 0 : slot + 1;
   }
}

void Namespace::getEntryList(Vector<NamespaceEntry*>& list)
{
   if (mLookupGeneration != gTableGeneration)
      rebuildLookup();
   for (U32 i = 0; i < mLookupSize; ++i)
   {
      if (mLookup[i])
         list.pushBack(mLookup[i]);
   }
   if (list.count())
      sortArray(list.address(), list.count(), sizeof(NamespaceEntry*), compareEntriesByName);
}

const char* Namespace::completeName(const char* previousText, U32 typedLength, bool forward)
{
   if (mLookupGeneration != gTableGeneration)
      rebuildLookup();
   const char* best = nullptr;
   for (U32 i = 0; i < mLookupSize; ++i)
   {
      if (mLookup[i] && Con::isBetterCompletion(previousText, best, mLookup[i]->mName, typedLength, forward))
         best = mLookup[i]->mName;
   }
   return best;
}

// ---------------------------------------------------------------------------
// Entry creation

NamespaceEntry* Namespace::newEntry(StringEntry name)
{
   // Zeroed, with an empty code handle; entries are never destroyed.
   NamespaceEntry* entry = new (namespaceArena().allocate(sizeof(NamespaceEntry))) NamespaceEntry();
   entry->mNamespace = this;
   entry->mName = name;
   entry->mKind = NamespaceEntry::Unset;
   entry->mPackage = mPackage;
   entry->mNext = mEntries;
   mEntries = entry;
   return entry;
}

NamespaceEntry* Namespace::createLocalEntry(StringEntry name)
{
   for (NamespaceEntry* entry = mEntries; entry; entry = entry->mNext)
   {
      if (entry->mName == name)
      {
         entry->clear();
         return entry;
      }
   }
   return newEntry(name);
}

void Namespace::addScriptFunction(StringEntry name, const Ref<CodeBlock>& code, U32 functionOffset,
                                  const char* documentation)
{
   NamespaceEntry* entry = createLocalEntry(name);
   invalidateLookups();
   entry->mUsage = documentation ? duplicateString(documentation) : nullptr;
   entry->mCode = code;
   entry->mFunctionOffset = functionOffset;
   entry->mMinArgs = 0;
   entry->mMaxArgs = 0;
   entry->mKind = NamespaceEntry::ScriptFunction;
}

#define KORVAL_ADD_COMMAND(RoutineType, member, kind)                                                         \
   void Namespace::addCommand(StringEntry name, RoutineType routine, const char* usage, S32 minArgs, S32 maxArgs) \
   {                                                                                                          \
      NamespaceEntry* entry = createLocalEntry(name);                                                         \
      invalidateLookups();                                                                                    \
      entry->mUsage = usage;                                                                                  \
      entry->mMinArgs = minArgs;                                                                              \
      entry->mMaxArgs = maxArgs;                                                                              \
      entry->member = routine;                                                                                \
      entry->mKind = kind;                                                                                    \
   }

KORVAL_ADD_COMMAND(StringRoutine, mStringRoutine, NamespaceEntry::StringKind)
KORVAL_ADD_COMMAND(IntRoutine, mIntRoutine, NamespaceEntry::IntKind)
KORVAL_ADD_COMMAND(FloatRoutine, mFloatRoutine, NamespaceEntry::FloatKind)
KORVAL_ADD_COMMAND(VoidRoutine, mVoidRoutine, NamespaceEntry::VoidKind)
KORVAL_ADD_COMMAND(BoolRoutine, mBoolRoutine, NamespaceEntry::BoolKind)

#undef KORVAL_ADD_COMMAND

void Namespace::addGroupEntry(const char* groupName, const char* description)
{
   const size_t nameLength = stringLength(groupName) + 16;
   char* entryName = new char[nameLength];
   formatString(entryName, nameLength, "%s_%u", groupName, gGroupCounter++);
   NamespaceEntry* entry = createLocalEntry(StringTable::intern(entryName, false));
   delete[] entryName;
   invalidateLookups();
   const char*& lastDescription = lastGroupDescriptions()[this];
   if (description)
      lastDescription = description;
   entry->mUsage = description ? description : lastDescription;
   entry->mMinArgs = -1;
   entry->mMaxArgs = -2;
   entry->mKind = NamespaceEntry::GroupMarker;
   entry->mGroupName = groupName;
}

void Namespace::resetGroupCounter()
{
   gGroupCounter = 0;
}

void Namespace::clearEntries()
{
   for (NamespaceEntry* entry = mEntries; entry; entry = entry->mNext)
      entry->clear();
   // A script's class documentation goes with the functions it came with.
   if (mDocumentationOwned)
   {
      delete[] const_cast<char*>(mDocumentation);
      mDocumentation = nullptr;
      mDocumentationOwned = false;
   }
}

// ---------------------------------------------------------------------------
// Class links

Namespace* Namespace::bottomLayer()
{
   // Package layers carry the name of the namespace they are spliced under.
   Namespace* walk = this;
   while (walk->mParent && walk->mParent->mName == mName)
      walk = walk->mParent;
   return walk;
}

bool Namespace::classLinkTo(Namespace* parent)
{
   Namespace* bottom = bottomLayer();
   if (bottom->mParent && bottom->mParent != parent)
   {
      Con::printError("Error: cannot change namespace parent linkage of %s from %s to %s.", bottom->displayName(),
                      bottom->mParent->displayName(), parent ? parent->displayName() : "(null)");
      return false;
   }
   // A namespace above itself would make every lookup through it loop forever
   // (an object named after its own class, or after a class above its own).
   // Linking one under itself is no link at all and fails quietly.
   for (Namespace* walk = parent; walk; walk = walk->mParent)
   {
      if (walk == bottom || walk == this)
      {
         if (parent != walk)
            Con::printError("Error: cannot link namespace %s under %s, which already derives from it.",
                            bottom->displayName(), parent->displayName());
         return false;
      }
   }
   ++mLinkCount;
   // Linked again to the parent it has: nothing any lookup finds changes.
   if (bottom->mParent != parent)
   {
      bottom->setParent(parent);
      bottom->parentChanged();
   }
   return true;
}

bool Namespace::unlinkClass(Namespace* parent)
{
   Namespace* bottom = bottomLayer();
   if (bottom->mParent && bottom->mParent != parent)
   {
      Con::printError("Namespace::unlinkClass - cannot unlink namespace parent linkage for %s for %s.",
                      bottom->displayName(), bottom->mParent->displayName());
      return false;
   }
   // An unlink without a link to undo would leave the count below zero and
   // make the next link permanent.
   if (mLinkCount <= 0)
      return false;
   if (--mLinkCount == 0 && bottom->mParent)
   {
      bottom->setParent(nullptr);
      bottom->parentChanged();
   }
   return true;
}

// ---------------------------------------------------------------------------
// Call-stack text

void Namespace::backtraceText()
{
   Vector<char> text;
   auto append = [&text](const char* part) {
      const U32 length = U32(stringLength(part));
      const U32 at = text.count();
      text.setCount(at + length);
      copyMemory(text.address() + at, part, length);
   };
   append("BackTrace: ");
   for (U32 i = 0; i < gEvalState.mStack.count(); ++i)
   {
      const VariableTable* frame = gEvalState.mStack[i];
      // Frames that run in an outer call's scope have no function name to show.
      if (!frame->mScopeName)
         continue;
      append("->");
      if (frame->mScopeNamespace && frame->mScopeNamespace->mName)
      {
         append(frame->mScopeNamespace->mName);
         append("::");
      }
      append(frame->mScopeName);
   }
   text.pushBack(0);
   Con::printNormal("%s", text.address());
}

// ---------------------------------------------------------------------------
// Console entry points

namespace Con
{
Namespace* findNamespace(const char* name)
{
   if (!name)
      return Namespace::globalScope();
   return Namespace::find(StringTable::intern(name, false), nullptr);
}

bool chainNamespaces(Namespace* parent, Namespace* child)
{
   if (!parent || !child)
      return false;
   return child->classLinkTo(parent);
}

bool chainNamespacesByName(const char* parentName, const char* childName)
{
   return chainNamespaces(findNamespace(parentName), findNamespace(childName));
}

bool unchainNamespacesByName(const char* parentName, const char* childName)
{
   Namespace* parent = findNamespace(parentName);
   Namespace* child = findNamespace(childName);
   return parent && child && child->unlinkClass(parent);
}

bool functionExists(const char* name)
{
   StringEntry entryName = name ? StringTable::find(name, false) : nullptr;
   return entryName && Namespace::globalScope()->findEntry(entryName);
}

#define KORVAL_ADD_COMMAND_BY_NAME(function, RoutineType)                                                     \
   void function(const char* className, const char* name, RoutineType routine, const char* usage, S32 minArgs, \
                 S32 maxArgs)                                                                                 \
   {                                                                                                          \
      findNamespace(className)->addCommand(StringTable::intern(name, false), routine, usage, minArgs, maxArgs); \
   }

KORVAL_ADD_COMMAND_BY_NAME(addStringCommand, StringRoutine)
KORVAL_ADD_COMMAND_BY_NAME(addIntCommand, IntRoutine)
KORVAL_ADD_COMMAND_BY_NAME(addFloatCommand, FloatRoutine)
KORVAL_ADD_COMMAND_BY_NAME(addVoidCommand, VoidRoutine)
KORVAL_ADD_COMMAND_BY_NAME(addBoolCommand, BoolRoutine)

#undef KORVAL_ADD_COMMAND_BY_NAME

void addCommandGroup(const char* className, const char* groupName, const char* description)
{
   findNamespace(className)->addGroupEntry(groupName, description);
}
} // namespace Con
