// The script functions of the remote console and the script debugger.
#include "console/scriptBinding.h"
#include "net/remote/telnetConsole.h"
#include "net/remote/telnetDebugger.h"

// Passes script calls on to the single telnet console and the single script debugger. Either
// instance may be null, so each function tests it first; without one, the setters and the
// disconnect do nothing and the connection test is false.
SCRIPT_FUNCTION(telnetSetParameters, void, 4, 5,
                "(int port, string consolePass, string listenPass)Initialize and open the telnet console.\n"
                "@param port The port to listen on; 0 will shut down listening.\n"
                "@param consolePass The password for read/write access to the console.\n"
                "@param listenPass The password for read access to the console.\n"
                "@param remoteEcho (optional) Whether to echo commands back to the caller; off by default.")
{
   if (TelnetConsole* console = TelnetConsole::instance())
      console->configure(args.getInt(0), args.text(1), args.text(2), args.has(3) && args.getBool(3));
}

SCRIPT_FUNCTION(dbgSetParameters, void, 3, 4,
                "(int port, string password, bool waitForClient)Open a debug server port on the specified port, "
                "requiring the specified password, and optionally waiting for the debug client to connect.")
{
   if (TelnetDebugger* debugger = TelnetDebugger::instance())
      debugger->configure(args.getInt(0), args.text(1), args.has(2) && args.getBool(2));
}

SCRIPT_FUNCTION(dbgIsConnected, bool, 1, 1, "()Returns true if a script debugging client is connected else return false.")
{
   TelnetDebugger* debugger = TelnetDebugger::instance();
   // Only the Running state counts as connected; a debugger in another state gives false.
   return debugger && debugger->state() == TelnetDebugger::Running;
}

SCRIPT_FUNCTION(dbgDisconnect, void, 1, 1, "()Forcibly disconnects any attached script debugging client.")
{
   if (TelnetDebugger* debugger = TelnetDebugger::instance())
      debugger->dropClient();
}
