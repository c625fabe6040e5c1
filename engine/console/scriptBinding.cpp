// Script binding records: their program-wide list and their turning into
// namespace entries at console start-up, in an order fixed by source path.
#include "console/scriptBinding.h"

#include "console/namespace.h"
#include "platform/platformString.h"

namespace
{
// Constant-initialised, so records built by any static initialiser find it ready.
ScriptBindingRecord* gRecordList = nullptr;
U32 gRecordSequence = 0;

// The source path from its "engine/" folder on, so the order is the same
// wherever the tree is checked out.
const char* sourceKey(const char* path)
{
   if (!path)
      return "";
   const char* key = path;
   for (const char* at = path; (at = findSubstring(at, "engine/")) != nullptr; ++at)
   {
      if (at == path || at[-1] == '/')
         key = at;
   }
   return key;
}

S32 compareRecords(const void* a, const void* b)
{
   const ScriptBindingRecord* left = *static_cast<ScriptBindingRecord* const*>(a);
   const ScriptBindingRecord* right = *static_cast<ScriptBindingRecord* const*>(b);
   const S32 byPath = compareString(sourceKey(left->sourceFile()), sourceKey(right->sourceFile()));
   if (byPath)
      return byPath;
   return left->sequence() < right->sequence() ? -1 : (left->sequence() > right->sequence() ? 1 : 0);
}

bool sameText(const char* a, const char* b)
{
   if (!a || !b)
      return a == b;
   return compareString(a, b) == 0;
}
} // namespace

void ScriptBindingRecord::link(const char* className, const char* name, const char* usage, S32 minArgs, S32 maxArgs,
                               const char* sourceFile)
{
   mClassName = className;
   mName = name;
   mUsage = usage;
   mMinArgs = minArgs;
   mMaxArgs = maxArgs;
   mSourceFile = sourceFile;
   mSequence = gRecordSequence++;
   mNext = gRecordList;
   gRecordList = this;
}

#define KORVAL_BINDING_RECORD(RoutineType, member)                                                            \
   ScriptBindingRecord::ScriptBindingRecord(const char* className, const char* name, RoutineType routine,      \
                                            const char* usage, S32 minArgs, S32 maxArgs, const char* sourceFile) \
   {                                                                                                          \
      member = routine;                                                                                       \
      link(className, name, usage, minArgs, maxArgs, sourceFile);                                             \
   }

KORVAL_BINDING_RECORD(StringRoutine, mStringRoutine)
KORVAL_BINDING_RECORD(IntRoutine, mIntRoutine)
KORVAL_BINDING_RECORD(FloatRoutine, mFloatRoutine)
KORVAL_BINDING_RECORD(VoidRoutine, mVoidRoutine)
KORVAL_BINDING_RECORD(BoolRoutine, mBoolRoutine)

#undef KORVAL_BINDING_RECORD

ScriptBindingRecord::ScriptBindingRecord(const char* className, const char* groupName, const char* description,
                                         const char* sourceFile)
{
   mIsGroup = true;
   link(className, groupName, description, -1, -2, sourceFile);
}

void ScriptBindingRecord::sortRecords(ScriptBindingRecord** records, U32 count)
{
   if (count > 1)
      sortArray(records, count, sizeof(ScriptBindingRecord*), compareRecords);
}

ScriptBindingRecord* const* ScriptBindingRecord::orderedRecords(U32& count)
{
   static Vector<ScriptBindingRecord*> records;
   records.setCount(0);
   for (ScriptBindingRecord* record = gRecordList; record; record = record->mNext)
      records.pushBack(record);
   count = records.count();
   sortRecords(records.address(), count);
   return records.address();
}

void ScriptBindingRecord::setupAll()
{
   U32 count = 0;
   ScriptBindingRecord* const* records = orderedRecords(count);
   // Numbering group entries from 0 gives every start-up the same names.
   Namespace::resetGroupCounter();
   setupInOrder(records, count);
}

void ScriptBindingRecord::setupInOrder(ScriptBindingRecord* const* records, U32 count)
{
   // Each entry goes to the head of its namespace's list, so taking the
   // records from the last to the first leaves every list in record order; of
   // two records with one name, the earlier one is set up last and wins.
   for (U32 i = count; i-- > 0;)
   {
      ScriptBindingRecord* record = records[i];
      const char* description = record->mUsage;
      if (record->mIsGroup && !description)
      {
         // A closing record takes the description of its own opening record.
         for (U32 j = i; j-- > 0;)
         {
            const ScriptBindingRecord* opening = records[j];
            if (opening->mIsGroup && opening->mUsage && sameText(opening->mName, record->mName) &&
                sameText(opening->mClassName, record->mClassName))
            {
               description = opening->mUsage;
               break;
            }
         }
      }
      setupOne(record, description);
   }
}

void ScriptBindingRecord::setupOne(ScriptBindingRecord* record, const char* description)
{
   const char* className = record->mClassName;
   if (record->mStringRoutine)
      Con::addStringCommand(className, record->mName, record->mStringRoutine, record->mUsage, record->mMinArgs,
                            record->mMaxArgs);
   else if (record->mIntRoutine)
      Con::addIntCommand(className, record->mName, record->mIntRoutine, record->mUsage, record->mMinArgs,
                         record->mMaxArgs);
   else if (record->mFloatRoutine)
      Con::addFloatCommand(className, record->mName, record->mFloatRoutine, record->mUsage, record->mMinArgs,
                           record->mMaxArgs);
   else if (record->mVoidRoutine)
      Con::addVoidCommand(className, record->mName, record->mVoidRoutine, record->mUsage, record->mMinArgs,
                          record->mMaxArgs);
   else if (record->mBoolRoutine)
      Con::addBoolCommand(className, record->mName, record->mBoolRoutine, record->mUsage, record->mMinArgs,
                          record->mMaxArgs);
   else
      Con::addCommandGroup(className, record->mName, description);
}
