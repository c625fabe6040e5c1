// Script variables and call frames: the variable tables (global "$" names and
// the "%" locals of each running script function), their entries with cached
// numbers or native storage, the long texts lent to native routines where
// they lie, and the interpreter's evaluation state.
#pragma once

#include "console/textNumbers.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class CodeBlock;
class Namespace;
class SimObject;
class VariableTable;
struct EvalState;

// A float variable's integer value: truncated toward zero. NaN and values
// beyond the 32-bit range give -2147483648, what the processor's own
// conversion gives, without the undefined conversion in C++. Every float
// store sets it, so where there is SSE the one instruction does it.
inline S32 variableIntOf(F32 value)
{
#if defined(__SSE__)
   return _mm_cvtt_ss2si(_mm_set_ss(value));
#else
   return value > -2147483904.0f && value < 2147483648.0f ? S32(value) : S32(-2147483647 - 1);
#endif
}

class VariableEntry
{
public:
   // Kinds below 0; 0 and above is the console type id of bound native storage.
   static const S32 TextKind = -1;
   static const S32 FloatKind = -2;
   static const S32 IntKind = -3;

   explicit VariableEntry(StringEntry name);
   ~VariableEntry();
   VariableEntry(const VariableEntry&) = delete;
   VariableEntry& operator=(const VariableEntry&) = delete;

   bool isBound() const { return mKind >= 0; }

   void setText(const char* text);
   // The same, with the text's length and what it parses to when known.
   void setText(const char* text, U32 length, TextNumbers numbers);
   // A text buffer up to this size stays with a variable that is set to a
   // number, for its next text; larger ones are freed.
   static const U32 KeptBufferLength = 64;

   // A number set on a plain variable needs no call.
   void setInt(S32 value)
   {
      if (mKind >= 0 || mBufferLength > KeptBufferLength)
      {
         setIntOther(value);
         return;
      }
      mInt = value;
      mFloat = F32(value);
      mKind = IntKind;
   }
   void setFloat(F32 value)
   {
      if (mKind >= 0 || mBufferLength > KeptBufferLength)
      {
         setFloatOther(value);
         return;
      }
      mFloat = value;
      mInt = variableIntOf(value);
      mKind = FloatKind;
   }
   // A number's text is made when it is read (in a result text of the string
   // stack, valid until the next console call).
   const char* getText() const;
   S32 getInt() const;
   F32 getFloat() const;
   // What the text getText gives parses to, when that is known without parsing.
   TextNumbers textNumbers() const;
   // Length of the text of a text value (not of a number or bound value).
   U32 textLength() const { return mTextLength; }

   // The text becomes its own tail, from tail (which lies in the text) to its
   // end, without moving a byte: false, and nothing changed, when tail lies
   // outside the text or a terminator comes before the text's end (the tail
   // as a routine's result reads only up to it).
   bool keepTail(const char* tail);

   // Turns the entry into a view of native storage of a console type.
   void bind(S32 typeId, void* address);
   // Back to the value of a new entry: the empty text, numbers 0, not bound.
   void clearValue();

   StringEntry mName;
   VariableEntry* mNext = nullptr;
   S32 mKind = TextKind;
   // The entry is a live variable only while this equals its table's
   // generation; an older one is a local of a call that has returned.
   U32 mGeneration = 0;
   // Owned buffer, or the shared empty text.
   char* mText;
   S32 mInt = 0;
   F32 mFloat = 0;
   // Size of the owned buffer, which begins mTextOffset bytes before mText
   // (a front keepTail trimmed off).
   U32 mBufferLength = 0;
   U32 mTextLength = 0;
   U32 mTextOffset = 0;
   // Calls the text is lent to (TextLends): until they end, a write leaves
   // the lent buffer as it is.
   U32 mLends = 0;
   void* mNativeAddress = nullptr;

private:
   friend class TextLends;
   char* ownedBuffer() const { return mText - mTextOffset; }
   // Before the text or its buffer changes: a lent buffer goes to its lends.
   void releaseLentText();
   // Before a new text is written: the buffer from its start, not lent.
   __attribute__((noinline, cold)) void prepareBufferForWrite();
   void releaseText();
   void setIntOther(S32 value);
   void setFloatOther(F32 value);
};

// Variables' long texts handed to native routines where they lie, instead
// of copied onto the string stack. Each lend belongs to the call it was made
// for, at a run depth (script run by the routine runs deeper), and ends when
// that call has ended. A write to a lent variable (the routine storing a
// token in it, an eval) gives the variable a new buffer and leaves the lent
// one to the lend, which frees it when it ends: the routine never sees its
// argument change.
class TextLends
{
public:
   static const U32 Capacity = 32;

