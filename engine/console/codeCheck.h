// The whole-code check every code block passes before it runs: opcodes and
// their operands, jump targets within their own function body or top-level
// code, literal offsets and float indexes within their tables, and the value
// stacks never taken below where a run found them. Code that passes runs
// without further checks on these points.
#pragma once

#include "console/instructionSet.h"
#include "platform/types.h"

#include <vector>

struct CodeCheck
{
   // What is checked.
   const CodeWord* code = nullptr;
   U32 codeSize = 0;
   U32 globalStringsSize = 0;
   U32 functionStringsSize = 0;
   U32 globalFloatCount = 0;
   U32 functionFloatCount = 0;

   // What the check found.
   enum Mark : U8
   {
      InstructionStart = 1,
      NameOperand = 2,
      // An instruction start inside a function body.
      InFunctionBody = 4,
      // A jump lands here.
      JumpTarget = 8,
      // A jump of the top-level code lands here.
      TopLevelTarget = 16,
      // The stack depths of a path arriving here are known.
      Reached = 32,
      // An instruction that begins a line.
      LineStart = 64
   };
   std::vector<U8> marks;
   // Every instruction's index, in code order.
   std::vector<U32> starts;
   U32 maxIntDepth = 0;
   U32 maxFloatDepth = 0;
   // Why the code was refused.
   const char* reason = nullptr;

   bool isInstructionStart(U32 index) const { return index < codeSize && (marks[index] & InstructionStart); }
   bool isNameOperand(U32 index) const { return index < codeSize && (marks[index] & NameOperand); }
   // Marks an instruction as the start of a line; false when index is no
   // instruction.
   bool markLineStart(U32 index)
   {
      if (!isInstructionStart(index))
         return false;
      marks[index] |= LineStart;
      return true;
   }
};

// True when the code is sound; otherwise false with the reason.
bool checkCode(CodeCheck& check);
