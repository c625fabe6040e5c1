// The two script functions that print every class and every global function as pseudo-source.
#include "console/library/consoleDoc.h"

#include "console/scriptBinding.h"

// Both commands pass their two optional flags on to ConsoleDoc, which does the printing. A flag
// left out counts as true, so a bare call prints script and native declarations alike. The
// argument limits count the function's own name: 1 to 3 means none to two flags.
SCRIPT_GROUP_BEGIN(ConsoleDoc, "Console self-documentation functions. These output pseudo-source text for a source "
                               "documentation generator.");

SCRIPT_FUNCTION(dumpConsoleClasses, void, 1, 3,
                "(bool dumpScript = true, bool dumpEngine = true) Dumps every class namespace with its parent, methods "
                "and fields.")
{
   ConsoleDoc::dumpClasses(args.getBool(0, true), args.getBool(1, true));
}

SCRIPT_FUNCTION(dumpConsoleFunctions, void, 1, 3,
                "(bool dumpScript = true, bool dumpEngine = true) Dumps every global function.")
{
   ConsoleDoc::dumpFunctions(args.getBool(0, true), args.getBool(1, true));
}

SCRIPT_GROUP_END(ConsoleDoc);