   bool any() const { return mCount != 0; }
   // False, and nothing lent, when Capacity lends are open.
   bool lend(VariableEntry* entry, U32 depth);
   // Ends the lends made at depth or deeper.
   void endFrom(U32 depth);
   // The variable of the last lend, made at depth or deeper, while it still
   // holds the text lent; else null.
   VariableEntry* heldFrom(U32 depth) const;
   // A routine's result lying in the text the last lend's variable holds:
   // kept for the call's end to place (takeHeldResult) instead of copied;
   // false for any other result.
   bool holdResult(const char* result);
   const char* takeHeldResult()
   {
      const char* result = mHeldResult;
      mHeldResult = nullptr;
      return result;
   }

private:
   friend class VariableEntry;
   // The variable gives up its lent buffer to its lends.
   void release(VariableEntry* entry);

   struct Lend
   {
      // Null once the variable gave the buffer up: the lend frees it then.
      VariableEntry* entry;
      char* buffer;
      U32 depth;
   };
   Lend mLends[Capacity];
   U32 mCount = 0;
   const char* mHeldResult = nullptr;
};

extern TextLends gTextLends;

struct VariableHashData
{
   // The table that made the buckets: only it grows or frees them, whichever
   // table sharing them adds a variable.
   VariableTable* owner;
   U32 bucketCount;
   // Turns the remainder by bucketCount into multiplications.
   U64 bucketDivisor;
   // Live entries; entries of returned calls kept for reuse are counted apart.
   U32 entryCount;
   U32 retiredCount;
   // Bumped when a frame's call returns: its entries stay in their buckets,
   // so the next call at that depth finds its locals where they were.
   U32 generation;
   // The entries the first parameters of the last call went to; the next call
   // of the same function at this depth finds them here without hashing.
   static const U32 RememberedParameters = 4;
   VariableEntry* parameters[RememberedParameters];
   VariableEntry** buckets;
   // Slots of the bucket array, which keeps its size when the table is reset.
   U32 bucketCapacity;
   // A bit for each of the first 64 buckets that may hold entries, so a
   // call's frame is emptied without walking every bucket.
   U64 usedBuckets;
};

class VariableTable
{
public:
   static const U32 InitialBucketCount = 15;

   explicit VariableTable(EvalState* state);
   // A table over the variables of another (a frame running in an outer
   // call's scope); it neither owns nor frees them.
   VariableTable(EvalState* state, VariableTable* sharedWith);
   ~VariableTable();
   VariableTable(const VariableTable&) = delete;
   VariableTable& operator=(const VariableTable&) = delete;

   VariableEntry* lookup(StringEntry name) const;
   VariableEntry* add(StringEntry name);
   // The same for the parameter at position of a call starting in this frame,
   // whose value the caller sets at once (so an entry of the last call comes
   // back without being emptied first).
   VariableEntry* addParameter(U32 position, StringEntry name)
   {
      VariableHashData& data = *mHashData;
      VariableEntry* entry = position < VariableHashData::RememberedParameters ? data.parameters[position] : nullptr;
      if (!entry || entry->mName != name)
         return addRememberedParameter(position, name);
      if (entry->mGeneration != data.generation)
      {
         entry->mGeneration = data.generation;
         --data.retiredCount;
         ++data.entryCount;
      }
      return entry;
   }
   void remove(VariableEntry* entry);
   // Frees every entry; the bucket count goes back to 15 (the bucket array keeps its size).
   void reset();
   // Empties a frame whose call returned: a few entries stay in place, hidden,
   // and come back emptied when the next call adds their names; more than
   // that, or a grown table, is reset.
   void retireLocals()
   {
      VariableHashData& data = *mHashData;
      const U32 kept = data.entryCount + data.retiredCount;
      if (kept > MaxRetiredEntries || data.bucketCount != InitialBucketCount || data.generation == ~0u)
      {
         resetRetired();
         return;
      }
      ++data.generation;
      data.retiredCount = kept;
      data.entryCount = 0;
   }
   static const U32 MaxRetiredEntries = 16;

   void setVariable(StringEntry name, const char* text);
   // The text, or "" (with the undefined-variable warning when it is enabled).
   const char* getVariable(StringEntry name, bool* found = nullptr) const;
   // "$" is put in front of the name unless it has one.
   VariableEntry* addBoundVariable(const char* name, S32 typeId, void* address);

