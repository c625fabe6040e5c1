// What the console asks of the layers built on top of it: the compiler and
// interpreter, console types and class registry, the object model and the
// event queue. Each layer fills its slots (from a static initialiser or its own
// start-up); an empty slot means that layer is not part of this program, and
// the console then does the least that stays correct.
#pragma once

#include "console/declarationPlace.h"
#include "console/textNumbers.h"
#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;
class Namespace;
class SimObject;

// The script file whose code runs now; all null when none does.
struct RunningScript
{
   StringEntry name = nullptr;
   StringEntry fullPath = nullptr;
   StringEntry modPath = nullptr;
};

struct ConsoleHooks
{
   // Compiler and interpreter.
   // Compiles the text in memory and runs it; frameSelector -1 asks for a new
   // variable frame, n >= 0 runs in the frame n places below the innermost.
   const char* (*compileAndExecute)(StringEntry fileName, const char* text, bool noCalls, S32 frameSelector);
   // Runs a script function's body from its code block.
   const char* (*runScriptFunction)(CodeBlock* code, U32 functionOffset, StringEntry name, Namespace* nameSpace,
                                    S32 argc, const char** argv, StringEntry package);
   // The innermost script file being run (relative names are expanded from it).
   RunningScript (*runningScript)();
   // The id of a tagged text in the net string table, added on its first use.
   U32 (*addTaggedString)(const char* text);
   // Registers the script parser for "cs" (Con::startUp, after the bindings).
   void (*registerParsers)();

   // Console types and class registry (Con::startUp, last).
   void (*buildTypeTable)();
   void (*initializeClasses)();

   // Object model.
   // The object of that name, id text or path; null when none.
   SimObject* (*lookupObject)(const char* nameOrId);
   U32 (*objectId)(SimObject* object);
   // The registered object with that id, or null.
   SimObject* (*objectById)(U32 id);
   // Rises whenever an object leaves the id table and when the table goes, so
   // an object found by id stays the answer for that id while it is unchanged.
   const U64* objectIdGeneration;
   // The object's namespace, or null.
   Namespace* (*objectNamespace)(SimObject* object);
   // A field's value (static or dynamic) as text; null or "" when unset.
   const char* (*fieldValue)(SimObject* object, StringEntry field);
   // Offers a method call to the object's components first (the result is
   // ignored); leaves objects without components alone and answers false for
   // them (then no script ran). name is argv[0] as found in the string table,
   // null when it was never interned (then no namespace has such a method).
   bool (*offerToComponents)(SimObject* object, StringEntry name, S32 argc, const char** argv);
   // The object's name (null when it has none) and its class name.
   const char* (*objectName)(SimObject* object);
   const char* (*objectClassName)(SimObject* object);
   // A field element's value as text ("" when unset) and its assignment; the
   // index text is empty for a field without one. numbers (may be null on a
   // read) carries what the text parses to, where that is known.
   const char* (*lookupFieldValue)(SimObject* object, StringEntry field, const char* index, TextNumbers* numbers);
   void (*assignFieldValue)(SimObject* object, StringEntry field, const char* index, const char* value,
                            TextNumbers numbers);
   // The id of the member with that internal name (0 when none) in *id; false
   // when the object is no group.
   bool (*findInternalChild)(SimObject* object, StringEntry internalName, bool searchDescendants, U32* id);

   // Object declarations ("new", "newmsg", "datablock"). createObject makes
   // the object from argv (class name, object name, constructor arguments) or
   // prints why not and gives null; addObject registers and places it below
   // the enclosing declaration's object (id 0 at the outermost level) and
   // gives its id, or prints why not and gives 0. The declaration's place
   // starts messages.
   SimObject* (*createObject)(S32 argc, const char** argv, StringEntry parentName, bool isDatablock,
                              bool isInternalName, bool isMessage, const DeclarationPlace& place);
   U32 (*addObject)(SimObject* object, bool root, U32 enclosingId, const DeclarationPlace& place);

   // Event queue: runs a global function call on the main thread for a caller
   // on another thread, waits for it and hands back its result.
   const char* (*executeOnMainThread)(S32 argc, const char** argv);
};

namespace Con
{
// Zero-initialised before any static initialiser runs.
extern ConsoleHooks hooks;

inline RunningScript runningScript()
{
   return hooks.runningScript ? hooks.runningScript() : RunningScript();
}
} // namespace Con
