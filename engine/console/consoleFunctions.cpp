// The engine's built-in global script functions: the clipboard and the log
// buffer, output, running scripts and calling by name, variables, tracing,
// input activation, packages, quitting and a few platform calls.
#include "console/console.h"
#include "console/consoleInternal.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/scriptEscapes.h"
#include "console/runtime/scriptFiles.h"
#include "console/scriptPaths.h"
#include "platform/clipboard.h"
#include "platform/inputActivation.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/resourceServices.h"
#include "platform/webBrowser.h"

#include <string>

namespace
{
// Binds script-callable names to engine services: the bodies read text arguments, convert them
// where needed, and pass them on to the console, platform, input or namespace code. argv[0] holds
// the called name, so script arguments start at argv[1] and the two counts in SCRIPT_FUNCTION
// include that name; a maximum of 0 sets no upper limit. Text built locally goes back to the
// script through textResult, which copies it before the local string dies. State such as the trace
// flag, the global variables and the log mode lives elsewhere, in gEvalState and the console
// output code.
std::string joinArguments(S32 argc, const char** argv)
{
   std::string text;
   // Starts past the function's name and adds no separator: echo("a", "b") has argc 3 and prints
   // "ab".
   for (S32 i = 1; i < argc; ++i)
      text += argv[i];
   return text;
}

// The returned pointer must outlive the string it came from, so the text is copied into the
// console's result storage. Passing the size saves measuring the text again.
const char* textResult(const std::string& text)
{
   return Con::copyResultText(text.c_str(), U32(text.size()));
}

// An address as the browser takes it: with a scheme as it is; a file or
// folder of the working folder by its full file address; anything else as a
// web host.
std::string browserAddress(const char* address)
{
   // The scheme test comes first, so a full address is never looked up on disk. It matches "://"
   // anywhere in the text, not just near the start.
   if (findSubstring(address, "://"))
      return address;
   if (Platform::isRegularFile(address) || Platform::isExistingDirectory(address))
      return std::string("file://") + Platform::getWorkingDirectory() + "/" + address;
   return std::string("http://") + address;
}
} // namespace

SCRIPT_GROUP_BEGIN(Clipboard, "Miscellaneous functions to control the clipboard and clear the console.");

// Does nothing while a reader holds the log buffer locked. The log file is untouched, and the
// running count of lines added is not reset.
SCRIPT_FUNCTION(cls, void, 1, 1, "() Clears the console's log buffer.")
{
   Con::clearLogBuffer();
}

SCRIPT_FUNCTION(getClipboard, const char*, 1, 1, "() Returns the clipboard's text, or \"\" when it holds none.")
{
   return textResult(Platform::readClipboardText());
}

SCRIPT_FUNCTION(setClipboard, bool, 2, 2, "( string ) Puts the text on the clipboard; false when it can't.")
{
   return Platform::writeClipboardText(argv[1]);
}

SCRIPT_GROUP_END(Clipboard);

SCRIPT_GROUP_BEGIN(Output, "Functions to output to the console.");

