// What the interpreter and the code blocks tell a script debugger. A debugger
// (the remote one of the networking layer, or a test's) fills the slots; with
// every slot empty there is no debugger and nothing is called.
#pragma once

#include "platform/types.h"

class CodeBlock;

struct DebuggerHooks
{
   // True while a client is connected; only then are the frame slots called.
   bool (*isConnected)();
   // A run that pushed a new variable frame starts or ends.
   void (*onFrameEntered)();
   void (*onFrameLeft)();
   // A Breakpoint instruction is reached, before the instruction it replaced runs.
   void (*onBreakInstruction)(CodeBlock* code, U32 line);
   // A named block leaves the list of loaded blocks.
   void (*forgetCodeBlock)(CodeBlock* code);
   // A named block has been loaded or compiled: place its file's breakpoints.
   void (*applyBreakpoints)(CodeBlock* code);
};

namespace Con
{
// Zero-initialised before any static initialiser runs.
extern DebuggerHooks debugger;

inline bool debuggerConnected()
{
   return debugger.isConnected && debugger.isConnected();
}
} // namespace Con
