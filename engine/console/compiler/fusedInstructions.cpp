// Marking runs of checked code as fused instructions.
#include "console/compiler/fusedInstructions.h"

namespace
{
// The compare opcodes in code order, each with its two fused forms.
U32 fusedCompareJump(U32 compare, U32 jump)
{
   const U32 index = compare - OP_CompareEqual;
   return FOP_EqualJumpIfZero + 2 * index + (jump == OP_JumpIfIntNonzero ? 1 : 0);
}

bool isFloatArithmetic(U32 opcode)
{
   return opcode == OP_Add || opcode == OP_Subtract || opcode == OP_Multiply || opcode == OP_Divide;
}

// An object in a local with one of its fields selected, and what follows: a
// field of it read, changed by arithmetic and written back, the object and
// the field named the same way twice (`%o.f = %o.f + 1`) or once (`%o.f += 1`).
template <typename LaterOpcode>
U32 fusedLocalField(const CodeWord* code, U32 at, LaterOpcode laterOpcode)
{
   const U32 field = at + 4;
   const U32 arithmetic = field + 3;
   if (laterOpcode(field + 2) != OP_LoadFieldFloat || !isFloatArithmetic(laterOpcode(arithmetic)))
      return FOP_SelectLocalObject;
   const U32 after = arithmetic + 1;
   if (laterOpcode(after) == OP_StoreFieldFloat)
      return FOP_LocalFieldAssignOp;
   if (laterOpcode(after) == OP_SelectVariable && code[after + 1] == code[at + 1] &&
       laterOpcode(after + 2) == OP_LoadVariableText && laterOpcode(after + 3) == OP_SelectObject &&
       laterOpcode(after + 4) == OP_SelectField && code[after + 5] == code[field + 1] &&
       laterOpcode(after + 6) == OP_StoreFieldFloat)
      return FOP_LocalFieldArithmetic;
   return FOP_SelectLocalObject;
}
// A call whose arguments are all numbers (see NumberArgumentsNote), from the
// PushCallFrame at at: its instructions are walked to the call that closes
// the frame. Anything that may leave the straight road (a jump, a line start,
// where a breakpoint may stand, an object declaration) keeps the call as
// compiled. The index of the call when it is fused, else 0; integers gets
// how many of its arguments are integers.
template <typename LaterOpcode>
U32 fuseNumberArgumentCall(CodeWord* code, U32 at, LaterOpcode laterOpcode, U32& count, U32& integerCount)
{
   U32 arguments[MaxNumberArguments];
   count = 0;
   U32 integers = 0;
   U32 depth = 1;
   U32 previous = at;
   for (U32 index = at + 1;;)
   {
      const U32 opcode = laterOpcode(index);
      switch (opcode)
      {
      case OP_Invalid:
      case OP_DeclareFunction:
      case OP_CreateObject:
      case OP_AddObject:
      case OP_EndObject:
      case OP_Return:
      case OP_Breakpoint:
      case OP_Jump:
      case OP_JumpIfFloatZero:
      case OP_JumpIfIntZero:
      case OP_JumpIfFloatNonzero:
      case OP_JumpIfIntNonzero:
      case OP_JumpIfIntZeroKeep:
      case OP_JumpIfIntNonzeroKeep:
         return 0;
      case OP_PushCallFrame:
         ++depth;
         break;
      case OP_Call:
      case OP_CallUnresolved:
         if (--depth == 0)
         {
            if (opcode != OP_CallUnresolved)
               return 0;
            code[at] = FOP_NumberArgumentsFrame;
            for (U32 i = 0; i < count; ++i)
               code[arguments[i]] = (integers >> i & 1) ? FOP_KeptIntArgument : FOP_KeptFloatArgument;
            code[index] = withNote(OP_CallUnresolved, numberArgumentsNote(count, integers));
            integerCount = U32(__builtin_popcount(integers));
            return index;
         }
         break;
      case OP_PushArgument:
      {
         if (depth > 1)
            break;
         const U32 conversion = U32(code[previous]);
         if ((conversion != OP_FloatToText && conversion != OP_IntToText) || count == MaxNumberArguments)
            return 0;
         integers |= (conversion == OP_IntToText ? 1u : 0u) << count;
         arguments[count++] = previous;
         break;
      }
      default:
         if (opcode >= OpcodeCount)
            return 0;
         break;
      }
      previous = index;
      index += 1 + gInstructionLayouts[opcode].operandCount;
   }
}
} // namespace

bool mayBeginFusedRun(U32 opcode)
{
   switch (opcode)
   {
   case OP_SelectVariable:
   case OP_SelectVariableCreate:
   case OP_StoreVariableInt:
   case OP_StoreVariableFloat:
   case OP_FloatToText:
   case OP_IntToText:
   case OP_CompareEqual:
   case OP_CompareGreater:
   case OP_CompareGreaterEqual:
   case OP_CompareLess:
   case OP_CompareLessEqual:
   case OP_CompareNotEqual:
   case OP_SelectField:
   case OP_LoadText:
   case OP_PushCallFrame:
   case OP_DeclareFunction:
      return true;
   default:
      return false;
   }
}

