// Script bindings: the static records through which native routines become
// global script functions and class methods, and the result and argument
// texts those routines work with.
//
// Declaring a binding
// -------------------
//   SCRIPT_FUNCTION(name, Type, minArgs, maxArgs, "usage")
//   {
//      ...body, sees const ScriptArgs& args...
//   }
//   SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, "usage")
//   {
//      ...body, also sees Class* object...
//   }
// For example, from console/objects/simSetBindings.cpp (the engine code of
// SimSet stays in simSet.cpp):
//   SCRIPT_METHOD(SimSet, getObject, S32, 3, 3, "(objIndex) The id of the member at that index.")
//   {
//      const S32 index = args.getInt(0);
//      if (index < 0 || U32(index) >= object->count())
//      {
//         Con::printNormal("Set::getObject index out of range.");
//         return -1;
//      }
//      return S32(object->at(U32(index))->getId());
//   }
//
// - name is the script name, written as a plain word ("getWord", not a text).
// - Type is one of the five kinds and fixes how the result reaches the script:
//     const char*  the text itself (see "Results" below)
//     S32          "%d"
//     F32          "%g" (C locale)
//     bool         "1" or "0"
//     void         ""
// - args (console/scriptArgs.h) holds the script's own arguments, indexed from
//   0 for the first one: args.count(), args.text(i), args.getInt(i),
//   args.getFloat(i), args.getBool(i) (converted as the language converts,
//   each with a fallback for an argument not passed), args.findObject<T>(i)
//   (null for none or another class) and, for a binding that refuses a bad
//   argument, args.getObject<T>(i), args.readInt(i, value) and
//   args.readFloat(i, value), which print the usage line (below) on a miss.
//   args.texts() hands the script's arguments on; args.callVector() and
//   args.callCount() are the call as received (the function name, for
//   methods the object's id, then the script's arguments), for a binding that
//   forwards the whole call.
// - minArgs and maxArgs count the whole call, the name and for methods the
//   object included: a method of two script arguments is 4, 4. A maximum of 0
//   means no upper bound. A call outside the range prints "<Namespace>::<name>
//   - wrong number of arguments." and "usage: <usage>" (the global namespace
//   reads "(null)") and the body is not run. A refused argument prints
//   "<Class>::<name> - argument <n> ("<text>") is not <what>." and the same
//   usage line.
// - The argument texts are read-only: a routine that edits a text edits its
//   own copy.
// - Methods run on the object the call names; the interpreter checks that it
//   exists and is of the class before the body runs.
// - Where bindings stand: a script-visible class X keeps its engine code in
//   X.cpp and its bindings in XBindings.cpp beside it; bindings of a service
//   of a layer below the console (platform, core, math) stand in
//   console/library/, since that layer builds without the console. A binding
//   in any file not named *Bindings.cpp, through these forms, a macro built on
//   them or run-time registration, fails the test layers.bindingsInBindingFiles
//   (cmake/layers/checkBindings.py).
//
// Groups bracket related bindings for the documentation:
//   SCRIPT_GROUP_BEGIN(Group, "description")  ...bindings...  SCRIPT_GROUP_END(Group)
//   SCRIPT_CLASS_GROUP_BEGIN(Class, Group, "description") ... SCRIPT_CLASS_GROUP_END(Class, Group)
// The closing record takes the description of its own opening record.
//
// Registration
// ------------
// Every form builds one static ScriptBindingRecord. Con::startUp turns them all
// into namespace entries (ScriptBindingRecord::setupAll). The engine is linked
// whole into korval and every test binary, so a binding in a file nothing else
// refers to is still registered. The order never depends on the order of
// static initialisers: records are taken by source path (the part from
// "engine/"), then in the order they stand in their file; each namespace's entry
// list ends in that order. Of two records with one name in one namespace, the
// earlier one in that order wins. Con::add*Command registers at run time.
//
// Results
// -------
// A text routine returns one of: a text that outlives the call (a literal, an
// interned name, an object's stored field), one of its own arguments, or text
// written into Con::reserveResultText(size) / Con::copyResultText(text). Up to
// 512 bytes go to the call's result slot, larger sizes to the large-result
// buffer; either way the routine may write size bytes.
//
// Arguments for nested calls are built with Con::reserveArgText(size),
// Con::intToArgText(value) and Con::floatToArgText(value).
//
// Lifetime
// --------
// Argument texts stay valid for the whole routine, whatever script it runs
// meanwhile (a callback, Con::executeFunction, Con::execute, an evaluation, a
// frame drawn): the call's argument frame stays open while the routine runs,
// so that script writes its texts above it, and a buffer the string stack
// grows out of is kept until no frame is open. Reserved texts are written
// where script run later writes too: reserve the result last. The text
// Con::executeFunction and Con::execute return to native code lasts until the
// next console call.
#pragma once

#include "console/scriptArgs.h"
#include "core/stringTable.h"
#include "platform/types.h"

class SimObject;

typedef const char* (*StringRoutine)(SimObject* object, S32 argc, const char** argv);
typedef S32 (*IntRoutine)(SimObject* object, S32 argc, const char** argv);
typedef F32 (*FloatRoutine)(SimObject* object, S32 argc, const char** argv);
typedef void (*VoidRoutine)(SimObject* object, S32 argc, const char** argv);
typedef bool (*BoolRoutine)(SimObject* object, S32 argc, const char** argv);