SCRIPT_FUNCTION(echo, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, to the console.")
{
   // The joined text goes in as an argument of "%s", never as the format itself, so a percent sign
   // in script text is printed as it stands. warn and error do the same and differ only in level.
   Con::printNormal("%s", joinArguments(argc, argv).c_str());
}

SCRIPT_FUNCTION(warn, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, as a warning.")
{
   Con::printWarning("%s", joinArguments(argc, argv).c_str());
}

SCRIPT_FUNCTION(error, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, as an error.")
{
   Con::printError("%s", joinArguments(argc, argv).c_str());
}

SCRIPT_FUNCTION(expandEscape, const char*, 2, 2,
                "( text ) Returns the text with quotes, backslashes and control characters written as escape "
                "sequences, as a string literal holds them.")
{
   return textResult(encodeEscapes(argv[1]));
}

SCRIPT_FUNCTION(collapseEscape, const char*, 2, 2,
                "( text ) Returns the text with its escape sequences turned into the characters they stand for; a "
                "bad sequence ends the text there.")
{
   // Decoding happens in place, so it works on the result copy and leaves the caller's argument
   // unchanged.
   char* result = Con::copyResultText(argv[1]);
   decodeEscapes(result);
   return result;
}

// Only the low two bits decide whether the mode changes: going from 1 to 5 is ignored, added 4
// included. Going from 0 to 5 keeps the 4 until the first line is written, when the buffered lines
// follow the file header and the bit is cleared.
SCRIPT_FUNCTION(setLogMode, void, 2, 2,
                "( mode ) Sets how the console writes console.log: 0 not at all, 1 opened and closed for every "
                "line, 2 kept open; adding 4 first writes what the log buffer holds.")
{
   Con::setLogMode(parseInt(argv[1]));
}

SCRIPT_FUNCTION(setEchoFileLoads, void, 2, 2,
                "( enable ) Turns on or off the console line that reports every file opened.")
{
   ResManager::setAccessLogging(parseBool(argv[1]));
}

SCRIPT_GROUP_END(Output);

// Only places a request, so the script statements after the call still run.
SCRIPT_FUNCTION(quit, void, 1, 1, "() Ends the program: the next frame posts the exit request, and the run stops "
                                  "after that frame's events.")
{
   Platform::requestQuit(0);
}

SCRIPT_FUNCTION(quitWithErrorMessage, void, 2, 2,
                "(msg string) Shows the message as a fatal error and ends the program.")
{
   // The message is reported first; the answer from report then decides whether to break into the
   // debugger.
   if (PlatformAssert::report(AssertKind::FatalISV, __FILE__, __LINE__, argv[1]))
      Platform::debugBreak();
}

SCRIPT_FUNCTION(gotoWebPage, void, 2, 2,
                "( address ) Opens the address in the web browser: a full address as it is, a file or folder of "
                "the game by its file address, anything else as a web site.")
{
   const std::string address = browserAddress(argv[1]);
   // The script gets no result, so a failed start shows only in the console, with the expanded
   // address rather than the text passed in.
   if (!Platform::openWebBrowser(address.c_str()))
      Con::printError("gotoWebPage - could not start the web browser for %s.", address.c_str());
}

SCRIPT_FUNCTION(runBatchFile, const char*, 3, 4,
                "( fileName,  args , locking) Would run a batch file; this program runs none and returns \"-1\".")
{
   return "-1";
}

// Answers false for every id, including the "-1" that runBatchFile returns.
SCRIPT_FUNCTION(isBatchFileDone, bool, 2, 2, "( batchID ) Whether the batch file has finished: there are none.")
{
   return false;
}

SCRIPT_GROUP_BEGIN(MetaScripting, "Functions that let you manipulate the scripting engine programmatically.");

SCRIPT_FUNCTION(call, const char*, 2, 0,
                "( funcName [ , args ... ] ) Calls the global function of that name with the arguments that "
                "follow, and returns its result.")
{
   // Dropping the first element makes the arguments look like a direct call: call("echo", "a",
   // "b") arrives with argc 4 and passes on 3 entries, "echo", "a" and "b". The minimum of 2
   // guarantees that a name is there.
   return Con::executeFunction(argc - 1, argv + 1);
}

SCRIPT_FUNCTION(getDSOPath, const char*, 2, 2,
                "(scriptFileName) Returns the absolute folder in which the script's compiled file lives.")
{
   const StringEntry folder = Con::compiledFileFolder(argv[1]);
   // A null folder becomes "", so the script receives a text either way.
   return folder ? folder : "";
}

SCRIPT_FUNCTION(compile, bool, 2, 2,
                "( fileName ) Compiles the script into its compiled file without running it. Returns false when "
                "the script can't be read or has a syntax error, or the compiled file can't be written.")
{
   return Con::compileScriptFile(argv[1]);
}

SCRIPT_FUNCTION(exec, bool, 2, 4,
                "( fileName [ , nocalls [ , journalScript ] ] ) Runs the script file, through its compiled file "
                "when that is current. nocalls declares nothing and calls nothing; journalScript records the "
                "script's text in the journal. Returns false when the file is missing, unreadable or has a "
                "syntax error.")
{
   // The argc tests guard the reads of optional arguments: exec("a.cs", 1) has argc 3, so nocalls
   // is true and argv[3] is never touched.
   return Con::executeScriptFile(argv[1], argc > 2 && parseInt(argv[2]) != 0, argc > 3 && parseInt(argv[3]) != 0);
}

SCRIPT_FUNCTION(eval, const char*, 2, 2,
                "( script ) Runs the script text in the caller's variables and returns its result.")
{
   return Con::evaluateText(argv[1], false, nullptr);
}

SCRIPT_FUNCTION(getVariable, const char*, 2, 2,
                "(string varName) Returns the value of the global variable, or of an object's field written "
                "\"object.field\".")
{
   return Con::readVariable(argv[1]);
}

SCRIPT_FUNCTION(isFunction, bool, 2, 2, "(string funcName) Whether a global function of that name exists.")
{
   return Con::functionExists(argv[1]);
}

SCRIPT_FUNCTION(isMethod, bool, 3, 3,
                "(string namespace, string method) Whether the namespace, or one it inherits from, has the method.")
{
   // Namespace and method names are looked up as string table entries, so both texts are interned
   // first. The false differs from the true that modNameFromPath passes to keep a path's spelling.
   Namespace* nameSpace = Namespace::find(StringTable::intern(argv[1], false));
   return nameSpace->findEntry(StringTable::intern(argv[2], false)) != nullptr;
}

SCRIPT_FUNCTION(isCurrentScriptToolScript, bool, 1, 1,
                "() Whether the running script belongs to the tools: never, this program is no tools build.")
{
   return false;
}

// With the main script in "/game", "/game/mods/a.cs" gives "mods", while "/game/main.cs" and
// "/game2/mods/a.cs" give "". A relative path is taken as already below that folder.
SCRIPT_FUNCTION(getModNameFromPath, const char*, 2, 2,
                "(string path) Returns the first folder of the path below the main script's folder, or \"\".")
{
   const StringEntry mod = Con::modNameFromPath(argv[1]);
   return mod ? mod : "";
}

SCRIPT_FUNCTION(export, void, 2, 4,
                "( wildCard [ , fileName [ , append ] ] ) Writes the global variables whose names match as script "
                "that sets them again: into the file of that name in the per-user folder, or to the console.")
{
   // Without a file name the null path sends the variables to the console.
   if (argc < 3)
   {
      gEvalState.mGlobalVars.exportVariables(argv[1], nullptr, false);
      return;
   }
   // A name that expands to nothing, or has no per-user path, ends the export silently with
   // nothing written.
   const std::string expanded = Con::expandedScriptName(argv[2]);
   if (expanded.empty())
      return;
   const StringEntry path = getPrefsPath(expanded.c_str());
   if (!path)
      return;
   // Appending must be asked for; with three entries in argv or fewer it is false.
   gEvalState.mGlobalVars.exportVariables(argv[1], path, argc > 3 && parseBool(argv[3]));
}

SCRIPT_FUNCTION(deleteVariables, void, 2, 2, "( wildCard ) Deletes the global variables whose names match.")
{
   gEvalState.mGlobalVars.deleteVariables(argv[1]);
}

SCRIPT_FUNCTION(trace, void, 2, 2,
                "( enable ) Turns call tracing on or off: every script function call prints its arguments on "
                "entry and its result on exit.")
{
   // The flag is set before the print, and printing indents by 3 per running frame while tracing
   // is on. Two frames deep, the "on." line is therefore indented by 6 and the "off." line not at
   // all.
   gEvalState.mTraceOn = parseBool(argv[1]);
   Con::printNormal("Console trace is %s", gEvalState.mTraceOn ? "on." : "off.");
}

SCRIPT_GROUP_END(MetaScripting);

SCRIPT_GROUP_BEGIN(InputManagement, "Functions that let you deal with input from scripts");

SCRIPT_FUNCTION(deactivateDirectInput, void, 1, 1, "() Switches the input devices off.")
{
   // The state is checked first, so repeated calls do nothing; activateDirectInput mirrors this.
   if (Input::devicesActive())
      Input::deactivateDevices();
}

SCRIPT_FUNCTION(activateDirectInput, void, 1, 1, "() Switches the input devices on.")
{
   if (!Input::devicesActive())
      Input::activateDevices();
}

SCRIPT_GROUP_END(InputManagement);

// The chain is printed, not returned, so a script can't read it as a value.
SCRIPT_FUNCTION(backtrace, void, 1, 1, "() Prints the chain of script function calls running now.")
{
   Namespace::backtraceText();
}

SCRIPT_GROUP_BEGIN(Packages, "Functions relating to the control of packages.");

SCRIPT_FUNCTION(isPackage, bool, 2, 2, "( packageName ) Whether a package of that name has been declared.")
{
   return Namespace::isPackage(StringTable::intern(argv[1], false));
}

SCRIPT_FUNCTION(activatePackage, void, 2, 2,
                "( packageName ) Makes the package's functions replace the functions of the same names.")
{
   Namespace::activatePackage(StringTable::intern(argv[1], false));
}

// Activation order matters: with A, B and C activated in turn, deactivating A also takes away B
// and C, and deactivating C leaves A and B in place.
SCRIPT_FUNCTION(deactivatePackage, void, 2, 2,
                "( packageName ) Takes the package's functions away again, with every package activated after it.")
{
   Namespace::deactivatePackage(StringTable::intern(argv[1], false));
}

SCRIPT_GROUP_END(Packages);