FusedStackDepth fuseInstructions(CodeWord* code, const CodeCheck& check)
{
   // The fused number-argument calls enclosing the instruction reached, the
   // innermost last, with the arguments they keep, all counted.
   struct OpenCall
   {
      U32 callIndex;
      U32 ints;
      U32 floats;
   };
   std::vector<OpenCall> openCalls;
   FusedStackDepth extra;
   const U32 codeSize = check.codeSize;
   const U8* marks = check.marks.data();
   // The opcode of a later instruction of a run, or Invalid where a run may
   // not reach (past the end, or at the start of a line).
   auto laterOpcode = [&](U32 at) -> U32 {
      return at < codeSize && !(marks[at] & CodeCheck::LineStart) ? U32(code[at]) : U32(OP_Invalid);
   };

   for (U32 k = 0; k < check.runStartCount; ++k)
   {
      const U32 at = check.runStarts[k];
      const U32 opcode = U32(code[at]);
      // A declaration is listed for its scope, and begins no run; an
      // instruction an earlier run took in (a number-argument call's kept
      // arguments) is fused already.
      if (opcode == OP_DeclareFunction || opcode >= OpcodeCount)
         continue;
      // No other instruction listed has a variable length.
      const U32 next = at + 1 + gInstructionLayouts[opcode].operandCount;
      const U32 second = laterOpcode(next);
      switch (opcode)
      {
      case OP_SelectVariable:
         if (second == OP_LoadVariableInt)
            code[at] = FOP_LoadLocalInt;
         else if (second == OP_LoadVariableFloat)
            code[at] = FOP_LoadLocalFloat;
         else if (second == OP_LoadVariableText && laterOpcode(next + 1) == OP_SelectObject &&
                  laterOpcode(next + 2) == OP_SelectField)
            code[at] = fusedLocalField(code, at, laterOpcode);
         else if (second == OP_LoadVariableText && laterOpcode(next + 1) == OP_AdvanceTextTerminate &&
                  laterOpcode(next + 2) == OP_LoadText && laterOpcode(next + 4) == OP_CompareText)
            code[at] = FOP_CompareLocalText;
         else if (second == OP_LoadVariableText)
            code[at] = FOP_LoadLocalText;
         break;
      case OP_SelectVariableCreate:
      {
         const U32 third = laterOpcode(next + 1);
         if (second == OP_LoadVariableInt)
            code[at] = FOP_LoadCreatedInt;
         else if (second == OP_LoadVariableFloat)
            code[at] = FOP_LoadCreatedFloat;
         else if (second == OP_StoreVariableInt && third == OP_IntToNone)
            code[at] = FOP_AssignInt;
         else if (second == OP_StoreVariableFloat && third == OP_FloatToNone)
            code[at] = FOP_AssignFloat;
         else if (second == OP_StoreVariableText && third == OP_TextToNone)
            code[at] = FOP_AssignText;
         break;
      }
      case OP_StoreVariableInt:
         if (second == OP_IntToNone)
            code[at] = FOP_StoreIntDrop;
         break;
      case OP_StoreVariableFloat:
         if (second == OP_FloatToNone)
            code[at] = FOP_StoreFloatDrop;
         break;
      case OP_PushCallFrame:
      {
         while (!openCalls.empty() && openCalls.back().callIndex < at)
            openCalls.pop_back();
         U32 count = 0;
         U32 integerCount = 0;
         if (const U32 callIndex = fuseNumberArgumentCall(code, at, laterOpcode, count, integerCount))
         {
            OpenCall open{callIndex, integerCount, count - integerCount};
            if (!openCalls.empty())
            {
               open.ints += openCalls.back().ints;
               open.floats += openCalls.back().floats;
            }
            openCalls.push_back(open);
            extra.ints = open.ints > extra.ints ? open.ints : extra.ints;
            extra.floats = open.floats > extra.floats ? open.floats : extra.floats;
         }
         break;
      }
      case OP_FloatToText:
         if (second == OP_PushArgument)
            code[at] = FOP_FloatArgument;
         break;
      case OP_IntToText:
         if (second == OP_PushArgument)
            code[at] = FOP_IntArgument;
         break;
      case OP_CompareEqual:
      case OP_CompareGreater:
      case OP_CompareGreaterEqual:
      case OP_CompareLess:
      case OP_CompareLessEqual:
      case OP_CompareNotEqual:
         if (second == OP_JumpIfIntZero || second == OP_JumpIfIntNonzero)
            code[at] = fusedCompareJump(opcode, second);
         break;
      default:
         break;
      }
   }
   return extra;
}
