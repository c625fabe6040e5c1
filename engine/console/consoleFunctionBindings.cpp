// The engine's built-in global script functions: the clipboard and the log
// buffer, output, input activation, packages, quitting and a few platform calls
// (running scripts, calling by name, variables and tracing are in
// runtime/scriptFilesBindings.cpp).
#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/scriptEscapes.h"
#include "core/resManager.h"
#include "platform/clipboard.h"
#include "platform/gameInterface.h"
#include "platform/inputServices.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/webBrowser.h"

#include <string>

namespace
{
// Nothing is put between the arguments: echo("a", 1) prints "a1". Scripts supply their own spaces.
std::string joinArguments(const ScriptArgs& args)
{
   std::string text;
   for (S32 i = 0; i < args.count(); ++i)
      text += args.text(i);
   return text;
}

// The string dies when the script function returns, so its text has to be copied to storage that
// outlasts the call.
const char* textResult(const std::string& text)
{
   return Con::copyResultText(text.c_str(), U32(text.size()));
}

// An address as the browser takes it: with a scheme as it is; a file or
// folder of the working folder by its full file address; anything else as a
// web host.
std::string browserAddress(const char* address)
{
   // The mark counts anywhere in the text, not only near the start, and such an address is
   // returned unchanged.
   if (findSubstring(address, "://"))
      return address;
   // The path is appended to the working folder, so it is expected to be relative to that folder.
   // This test comes before the web one, so a file whose name looks like a host opens as a file.
   if (Platform::isRegularFile(address) || Platform::isExistingDirectory(address))
      return std::string("file://") + Platform::getWorkingDirectory() + "/" + address;
   return std::string("http://") + address;
}
} // namespace

SCRIPT_GROUP_BEGIN(Clipboard, "Miscellaneous functions to control the clipboard and clear the console.");

// The two numbers bound the argument count with the function's own name included: 1, 1 takes no
// arguments and 2, 2 takes one. An upper bound of 0 goes with the open-ended lists, as in echo.
// Inside the body, args.text(0) is the first argument after the name.
SCRIPT_FUNCTION(cls, void, 1, 1, "() Clears the console's log buffer.")
{
   Con::clearLogBuffer();
}

SCRIPT_FUNCTION(getClipboard, const char*, 1, 1, "() Returns the clipboard's text, or \"\" when it holds none.")
{
   return textResult(Game->services().clipboard().readText());
}

SCRIPT_FUNCTION(setClipboard, bool, 2, 2, "( string ) Puts the text on the clipboard; false when it can't.")
{
   return Game->services().clipboard().writeText(args.text(0));
}

SCRIPT_GROUP_END(Clipboard);

SCRIPT_GROUP_BEGIN(Output, "Functions to output to the console.");

