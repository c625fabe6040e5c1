// CodeRun: what one run of a code block shares between the interpreter's
// dispatch loop (interpreter.cpp) and the parts it calls out to: the call path
// (interpreterCalls.cpp) and object creation and field access
// (interpreterObjects.cpp); with the object lookups all of them use.
// Each part is called with the value stacks saved, as for any call that may
// run script.
#pragma once

#include "console/consoleHooks.h"
#include "console/namespace.h"
#include "console/objects/simObject.h"
#include "console/runtime/codeBlock.h"
#include "console/stringStack.h"
#include "console/variableTable.h"

#include <string>
#include <vector>

inline StringEntry nameOperand(CodeWord word)
{
   return StringEntry(uintptr_t(word));
}

inline const char* orEmpty(const char* text)
{
   return text ? text : "";
}

// ---------------------------------------------------------------------------
// Objects

// The index texts of the current and the previous field; shared by nested
// runs, which never run between selecting a field and using it.
extern std::string gFieldIndex;
extern std::string gPreviousFieldIndex;

// The object's name, as messages show it.
const char* objectNameText(SimObject* object);
U32 objectIdOf(SimObject* object);
Namespace* objectNamespace(SimObject* object);
SimObject* lookupObject(const char* text);

// Objects found by id lately. An answer stays good while no object has left
// the id table since it was found (a deleted or renumbered object leaves it).
struct FoundObject
{
   U32 id;
   U64 generation;
   SimObject* object;
};
const U32 FoundObjectSlots = 64;
extern FoundObject gFoundObjects[FoundObjectSlots];

__attribute__((noinline)) SimObject* findAndRememberObject(U32 id);

// The object found lately for id and still good, or null. Inline: a loop
// touching one object finds it here on every pass.
inline SimObject* rememberedObject(U32 id)
{
   const FoundObject& found = gFoundObjects[id & (FoundObjectSlots - 1)];
   if (found.object && found.id == id && Con::hooks.objectIdGeneration &&
       found.generation == *Con::hooks.objectIdGeneration)
      return found.object;
   return nullptr;
}

inline SimObject* objectById(U32 id)
{
   SimObject* object = rememberedObject(id);
   return object ? object : findAndRememberObject(id);
}

// The object a text names. A text that is the "%d" text of an id needs no
// parsing: a digit first, no '/', so it is that id.
inline SimObject* lookupObject(const char* text, TextNumbers numbers)
{
   if (numbers.isCanonical() && numbers.intValue() >= 0 && Con::hooks.lookupObject)
      return objectById(U32(numbers.intValue()));
   return lookupObject(text);
}

// The this-object saved before a call, or null when the call deleted it: the
// id is looked up again, as for any object held across a run of script.
inline SimObject* thisStillLive(SimObject* saved, U32 id)
{
   if (!saved || !Con::hooks.objectById)
      return saved;
   return objectById(id) == saved ? saved : nullptr;
}

// An object whose declaration is being run, from its creation to its
// registration: the one its fields are written to. A declaration in a field
// value stacks its object on the outer one, so the outer one gets its own
// later fields back.
struct ObjectCreation
{
   // Cleared should the object go while its fields run script.
   SafeObjectPtr object;
   U32 failIndex = 0;
};

// ---------------------------------------------------------------------------
// The run

struct CodeRun
{
   CodeRun(CodeBlock& runBlock, CodeWord* runCode, StringEntry runFunctionName, Namespace* runNamespace,
           bool runNoCalls)
      : block(runBlock), code(runCode), functionName(runFunctionName), nameSpace(runNamespace), noCalls(runNoCalls)
   {
   }

   CodeBlock& block;
   CodeWord* const code;
   // The function whose code runs: a script call the dispatch loop runs
   // itself changes them until it returns.
   StringEntry functionName;
   Namespace* nameSpace;
   const bool noCalls;

   // Objects whose declarations are being run, the innermost last.
   std::vector<ObjectCreation> creations;
   // Documentation texts waiting for the next function or class declaration.
   const char* functionDoc = nullptr;
   const char* classDoc = nullptr;
   StringEntry className = nullptr;

   // The arguments of the call or declaration being made.
   S32 callArgc = 0;
   const char* callArgv[StringStack::MaxCallArguments + 1];
   // The this-object before the call being made, given back after it.
   SimObject* savedThis = nullptr;
   U32 savedThisId = 0;

