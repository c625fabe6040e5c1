// The whole-code check every code block passes before it runs: opcodes and
// their operands, jump targets within their own function body or top-level
// code, literal offsets and float indexes within their tables, and the value
// stacks never taken below where a run found them. Code that passes runs
// without further checks on these points.
#pragma once

#include "console/compiler/instructionSet.h"
#include "platform/types.h"

#include <memory>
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
      // An instruction that begins a line.
      LineStart = 8,
      // A name operand a compiled file's fix-up table gave its name.
      NamePatched = 16
   };
   std::vector<U8> marks;
   // The instructions that may begin a fused run, in code order.
   std::unique_ptr<U32[]> runStarts;
   U32 runStartCount = 0;
   U32 maxIntDepth = 0;
   U32 maxFloatDepth = 0;
   // Why the code was refused.
   const char* reason = nullptr;

   bool isInstructionStart(U32 index) const { return index < codeSize && (marks[index] & InstructionStart); }
   bool isNameOperand(U32 index) const { return index < codeSize && (marks[index] & NameOperand); }
   // Marks a name operand as given its name; false when index is no name operand.
   bool markNamePatched(U32 index)
   {
      if (!isNameOperand(index))
         return false;
      marks[index] |= NamePatched;
      return true;
   }
   // True when every name operand either got its name or holds none (0, the
   // empty name): no other number may reach the interpreter as a name.
   bool everyNameSet() const
   {
      for (U32 i = 0; i < codeSize; ++i)
      {
         if ((marks[i] & (NameOperand | NamePatched)) == NameOperand && code[i] != 0)
            return false;
      }
      return true;
   }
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