SCRIPT_FUNCTION(echo, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, to the console.")
{
   // The joined text goes through "%s", because a percent sign from a script must not be read as a
   // format. The warn and error functions do the same.
   Con::printNormal("%s", joinArguments(args).c_str());
}

SCRIPT_FUNCTION(warn, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, as a warning.")
{
   Con::printWarning("%s", joinArguments(args).c_str());
}

SCRIPT_FUNCTION(error, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, as an error.")
{
   Con::printError("%s", joinArguments(args).c_str());
}

SCRIPT_FUNCTION(expandEscape, const char*, 2, 2,
                "( text ) Returns the text with quotes, backslashes and control characters written as escape "
                "sequences, as a string literal holds them.")
{
   return textResult(encodeEscapes(args.text(0)));
}

SCRIPT_FUNCTION(collapseEscape, const char*, 2, 2,
                "( text ) Returns the text with its escape sequences turned into the characters they stand for; a "
                "bad sequence ends the text there.")
{
   // Decoding works in place, so it is done on a copy and the script's own argument keeps its
   // escape sequences.
   char* result = Con::copyResultText(args.text(0));
   decodeEscapes(result);
   return result;
}

SCRIPT_FUNCTION(setLogMode, void, 2, 2,
                "( mode ) Sets how the console writes console.log: 0 not at all, 1 opened and closed for every "
                "line, 2 kept open; adding 4 first writes what the log buffer holds.")
{
   // The values combine: mode 6 is 2 plus 4, a file kept open that also gets the log buffer's
   // lines.
   Con::setLogMode(args.getInt(0));
}

SCRIPT_FUNCTION(setEchoFileLoads, void, 2, 2,
                "( enable ) Turns on or off the console line that reports every file opened.")
{
   ResManager::setAccessLogging(args.getBool(0));
}

SCRIPT_GROUP_END(Output);

SCRIPT_FUNCTION(quit, void, 1, 1, "() Ends the program: the next frame posts the exit request, and the run stops "
                                  "after that frame's events.")
{
   // This only makes a request, so the script goes on with the statements after quit().
   Platform::requestQuit(0);
}

SCRIPT_FUNCTION(quitWithErrorMessage, void, 2, 2,
                "(msg string) Shows the message as a fatal error and ends the program.")
{
   // The result of the report decides whether to break into the debugger. The file and line passed
   // are those of this native call, not of the script that asked.
   if (PlatformAssert::report(AssertKind::FatalISV, __FILE__, __LINE__, args.text(0)))
      Platform::debugBreak();
}

SCRIPT_FUNCTION(gotoWebPage, void, 2, 2,
                "( address ) Opens the address in the web browser: a full address as it is, a file or folder of "
                "the game by its file address, anything else as a web site.")
{
   const std::string address = browserAddress(args.text(0));
   // The message shows the address as it was handed to the browser, with any scheme added here,
   // which helps when a file was taken for a host or the other way round.
   if (!Platform::openWebBrowser(address.c_str()))
      Con::printError("gotoWebPage - could not start the web browser for %s.", address.c_str());
}

SCRIPT_FUNCTION(runBatchFile, const char*, 3, 4,
                "( fileName,  args , locking) Would run a batch file; this program runs none and returns \"-1\".")
{
   // The function returns text, so the number from the platform call is written out and scripts
   // receive "-1" as a string.
   return textResult(std::to_string(Platform::launchBatchFile()));
}

SCRIPT_FUNCTION(isBatchFileDone, bool, 2, 2, "( batchID ) Whether the batch file has finished: there are none.")
{
   // The batch id is ignored; every id gets the same answer.
   return false;
}

SCRIPT_GROUP_BEGIN(InputManagement, "Functions that let you deal with input from scripts");

SCRIPT_FUNCTION(deactivateDirectInput, void, 1, 1, "() Switches the input devices off.")
{
   InputServices& input = Game->services().input();
   // Devices that are already off are left alone, so scripts may call this repeatedly. The
   // activating function makes the opposite test.
   if (input.devicesActive())
      input.deactivateDevices();
}

SCRIPT_FUNCTION(activateDirectInput, void, 1, 1, "() Switches the input devices on.")
{
   InputServices& input = Game->services().input();
   if (!input.devicesActive())
      input.activateDevices();
}

SCRIPT_GROUP_END(InputManagement);

SCRIPT_FUNCTION(backtrace, void, 1, 1, "() Prints the chain of script function calls running now.")
{
   Namespace::backtraceText();
}

SCRIPT_GROUP_BEGIN(Packages, "Functions relating to the control of packages.");

SCRIPT_FUNCTION(isPackage, bool, 2, 2, "( packageName ) Whether a package of that name has been declared.")
{
   // Package names are interned without regard to letter case, here and in the two functions
   // below, so all three accept any spelling. Merely asking about an unknown name adds it to the
   // string table.
   return Namespace::isPackage(StringTable::intern(args.text(0), false));
}

SCRIPT_FUNCTION(activatePackage, void, 2, 2,
                "( packageName ) Makes the package's functions replace the functions of the same names.")
{
   Namespace::activatePackage(StringTable::intern(args.text(0), false));
}

SCRIPT_FUNCTION(deactivatePackage, void, 2, 2,
                "( packageName ) Takes the package's functions away again, with every package activated after it.")
{
   // Order matters: with A, B and C activated in turn, deactivating B takes away B and C and
   // leaves A. A script that still wants C must activate it again.
   Namespace::deactivatePackage(StringTable::intern(args.text(0), false));
}

SCRIPT_GROUP_END(Packages);