   // Calls. A call closes the argument frame and leaves the result as the
   // current text, and gives the caller's this-object back; a script
   // function, or a native routine that gives a number, is handed back to the
   // loop instead, with its arguments in callArgv (and their numbers in the
   // string stack's argumentNumbers) and the this-object it runs with set;
   // the number routine's frame still open, for the loop to close once the
   // routine has run.
   // at is the call's code index, next the instruction after it.
   // The script function a plain call's site found, while no namespace has
   // changed since; else null, and the call takes the general road.
   NamespaceEntry* cachedScriptFunction(U32 at, Opcode opcode) const;
   // True when the plain call whose opcode word is call has a site cache
   // that answers a native routine, while the namespaces stay as they are.
   static bool cachesNativeRoutine(const CodeWord* call);
   // Begins the call the site's cache answered; takeScriptArguments puts its
   // arguments in callArgv for a nested run.
   void beginScriptCall(U32 at)
   {
      markCallSite(at);
      saveThis();
   }
   void takeScriptArguments(U32 at)
   {
      // A script function reads its integer arguments as numbers.
      gStringStack.getArgs(orEmpty(nameOperand(code[at + 1])), callArgc, callArgv, false, true);
   }
   // A method call on an object given by its id, reaching a script method
   // with no component to offer it to first: the method, with the call begun
   // and the object as the this-object, its arguments left where they lie.
   // Else null, with nothing done: the general road takes the call. A site
   // that reached a native method is noted (NativeMethodSiteNote) and asks
   // no more, as the general road would find everything again.
   static const U32 NativeMethodSiteNote = 1;
   NamespaceEntry* plainScriptMethod(U32 at);
   // The general road (interpreterCalls.cpp).
   NamespaceEntry* call(U32 at, Opcode opcode, U32 next);
   // Runs a script function the call handed back in a nested run, and ends
   // the call. Out of line: the loop runs most script calls itself.
   void runScriptFunction(NamespaceEntry* entry);

   void restoreThis() { gEvalState.mThisObject = thisStillLive(savedThis, savedThisId); }

   // Declarations, objects and fields (interpreterObjects.cpp). The code
   // index to go on from: the end of the declaration, or the failure target
   // of an object declaration.
   U32 declareFunction(U32 at);
   void takeDocumentation(const char* text);
   U32 createObject(U32 at);
   // id gets the registered object's id, 0 when none.
   U32 addObject(U32 at, bool root, U32 enclosingId, U32& id);
   // A run cut off inside a declaration leaves its unregistered objects behind.
   void dropUnregisteredCreations();
   U32 internalChildId(SimObject* object, bool searchDescendants, U32 at);
   // A field's value on the general road: the object's field, or a word of a
   // vector text (the previous field's or the current text) when there is no
   // object. numbers tells what the value parses to, where known.
   const char* readField(SimObject* object, StringEntry field, SimObject* previousObject, StringEntry previousField,
                         TextNumbers& numbers);
   // Writes the current text to the object's field, or as a word of the
   // previous field's or the variable's vector text.
   void writeField(SimObject* object, StringEntry field, SimObject* previousObject, StringEntry previousField,
                   VariableEntry* variable);
   void loadTaggedText(U32 at, const char* strings);
   // Lets the debugger stop at a breakpoint; the instruction it replaced, or
   // OP_Invalid when the code has no line there.
   U32 breakAt(U32 at);

private:
   // The frame records where its code calls from, for messages and the debugger.
   void markCallSite(U32 at) const
   {
      if (VariableTable* frame = gEvalState.innermostFrame())
      {
         frame->mCode = &block;
         frame->mInstruction = at;
      }
   }
   void saveThis()
   {
      savedThis = gEvalState.mThisObject;
      savedThisId = savedThis ? objectIdOf(savedThis) : 0;
   }
   // The entry the call reaches; null when the call is over already (not
   // found, refused, or no calls are made). A native routine's argument
   // frame is left open for the routine's run: whoever runs it closes it.
   NamespaceEntry* prepareCall(U32 at, Opcode opcode);
   void finishCall(NamespaceEntry* entry, U32 at, U32 next);
};

// What a plain call's site found, at the call-site generation it records.
struct CodeBlock::CallSiteCache
{
   Namespace* nameSpace;
   NamespaceEntry* entry;
   U32 generation;
};

inline bool CodeRun::cachesNativeRoutine(const CodeWord* call)
{
   if (opcodeOf(call[0]) != OP_CallUnresolved)
      return false;
   const CodeWord site = call[3];
   if (site <= CodeWord(CallKind::Parent))
      return false;
   const CodeBlock::CallSiteCache* cache = reinterpret_cast<const CodeBlock::CallSiteCache*>(uintptr_t(site));
   return cache->generation == Namespace::callSiteGeneration() && cache->entry &&
          cache->entry->mKind != NamespaceEntry::ScriptFunction;
}

inline NamespaceEntry* CodeRun::cachedScriptFunction(U32 at, Opcode opcode) const
{
   const CodeWord site = code[at + 3];
   if (opcode != OP_CallUnresolved || site <= CodeWord(CallKind::Parent) || noCalls)
      return nullptr;
   const CodeBlock::CallSiteCache* cache = reinterpret_cast<const CodeBlock::CallSiteCache*>(uintptr_t(site));
   NamespaceEntry* entry = cache->entry;
   if (cache->generation != Namespace::callSiteGeneration() || !entry || entry->mKind != NamespaceEntry::ScriptFunction)
      return nullptr;
   return entry;
}