class ScriptBindingRecord
{
public:
   // The five binding kinds. className is null for a global function.
   ScriptBindingRecord(const char* className, const char* name, StringRoutine routine, const char* usage,
                       S32 minArgs, S32 maxArgs, const char* sourceFile);
   ScriptBindingRecord(const char* className, const char* name, IntRoutine routine, const char* usage,
                       S32 minArgs, S32 maxArgs, const char* sourceFile);
   ScriptBindingRecord(const char* className, const char* name, FloatRoutine routine, const char* usage,
                       S32 minArgs, S32 maxArgs, const char* sourceFile);
   ScriptBindingRecord(const char* className, const char* name, VoidRoutine routine, const char* usage,
                       S32 minArgs, S32 maxArgs, const char* sourceFile);
   ScriptBindingRecord(const char* className, const char* name, BoolRoutine routine, const char* usage,
                       S32 minArgs, S32 maxArgs, const char* sourceFile);
   // A group record: an opening one carries the description, a closing one
   // passes null and takes its opening record's description.
   ScriptBindingRecord(const char* className, const char* groupName, const char* description,
                       const char* sourceFile);

   ScriptBindingRecord(const ScriptBindingRecord&) = delete;
   ScriptBindingRecord& operator=(const ScriptBindingRecord&) = delete;

   // Turns every record of the program into a namespace entry; Con::startUp
   // calls it once.
   static void setupAll();
   // The same for the given records only, taken in exactly the given order
   // (the first one stands first in its namespace's list).
   static void setupInOrder(ScriptBindingRecord* const* records, U32 count);

   // Every record of the program, ordered by source path, then by their order
   // within the file. The array lives until the next call.
   static ScriptBindingRecord* const* orderedRecords(U32& count);
   // Puts records into that order, whatever order they come in.
   static void sortRecords(ScriptBindingRecord** records, U32 count);

   const char* className() const { return mClassName; }
   const char* name() const { return mName; }
   const char* usage() const { return mUsage; }
   const char* sourceFile() const { return mSourceFile; }
   bool isGroup() const { return mIsGroup; }
   U32 sequence() const { return mSequence; }

private:
   void link(const char* className, const char* name, const char* usage, S32 minArgs, S32 maxArgs,
             const char* sourceFile);
   static void setupOne(ScriptBindingRecord* record, const char* description);

   StringRoutine mStringRoutine = nullptr;
   IntRoutine mIntRoutine = nullptr;
   FloatRoutine mFloatRoutine = nullptr;
   VoidRoutine mVoidRoutine = nullptr;
   BoolRoutine mBoolRoutine = nullptr;
   bool mIsGroup = false;
   S32 mMinArgs = 0;
   S32 mMaxArgs = 0;
   const char* mUsage = nullptr;
   const char* mName = nullptr;
   const char* mClassName = nullptr;
   const char* mSourceFile = nullptr;
   // Order of construction across the program; only its order within one
   // file is meaningful.
   U32 mSequence = 0;
   ScriptBindingRecord* mNext = nullptr;
};

namespace Con
{
// Result text of a native routine: size bytes to write into (see above).
char* reserveResultText(U32 size);
// text copied into a reserved result.
char* copyResultText(const char* text);
// length bytes of text (not terminated there) copied into a terminated result.
char* copyResultText(const char* text, U32 length);
// size bytes for an argument text of a nested call.
char* reserveArgText(U32 size);
// "%d" and "%g" texts for nested-call arguments.
char* intToArgText(S32 value);
char* floatToArgText(F64 value);
} // namespace Con

// Each routine builds the binding's ScriptArgs and hands it to the body; the
// body is a static function with one caller, so the compiler folds the two.
#define SCRIPT_FUNCTION(name, Type, minArgs, maxArgs, usage)                                                  \
   static Type scriptFunctionBody_##name(const ScriptArgs& args);                                            \
   static Type scriptFunction_##name(SimObject*, S32 argc, const char** argv)                                \
   {                                                                                                          \
      return scriptFunctionBody_##name(ScriptArgs(argc, argv, 1, nullptr, #name, usage));                    \
   }                                                                                                          \
   static ScriptBindingRecord scriptFunctionRecord_##name(nullptr, #name, &scriptFunction_##name, usage,     \
                                                          minArgs, maxArgs, __FILE__);                        \
   static Type scriptFunctionBody_##name(const ScriptArgs& args)

#define SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                                             \
   static Type scriptMethodBody_##Class##_##name(Class* object, const ScriptArgs& args);                     \
   static Type scriptMethod_##Class##_##name(SimObject* object, S32 argc, const char** argv)                 \
   {                                                                                                          \
      return scriptMethodBody_##Class##_##name(static_cast<Class*>(object),                                  \
                                               ScriptArgs(argc, argv, 2, #Class, #name, usage));              \
   }                                                                                                          \
   static ScriptBindingRecord scriptMethodRecord_##Class##_##name(#Class, #name, &scriptMethod_##Class##_##name, \
                                                                  usage, minArgs, maxArgs, __FILE__);         \
   static Type scriptMethodBody_##Class##_##name(Class* object, const ScriptArgs& args)

#define SCRIPT_GROUP_BEGIN(group, description)                                                                \
   static ScriptBindingRecord scriptGroupBegin_##group(nullptr, #group, description, __FILE__)

#define SCRIPT_GROUP_END(group)                                                                               \
   static ScriptBindingRecord scriptGroupEnd_##group(nullptr, #group, nullptr, __FILE__)

#define SCRIPT_CLASS_GROUP_BEGIN(Class, group, description)                                                   \
   static ScriptBindingRecord scriptGroupBegin_##Class##_##group(#Class, #group, description, __FILE__)

#define SCRIPT_CLASS_GROUP_END(Class, group)                                                                  \
   static ScriptBindingRecord scriptGroupEnd_##Class##_##group(#Class, #group, nullptr, __FILE__)
