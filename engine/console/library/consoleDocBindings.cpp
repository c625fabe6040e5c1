// The two script functions that print every class and every global function as pseudo-source.
#include "console/library/consoleDoc.h"

#include "console/scriptBinding.h"
#include "platform/platformString.h"

SCRIPT_GROUP_BEGIN(ConsoleDoc, "Console self-documentation functions. These output pseudo-source text for a source "
                               "documentation generator.");

SCRIPT_FUNCTION(dumpConsoleClasses, void, 1, 3,
                "(bool dumpScript = true, bool dumpEngine = true) Dumps every class namespace with its parent, methods "
                "and fields.")
{
   ConsoleDoc::dumpClasses(argc > 1 ? parseBool(argv[1]) : true, argc > 2 ? parseBool(argv[2]) : true);
}

SCRIPT_FUNCTION(dumpConsoleFunctions, void, 1, 3,
                "(bool dumpScript = true, bool dumpEngine = true) Dumps every global function.")
{
   ConsoleDoc::dumpFunctions(argc > 1 ? parseBool(argv[1]) : true, argc > 2 ? parseBool(argv[2]) : true);
}

SCRIPT_GROUP_END(ConsoleDoc);
