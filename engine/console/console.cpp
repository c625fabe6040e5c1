// The console's life cycle, evaluation of script text, and calls of script
// functions and methods by name from native code.
#include "console/console.h"

#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "console/consoleTypes.h"
#include "console/formattedText.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/stringStack.h"
#include "platform/platformString.h"

#include <thread>

namespace Con
{
// Zero-initialised, so every hook starts null. The code here tests a hook before calling it and
// has a fallback for its absence; keep that up when adding a call.
ConsoleHooks hooks = {};

bool gActive = false;
bool gNewLogFile = false;
bool gLogBufferEnabled = true;
S32 gMaxLogLines = 10000;
S32 gPrintLevel = 10;
bool gWarnUndefinedVariables = false;
StringEntry gCurrentFile = nullptr;
StringEntry gCurrentRoot = nullptr;
} // namespace Con

namespace
{
std::thread::id gMainThread;
// False until startUp has run. Until then isMainThread answers false on every thread, so
// executeFunction takes its other-thread branch.
bool gMainThreadKnown = false;

// Argument vectors of the variadic calls: on the stack for usual counts.
class ArgumentVector
{
public:
   // Up to 24 entries use the inline array and 25 or more go to the heap. The entries start
   // uninitialised, so the caller must fill every slot it counted.
   explicit ArgumentVector(S32 count)
      : mArgv(count <= S32(countOf(mInline)) ? mInline : new const char*[size_t(count)])
   {
   }
   ~ArgumentVector()
   {
      if (mArgv != mInline)
         delete[] mArgv;
   }
   // A copy would hold the source's pointer: either into the source's inline array, or to a heap
   // array that both destructors would then delete.
   ArgumentVector(const ArgumentVector&) = delete;
   ArgumentVector& operator=(const ArgumentVector&) = delete;

   const char** get() { return mArgv; }

private:
   const char* mInline[24];
   const char** mArgv;
};

// The text a call returns to native code, kept valid once the call's own
// buffers are gone.
const char* keepResult(const char* result, const char* localBuffer, size_t localSize)
{
   // A method that returns its own argv[1] hands back a pointer into executeMethod's idText, which
   // dies with that frame. Such a result is copied out; one from elsewhere passes through
   // unchanged.
   if (result >= localBuffer && result < localBuffer + localSize)
      return Con::copyResultText(result);
   return result;
}
} // namespace