   // Lines "name = value;" of every matching variable, sorted by name without
   // letter case: to the file (CR LF line ends, appended when asked) or, with no
   // file name, to the console. True when the file was written.
   bool exportVariables(const char* wildcard, const char* fileName, bool append);
   void deleteVariables(const char* wildcard);
   const char* completeName(const char* previousText, U32 typedLength, bool forward) const;

   U32 bucketCount() const { return mHashData->bucketCount; }
   U32 entryCount() const { return mHashData->entryCount; }
   bool ownsVariables() const { return mOwnsHashData; }
   // Every entry, in no particular order.
   void collect(Vector<VariableEntry*>& entries) const;

   EvalState* mState;
   StringEntry mScopeName = nullptr;
   Namespace* mScopeNamespace = nullptr;
   CodeBlock* mCode = nullptr;
   U32 mInstruction = 0;

private:
   friend struct EvalState;
   // Only on the owner of the buckets: the first buckets are its own.
   void rehash(U32 newBucketCount);
   void resetRetired();
   VariableEntry* addRememberedParameter(U32 position, StringEntry name);

   // The next table kept for reuse while this one waits for a call.
   VariableTable* mNextSpare = nullptr;
   // Its own or, for a shared frame, the other table's.
   VariableHashData* mHashData;
   bool mOwnsHashData = true;
   // Kept in the table itself, so a call's frame reaches its first buckets
   // without following pointers to separate blocks.
   VariableHashData mOwnData;
   VariableEntry* mFirstBuckets[InitialBucketCount];
};

// The interpreter's global state: this-object, trace flag, the global
// variables and the stack of call frames.
struct EvalState
{
   EvalState();
   ~EvalState();
   EvalState(const EvalState&) = delete;
   EvalState& operator=(const EvalState&) = delete;

   // Every script call opens and closes a frame: a spare table is taken and
   // given back without a call.
   void pushFrame(StringEntry functionName, Namespace* nameSpace)
   {
      VariableTable* frame = mSpareFrames ? takeSpareFrame() : new VariableTable(this);
      frame->mScopeName = functionName;
      frame->mScopeNamespace = nameSpace;
      mStack.pushBack(frame);
   }
   // A frame sharing the variables of the frame at stackIndex (0 = outermost);
   // false, and nothing pushed, when there is no such frame.
   bool pushFrameRef(U32 stackIndex);
   void popFrame()
   {
      if (!mStack.count())
         return;
      VariableTable* frame = mStack.last();
      mStack.popBack();
      if (frame->mOwnsHashData)
      {
         frame->retireLocals();
         frame->mNextSpare = mSpareFrames;
         mSpareFrames = frame;
      }
      else
         delete frame;
   }
   U32 frameCount() const { return mStack.count(); }
   VariableTable* innermostFrame() const { return mStack.count() ? mStack[mStack.count() - 1] : nullptr; }

   SimObject* mThisObject = nullptr;
   bool mTraceOn = false;
   VariableTable mGlobalVars;
   Vector<VariableTable*> mStack;

private:
   VariableTable* takeSpareFrame()
   {
      VariableTable* frame = mSpareFrames;
      mSpareFrames = frame->mNextSpare;
      frame->mCode = nullptr;
      frame->mInstruction = 0;
      return frame;
   }

   // Frame tables kept for reuse, so a call does not allocate its table.
   // A list through their mNextSpare.
   VariableTable* mSpareFrames = nullptr;
};

extern EvalState gEvalState;

namespace Con
{
// True between start-up and shut-down, except while a print is handed out.
extern bool gActive;
// The next line written to the log file is preceded by a dated header.
extern bool gNewLogFile;
// Closes the log file (shut-down); the log mode stays.
void closeLogFile();

// Console settings scripts reach as bound variables.
// "$Con::logBufferEnabled": printed lines go to the log buffer.
extern bool gLogBufferEnabled;
// "$Con::maxLogLines": the log buffer keeps at most this many of the latest
// lines (none at 0 or below).
extern S32 gMaxLogLines;
// "$Con::printLevel": for scripts only.
extern S32 gPrintLevel;
// "$Con::warnUndefinedVariables": reading an undefined variable warns.
extern bool gWarnUndefinedVariables;
// "$Con::File" and "$Con::Root": file and root folder of the running script,
// kept by the interpreter.
extern StringEntry gCurrentFile;
extern StringEntry gCurrentRoot;
} // namespace Con
