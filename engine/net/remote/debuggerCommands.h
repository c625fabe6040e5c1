// The script debugger's command lines: which command a client's line is and
// its operands. Forms are matched in a fixed order, the first that fits wins:
// a word ("%s") has no blanks, a number ("%d") is a decimal integer, the rest
// of the line ("%[^\n]") has at least one character; the blanks of a form
// match any run of blanks (also none) and operands skip the blanks before
// them. Words without operands match only the whole line.
#pragma once

#include "platform/types.h"

#include <string>

struct DebuggerCommand
{
   enum Kind
   {
      Evaluate,          // CEVAL text
      SetVariableBreak,  // BRKVARSET word number text
      ClearVariableBreak, // BRKVARCLR word
      SetBreakpoint,     // BRKSET file line clearOnHit passCount condition
      ClearBreakpoint,   // BRKCLR file line
      ClearAll,          // BRKCLRALL
      BreakNext,         // BRKNEXT
      Continue,          // CONTINUE
      StepIn,            // STEPIN
      StepOver,          // STEPOVER
      StepOut,           // STEPOUT
      Watch,             // EVAL tag frame expression
      FileList,          // FILELIST
      BreakList,         // BREAKLIST file
      Invalid
   };

   Kind kind = Invalid;
   // The word operands in order (file, tag, clear-on-hit word).
   std::string word;
   std::string word2;
   S32 number = 0;
   S32 number2 = 0;
   // The rest of the line: the text, condition or expression.
   std::string rest;
};

// The line without its line end.
DebuggerCommand parseDebuggerCommand(const char* line, size_t length);
