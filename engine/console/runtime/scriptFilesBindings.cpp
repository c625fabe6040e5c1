// The script functions that run, compile and evaluate scripts, call functions by name, look
// up functions and methods, read, export and delete variables, and turn call tracing on.
#include "console/console.h"
#include "console/variableTable.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/runtime/scriptFiles.h"

SCRIPT_GROUP_BEGIN(MetaScripting, "Functions that let you manipulate the scripting engine programmatically.");

// The two numbers bound the argument count with the function's own name included, while
// args.text(0) is already the first argument after it. So 2, 2 means exactly one argument, and 2,
// 4 leaves args.text(1) and args.text(2) optional. The 0 here sets no upper bound.
SCRIPT_FUNCTION(call, const char*, 2, 0,
                "( funcName [ , args ... ] ) Calls the global function of that name with the arguments that "
                "follow, and returns its result.")
{
   return Con::executeFunction(args.count(), args.texts());
}

SCRIPT_FUNCTION(getDSOPath, const char*, 2, 2,
                "(scriptFileName) Returns the absolute folder in which the script's compiled file lives.")
{
   // Null comes back when the expanded name holds no slash, as with an empty name, and the script
   // then gets "". The compiled file itself is not looked for, so a folder is no sign that one
   // exists.
   const StringEntry folder = Con::compiledFileFolder(args.text(0));
   return folder ? folder : "";
}

SCRIPT_FUNCTION(compile, bool, 2, 2,
                "( fileName ) Compiles the script into its compiled file without running it. Returns false when "
                "the script can't be read or has a syntax error, or the compiled file can't be written.")
{
   // Compiles even when the compiled file is current, and without the conditions exec sets: a .mis
   // script, one in the per-user folder or $Scripts::ignoreDSOs does not stop it here.
   return Con::compileScriptFile(args.text(0));
}

SCRIPT_FUNCTION(exec, bool, 2, 4,
                "( fileName [ , nocalls [ , journalScript ] ] ) Runs the script file, through its compiled file "
                "when that is current. nocalls declares nothing and calls nothing; journalScript records the "
                "script's text in the journal. Returns false when the file is missing, unreadable or has a "
                "syntax error.")
{
   // A journaled run works from the script's text and skips the compiled file. The journaling
   // carries over to nested calls: an outermost exec with journalScript sets the journal depth to
   // 1, so an exec inside it, at depth 2, is journaled without passing the flag.
   return Con::executeScriptFile(args.text(0), args.getInt(1) != 0, args.getInt(2) != 0);
}

SCRIPT_FUNCTION(eval, const char*, 2, 2,
                "( script ) Runs the script text in the caller's variables and returns its result.")
{
   return Con::evaluateText(args.text(0), false, nullptr);
}

SCRIPT_FUNCTION(getVariable, const char*, 2, 2,
                "(string varName) Returns the value of the global variable, or of an object's field written "
                "\"object.field\".")
{
   return Con::readVariable(args.text(0));
}

SCRIPT_FUNCTION(isFunction, bool, 2, 2, "(string funcName) Whether a global function of that name exists.")
{
   return Con::functionExists(args.text(0));
}

SCRIPT_FUNCTION(isMethod, bool, 3, 3,
                "(string namespace, string method) Whether the namespace, or one it inherits from, has the method.")
{
   // Both names are interned first because namespaces and their entries are looked up by
   // StringEntry, not by plain text.
   Namespace* nameSpace = Namespace::find(StringTable::intern(args.text(0), false));
   return nameSpace->findEntry(StringTable::intern(args.text(1), false)) != nullptr;
}

SCRIPT_FUNCTION(isCurrentScriptToolScript, bool, 1, 1,
                "() Whether the running script belongs to the tools: never, this program is no tools build.")
{
   return false;
}

SCRIPT_FUNCTION(getModNameFromPath, const char*, 2, 2,
                "(string path) Returns the first folder of the path below the main script's folder, or \"\".")
{
   const StringEntry mod = Con::modNameFromPath(args.text(0));
   return mod ? mod : "";
}

SCRIPT_FUNCTION(export, void, 2, 4,
                "( wildCard [ , fileName [ , append ] ] ) Writes the global variables whose names match as script "
                "that sets them again: into the file of that name, or to the console.")
{
   if (!args.has(1))
   {
      gEvalState.mGlobalVars.exportVariables(args.text(0), nullptr, false);
      return;
   }
   if (args.getBool(2))
   {
      // When appending, keep() is reached only after a non-empty path and an export that reported
      // success; otherwise the change is left unkept.
      ScriptFileToChange change(args.text(1), "export");
      if (!change.path().empty() && gEvalState.mGlobalVars.exportVariables(args.text(0), change.path().c_str(), true))
         change.keep();
      return;
   }
   // An empty path ends the call with nothing exported. It must not reach exportVariables as a
   // null name, which is how the console is chosen above.
   const std::string path = scriptFileToWrite(args.text(1), "export");
   if (!path.empty())
      gEvalState.mGlobalVars.exportVariables(args.text(0), path.c_str(), false);
}

SCRIPT_FUNCTION(deleteVariables, void, 2, 2, "( wildCard ) Deletes the global variables whose names match.")
{
   gEvalState.mGlobalVars.deleteVariables(args.text(0));
}

SCRIPT_FUNCTION(trace, void, 2, 2,
                "( enable ) Turns call tracing on or off: every script function call prints its arguments on "
                "entry and its result on exit.")
{
   // Set before the message, which therefore reports the new state. The flag lives in gEvalState,
   // so it outlasts the script that called trace.
   gEvalState.mTraceOn = args.getBool(0);
   Con::printNormal("Console trace is %s", gEvalState.mTraceOn ? "on." : "off.");
}

SCRIPT_GROUP_END(MetaScripting);