namespace Con
{
void startUp()
{
   gActive = true;
   gNewLogFile = true;
   // Unlike the log and print settings, which keep whatever they held before start-up, this one is
   // reset here.
   gWarnUndefinedVariables = false;
   // Whichever thread calls startUp counts as the main thread from now on.
   gMainThread = std::this_thread::get_id();
   gMainThreadKnown = true;

   Namespace::createGlobalScope();
   ScriptBindingRecord::setupAll();
   if (hooks.registerParsers)
      hooks.registerParsers();

   writeVariable("Con::prompt", "% ");
   // A value set before start-up is kept. Otherwise the entry becomes the interned empty string,
   // so the string variable bound below doesn't start out as a view of null.
   if (!gCurrentFile)
      gCurrentFile = StringTable::intern("", false);
   if (!gCurrentRoot)
      gCurrentRoot = StringTable::intern("", false);
   // Each view holds an address, so the storage must outlive it. All of these are namespace-scope
   // variables and stay in place after closeDown.
   bindVariable("Con::logBufferEnabled", TypeBool, &gLogBufferEnabled);
   bindVariable("Con::maxLogLines", TypeS32, &gMaxLogLines);
   bindVariable("Con::printLevel", TypeS32, &gPrintLevel);
   bindVariable("Con::warnUndefinedVariables", TypeBool, &gWarnUndefinedVariables);
   bindVariable("Con::File", TypeString, &gCurrentFile);
   bindVariable("Con::Root", TypeString, &gCurrentRoot);

   if (hooks.buildTypeTable)
      hooks.buildTypeTable();
   if (hooks.initializeClasses)
      hooks.initializeClasses();
}

void closeDown()
{
   // Cleared first, so isAvailable already answers false while the log file closes and the
   // namespaces are emptied. The main-thread id is kept, so isMainThread still works afterwards.
   gActive = false;
   closeLogFile();
   // Only the entries go. The namespaces themselves must stay in the list, because the walk reads
   // the next link after clearing.
   for (Namespace* walk = Namespace::first(); walk; walk = walk->nextInList())
      walk->clearEntries();
}

bool isAvailable()
{
   return gActive;
}

bool isMainThread()
{
   return gMainThreadKnown && std::this_thread::get_id() == gMainThread;
}

const char* evaluateText(const char* text, bool echo, const char* fileName)
{
   // The text is passed as an argument to "%s%s", so a percent sign in the script is printed as it
   // stands.
   if (echo)
      printNormal("%s%s", readVariable("$Con::Prompt"), text);
   // Paths keep their spelling.
   StringEntry name = fileName ? StringTable::intern(fileName, true) : nullptr;
   if (!hooks.compileAndExecute)
   {
      printErrorOfType(ConsoleMessageScript, "Con::evaluateText - this program has no script compiler.");
      return "";
   }
   // The last argument is -1 for text with a file name and 0 for text without one. A null fileName
   // reaches the hook as a null name, not as an empty one.
   return hooks.compileAndExecute(name, text, false, fileName ? -1 : 0);
}

const char* evaluateFormatted(const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   FormattedText text(0, format, arguments);
   va_end(arguments);
   return evaluateText(text.text(), false, nullptr);
}

const char* executeFunction(S32 argc, const char** argv)
{
   if (argc < 1)
      return "";
   // This test comes before the string stack and gEvalState are touched, so a call from another
   // thread leaves both alone here. Without a hook to pass the call on, it ends with an error and
   // an empty result.
   if (!isMainThread())
   {
      if (hooks.executeOnMainThread)
         return hooks.executeOnMainThread(argc, argv);
      printErrorOfType(ConsoleMessageScript, "%s: cannot be called from this thread.", argv[0]);
      return "";
   }

   // The position is put back after the call, so whatever the function left on the string stack
   // doesn't pile up from call to call.
   const StringStack::Position position = gStringStack.position();
   // A name that was never interned can't belong to a function, so a null here goes straight to
   // the unknown-command warning.
   StringEntry name = StringTable::find(argv[0], false);
   NamespaceEntry* entry = name ? Namespace::globalScope()->findEntry(name) : nullptr;
   const char* result;
   if (entry)
      result = entry->execute(argc, argv, &gEvalState);
   else
   {
      printWarningOfType(ConsoleMessageScript, "%s: Unknown command.", argv[0]);
      result = "";
   }
   gStringStack.restore(position);
   return result;
}

namespace
{
// The method call of execute, its name found already (null when no name is
// interned so).
const char* executeMethod(SimObject* object, StringEntry name, S32 argc, const char** argv, bool thisCallOnly)
{
   const StringStack::Position position = gStringStack.position();

   // The id is read before the components run, because the object may no longer be readable
   // afterwards.
   const S32 id = hooks.objectId ? S32(hooks.objectId(object)) : 0;
   // The components' methods may have deleted the object.
   if (!thisCallOnly && hooks.offerToComponents && hooks.offerToComponents(object, name, argc, argv))
   {
      // Only the pointers are compared; the object itself isn't read. If its id no longer finds
      // it, the call ends here, before objectNamespace would use it. If it is still there, its own
      // method runs too, even though the hook returned true.
      if (id && hooks.objectById && hooks.objectById(U32(id)) != object)
      {
         gStringStack.restore(position);
         return "";
      }
   }

   Namespace* objectNamespace = hooks.objectNamespace ? hooks.objectNamespace(object) : nullptr;
   if (!objectNamespace)
   {
      printWarningOfType(ConsoleMessageScript, "Con::execute - %d has no namespace: %s", id, argv[0]);
      return "";
   }

   NamespaceEntry* entry = name ? objectNamespace->findEntry(name) : nullptr;
   // A missing method gives an empty result without a warning, unlike an unknown function in
   // executeFunction.
   if (!entry)
   {
      gStringStack.restore(position);
      return "";
   }

   // The id text belongs to this call: a nested call must not change it.
   // Written directly: every callback to a script object passes here.
   char idText[16];
   // Sixteen bytes are enough: the longest S32 text, "-2147483648", takes 11 characters and a
   // terminator.
   intToString(id, idText);
   // The vector belongs to the caller, so the slot gets its old value back after the call and the
   // same vector can be used again.
   const char* savedSlot = argv[1];
   argv[1] = idText;
   // The caller's this-object may be deleted by the method: it comes back
   // only while its id still finds it.
   SimObject* const savedThis = gEvalState.mThisObject;
   // Taken before the call, since the old this-object can't be asked for its id once the method
   // has deleted it.
   const U32 savedThisId = savedThis && hooks.objectId ? hooks.objectId(savedThis) : 0;
   gEvalState.mThisObject = object;

   const char* result = entry->execute(argc, argv, &gEvalState);

   if (savedThis && hooks.objectById && hooks.objectById(savedThisId) != savedThis)
      gEvalState.mThisObject = nullptr;
   else
      gEvalState.mThisObject = savedThis;
   argv[1] = savedSlot;
   gStringStack.restore(position);
   return keepResult(result, idText, sizeof(idText));
}
} // namespace

const char* execute(SimObject* object, S32 argc, const char** argv, bool thisCallOnly)
{
   // argv[1] is written during the call, so the vector must have that slot even when the method
   // takes no arguments.
   if (argc < 2)
      return "";
   return executeMethod(object, StringTable::find(argv[0], false), argc, argv, thisCallOnly);
}

const char* executeInterned(SimObject* object, S32 argc, const char** argv, bool thisCallOnly)
{
   if (argc < 2)
      return "";
   // The pointer in argv[0] is itself used as the table entry. A plain string with the same
   // letters won't do; it must come from StringTable::intern.
   return executeMethod(object, argv[0], argc, argv, thisCallOnly);
}

const char* callScriptFunction(S32 argc, const char* name, ...)
{
   if (argc < 1)
      return "";
   ArgumentVector argv(argc);
   argv.get()[0] = name;
   va_list arguments;
   va_start(arguments, name);
   // An argc of 3 reads two texts after the name. Each must really be passed as a const char*: a
   // number has to be turned into text first, and too few arguments would read past the list.
   for (S32 i = 1; i < argc; ++i)
      argv.get()[i] = va_arg(arguments, const char*);
   va_end(arguments);
   return executeFunction(argc, argv.get());
}

const char* callScriptMethod(SimObject* object, S32 argc, const char* methodName, ...)
{
   if (argc < 1)
      return "";
   // Slot 1 is filled with the object's id by Con::execute.
   ArgumentVector argv(argc + 1);
   argv.get()[0] = methodName;
   // A placeholder that keeps the slot from being uninitialised until the id replaces it.
   argv.get()[1] = methodName;
   va_list arguments;
   va_start(arguments, methodName);
   // With an argc of 3 the vector has four slots: the name, the id and two texts read at indexes 2
   // and 3. That is why execute is given argc + 1.
   for (S32 i = 2; i <= argc; ++i)
      argv.get()[i] = va_arg(arguments, const char*);
   va_end(arguments);
   return execute(object, argc + 1, argv.get(), false);
}
} // namespace Con
