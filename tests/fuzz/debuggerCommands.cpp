// Fuzz target: a debugger client's lines after its password. Each line is
// matched against the command forms and run by the debugger, with no client
// to answer, under the step budget (EVAL and breakpoint conditions run
// script); whatever the lines did, the breakpoints and step state go with
// the input.
#include "fuzzEngine.h"

#include "net/remote/debuggerCommands.h"
#include "net/remote/telnetDebugger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   createTelnetDebugger();
   TelnetDebugger* debugger = TelnetDebugger::instance();
   const char* text = reinterpret_cast<const char*>(data);
   size_t start = 0;
   for (size_t at = 0; at <= size; ++at)
   {
      if (at < size && data[at] != '\n' && data[at] != '\r')
         continue;
      const DebuggerCommand command = parseDebuggerCommand(text + start, at - start);
      if (command.kind != DebuggerCommand::Invalid && command.kind != DebuggerCommand::Evaluate &&
          command.kind != DebuggerCommand::SetVariableBreak && command.word.find_first_of(" \t") != std::string::npos)
      {
         std::fprintf(stderr, "a word operand holds a blank\n");
         std::abort();
      }
      debugger->runCommand(text + start, at - start);
      start = at + 1;
   }
   debugger->dropClient();
   Fuzz::endInput();
   return 0;
}
