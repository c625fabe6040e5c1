// The text rules of the remote services, in process and without sockets:
// the debugger's command lines and the remote console's settings.
#include "net/remote/debuggerCommands.h"
#include "net/remote/telnetConsole.h"

#include <gtest/gtest.h>

#include <string>

// A field that a command's form does not use must come back empty or 0, and a refused line must
// leave nothing behind: "EVAL t x 1" starts with a usable word, yet expects "" and 0.
TEST(DebuggerCommands, LinesMatchTheirForms)
{
   using K = DebuggerCommand;
   const struct
   {
      std::string line;
      K::Kind kind;
      std::string word;
      // In a BRKSET line two more values stand between this number and the rest, and they are not
      // compared here: "BRKSET  a.cs   -4  1  2   %x > 1" checks -4 and "%x > 1", not the 1 and 2.
      S32 number;
      std::string rest;
   } cases[] = {
      {"CEVAL echo(1);", K::Evaluate, "", 0, "echo(1);"},
      {"CEVAL   x", K::Evaluate, "", 0, "x"},
      {"CEVAL", K::Invalid, "", 0, ""},
      {"BRKSET main.cs 3 false 0 true", K::SetBreakpoint, "main.cs", 3, "true"},
      {"BRKSET  a.cs   -4  1  2   %x > 1", K::SetBreakpoint, "a.cs", -4, "%x > 1"},
      {"BRKSET a.cs 3 false 0", K::Invalid, "", 0, ""},
      {"BRKCLR a.cs 7", K::ClearBreakpoint, "a.cs", 7, ""},
      {"BRKCLRALL", K::ClearAll, "", 0, ""},
      {"BRKCLRALL x", K::Invalid, "", 0, ""},
      {"CONTINUE", K::Continue, "", 0, ""},
      {"CONTINUE ", K::Invalid, "", 0, ""},
      {"STEPIN", K::StepIn, "", 0, ""},
      {"STEPOVER", K::StepOver, "", 0, ""},
      {"STEPOUT", K::StepOut, "", 0, ""},
      {"BRKNEXT", K::BreakNext, "", 0, ""},
      {"EVAL t 0 1+2", K::Watch, "t", 0, "1+2"},
      {"EVAL t -1 %a", K::Watch, "t", -1, "%a"},
      {"EVAL t x 1", K::Invalid, "", 0, ""},
      {"FILELIST", K::FileList, "", 0, ""},
      {"BREAKLIST nosuch.cs", K::BreakList, "nosuch.cs", 0, ""},
      {"BRKVARSET v 1 x", K::SetVariableBreak, "v", 1, "x"},
      {"BRKVARCLR v", K::ClearVariableBreak, "v", 0, ""},
      {"hello", K::Invalid, "", 0, ""},
      {"CONTINUE\nmore", K::Continue, "", 0, ""},
   };
   for (const auto& test : cases)
   {
      // The length goes along with the pointer, but a newline ends the command sooner:
      // "CONTINUE\nmore" is a plain Continue, while the trailing space in "CONTINUE " makes it
      // Invalid.
      const DebuggerCommand command = parseDebuggerCommand(test.line.data(), test.line.size());
      EXPECT_EQ(test.kind, command.kind) << test.line;
      EXPECT_EQ(test.word, command.word) << test.line;
      EXPECT_EQ(test.number, command.number) << test.line;
      EXPECT_EQ(test.rest, command.rest) << test.line;
   }
}

// One console goes through all the calls, so their order matters: each configure is judged against
// the port the previous one left.
TEST(TelnetConsoleSettings, APortAlreadySetKeepsPasswordsAndEcho)
{
   TelnetConsole console;
   // The first call with -1 changes nothing: -1 is the port already.
   console.configure(-1, "first", "firstListen", true);
   EXPECT_TRUE(console.passwordsAre("", ""));
   EXPECT_FALSE(console.remoteEcho());

   // Going from -1 to 0 is a change of port, so the passwords and echo are taken, though port 0
   // opens no listener.
   console.configure(0, "pw", "lpw", true);
   EXPECT_TRUE(console.passwordsAre("pw", "lpw"));
   EXPECT_TRUE(console.remoteEcho());
   EXPECT_FALSE(console.isListening());

   console.configure(0, "other", "otherListen", false);
   EXPECT_TRUE(console.passwordsAre("pw", "lpw"));
   EXPECT_TRUE(console.remoteEcho());

   // Passwords are cut to 32 characters.
   console.configure(-1, std::string(40, 'a').c_str(), "", false);
   EXPECT_TRUE(console.passwordsAre(std::string(32, 'a').c_str(), ""));
}
