// Checking compiled code whole: one walk over the instructions, one over
// their operands, and a walk of every path that tracks the depth of the
// integer and float stacks.
#include "console/codeCheck.h"

#include "core/byteMove.h"

namespace
{
// Top-level code is region 0; function bodies count from 1.
struct Region
{
   U32 start;
   U32 end;
};

struct StackEffect
{
   U8 intPops;
   U8 intPushes;
   U8 floatPops;
   U8 floatPushes;
};

StackEffect effectOf(U32 opcode, CodeWord flag)
{
   switch (opcode)
   {
   case OP_AddObject:
      // Reads the enclosing id; a child pushes its own above it.
      return flag ? StackEffect{1, 1, 0, 0} : StackEffect{1, 2, 0, 0};
   case OP_EndObject:
      return flag ? StackEffect{0, 0, 0, 0} : StackEffect{1, 0, 0, 0};
   case OP_JumpIfFloatZero:
   case OP_JumpIfFloatNonzero:
   case OP_FloatToText:
   case OP_FloatToNone:
      return {0, 0, 1, 0};
   case OP_JumpIfIntZero:
   case OP_JumpIfIntNonzero:
   case OP_IntToText:
   case OP_IntToNone:
      return {1, 0, 0, 0};
   case OP_CompareEqual:
   case OP_CompareGreater:
   case OP_CompareGreaterEqual:
   case OP_CompareLess:
   case OP_CompareLessEqual:
   case OP_CompareNotEqual:
      return {0, 1, 2, 0};
   case OP_BitXor:
   case OP_Modulo:
   case OP_BitAnd:
   case OP_BitOr:
   case OP_ShiftRight:
   case OP_ShiftLeft:
   case OP_LogicalAnd:
   case OP_LogicalOr:
      return {2, 1, 0, 0};
   case OP_Not:
   case OP_Complement:
   case OP_StoreVariableInt:
   case OP_StoreFieldInt:
      return {1, 1, 0, 0};
   case OP_NotFloat:
   case OP_FloatToInt:
      return {0, 1, 1, 0};
   case OP_Add:
   case OP_Subtract:
   case OP_Multiply:
   case OP_Divide:
      return {0, 0, 2, 1};
   case OP_Negate:
   case OP_StoreVariableFloat:
   case OP_StoreFieldFloat:
      return {0, 0, 1, 1};
   case OP_LoadVariableInt:
   case OP_SelectInternalChild:
   case OP_CompareText:
   case OP_LoadFieldInt:
   case OP_TextToInt:
   case OP_PushIntImmediate:
      return {0, 1, 0, 0};
   case OP_LoadVariableFloat:
   case OP_LoadFieldFloat:
   case OP_TextToFloat:
   case OP_PushFloatImmediate:
      return {0, 0, 0, 1};
   case OP_IntToFloat:
      return {1, 0, 0, 1};
   default:
      return {0, 0, 0, 0};
   }
}

// Marks are written in blocks this long; no instruction has more fixed words.
const U32 MarkBlock = 8;
static_assert(1 + sizeof(InstructionLayout::operands) / sizeof(OperandKind) <= MarkBlock,
              "an instruction's marks fit one block");

// What the check needs of each opcode, worked out once.
struct OpcodeFacts
{
   StackEffect effect;
   // The marks of the instruction's words (fixed operands only), written as
   // one block; the bytes past its end are 0.
   U8 marks[MarkBlock];
   // Whether any operand has a bound to check.
   bool boundedOperands;
   // Whether the run only goes on to the next instruction, with no flag
   // changing its stack effect: the common case, taken without a switch.
   bool plain;
};

struct OpcodeTable
{
   OpcodeFacts facts[OpcodeCount];

   OpcodeTable()
   {
      for (U32 opcode = 0; opcode < OpcodeCount; ++opcode)
      {
         OpcodeFacts& fact = facts[opcode];
         fact.effect = effectOf(opcode, 0);
         for (U8& mark : fact.marks)
            mark = 0;
         fact.marks[0] = CodeCheck::InstructionStart;
         fact.boundedOperands = false;
         switch (opcode)
         {
         case OP_Return:
         case OP_Invalid:
         case OP_Jump:
         case OP_DeclareFunction:
         case OP_JumpIfIntZeroKeep:
         case OP_JumpIfIntNonzeroKeep:
         case OP_JumpIfFloatZero:
         case OP_JumpIfIntZero:
         case OP_JumpIfFloatNonzero:
         case OP_JumpIfIntNonzero:
         case OP_CreateObject:
         case OP_AddObject:
         case OP_EndObject:
            fact.plain = false;
            break;
         default:
            fact.plain = true;
            break;
         }
         for (U32 i = 0; i < gInstructionLayouts[opcode].operandCount; ++i)
         {
            const OperandKind kind = gInstructionLayouts[opcode].operands[i];
            if (kind == OperandKind::Name)
               fact.marks[i + 1] = CodeCheck::NameOperand;
            if (kind == OperandKind::Target || kind == OperandKind::TextOffset ||
                kind == OperandKind::TaggedOffset || kind == OperandKind::FloatIndex ||
                kind == OperandKind::CallKindValue)
               fact.boundedOperands = true;
         }
      }
   }
};

const OpcodeTable& opcodeTable()
{
   static const OpcodeTable table;
   return table;
}

bool endsPath(U32 opcode)
{
   return opcode == OP_Return || opcode == OP_Invalid || opcode == OP_Jump;
}

class Checker
{
public:
   explicit Checker(CodeCheck& check) : mCheck(check), mFacts(opcodeTable().facts) {}

   bool run()
   {
      // Room past the end for the last block of marks.
      mCheck.marks.assign(size_t(mCheck.codeSize) + MarkBlock, 0);
      mCheck.starts.clear();
      mCheck.starts.reserve(mCheck.codeSize);
      mRegions.clear();
      mRegions.push_back(Region{0, mCheck.codeSize});
      return walkInstructions() && checkStacks();
   }

private:
   bool fail(const char* reason)
   {
      mCheck.reason = reason;
      return false;
   }

   U32 operandCount(U32 at) const
   {
      const U32 opcode = U32(mCheck.code[at]);
      U32 count = gInstructionLayouts[opcode].operandCount;
      if (opcode == OP_DeclareFunction)
         count += U32(mCheck.code[at + DeclareFunctionOperand::ParameterCount]);
      return count;
   }

   // Marks every instruction start and name operand and finds the function
   // bodies; each body must end on an instruction that never falls through.
   bool walkInstructions()
   {
      const CodeWord* code = mCheck.code;
      const U32 size = mCheck.codeSize;
      if (size == 0)
         return fail("it has no code");
      U32 currentRegion = 0;
      U32 lastOpcode = OP_Invalid;
      for (U32 at = 0; at < size;)
      {
         if (currentRegion && at >= mRegions[currentRegion].end)
         {
            if (at != mRegions[currentRegion].end || !endsPath(lastOpcode))
               return fail("a function body runs past its end");
            currentRegion = 0;
         }
         const CodeWord opcode = code[at];
         if (opcode >= OpcodeCount)
            return fail("it holds an unknown instruction");
         if (opcode == OP_Breakpoint)
            return fail("it holds a breakpoint");
         const InstructionLayout& layout = gInstructionLayouts[opcode];
         if (size - at <= layout.operandCount)
            return fail("an instruction lacks operands");
         U32 count = layout.operandCount;
         if (opcode == OP_DeclareFunction)
         {
            const CodeWord parameters = code[at + DeclareFunctionOperand::ParameterCount];
            if (parameters >= size - at - count)
               return fail("an instruction lacks operands");
            count += U32(parameters);
         }
         mCheck.starts.push_back(at);
         // Later instructions' marks are still 0, so the block may run over them.
         U8* marks = &mCheck.marks[at];
         moveBytes(marks, mFacts[opcode].marks, MarkBlock);
         if (currentRegion)
            marks[0] |= CodeCheck::InFunctionBody;
         // Each parameter of a function is a name.
         for (U32 i = layout.operandCount + 1; i <= count; ++i)
            marks[i] = CodeCheck::NameOperand;
         if (opcode == OP_DeclareFunction)
         {
            if (currentRegion)
               return fail("a function is declared inside a function");
            const CodeWord end = code[at + DeclareFunctionOperand::End];
            const U32 bodyStart = at + 1 + count;
            if (end <= bodyStart || end >= size)
               return fail("a function ends outside the code");
            mRegions.push_back(Region{bodyStart, U32(end)});
            currentRegion = U32(mRegions.size() - 1);
         }
         lastOpcode = U32(opcode);
         at += 1 + count;
      }
      if (currentRegion || !endsPath(lastOpcode))
         return fail("the code runs past its end");
      return true;
   }

   // The function body holding an index (found by halving: bodies are in code
   // order), or 0 for top-level code.
   U32 regionOf(U32 at) const
   {
      U32 low = 1;
      U32 high = U32(mRegions.size());
      while (low < high)
      {
         const U32 middle = (low + high) / 2;
         if (mRegions[middle].start <= at)
            low = middle + 1;
         else
            high = middle;
      }
      const U32 found = low - 1;
      return found && at < mRegions[found].end ? found : 0;
   }

   // A jump target: an instruction of the same function body (or of the
   // top-level code, outside every body).
   bool checkTarget(U32 region, CodeWord target) const
   {
      if (target >= mCheck.codeSize)
         return false;
      const U8 mark = mCheck.marks[target];
      if (!(mark & CodeCheck::InstructionStart))
         return false;
      if (!region)
         return !(mark & CodeCheck::InFunctionBody);
      return target >= mRegions[region].start && target < mRegions[region].end;
   }

   // The operands of one instruction that is reached.
   bool checkOperands(U32 at, U32 region)
   {
      const CodeWord* code = mCheck.code;
      const U32 opcode = U32(code[at]);
      const InstructionLayout& layout = gInstructionLayouts[opcode];
      const bool inFunction = region != 0;
      const U32 stringsSize = inFunction ? mCheck.functionStringsSize : mCheck.globalStringsSize;
      const U32 floatCount = inFunction ? mCheck.functionFloatCount : mCheck.globalFloatCount;
      for (U32 i = 0; i < layout.operandCount; ++i)
      {
         const CodeWord operand = code[at + 1 + i];
         switch (layout.operands[i])
         {
         case OperandKind::Target:
            if (opcode == OP_DeclareFunction)
            {
               if (!checkTarget(0, operand))
                  return fail("a function's end is not an instruction");
            }
            else if (!checkTarget(region, operand))
               return fail("a jump leaves its instructions");
            break;
         case OperandKind::TextOffset:
            if (operand >= stringsSize)
               return fail("a text offset lies past its table");
            break;
         case OperandKind::TaggedOffset:
            if (stringsSize < 7 || operand > stringsSize - 7)
               return fail("a tagged text offset lies past its table");
            break;
         case OperandKind::FloatIndex:
            if (operand >= floatCount)
               return fail("a float index lies past its table");
            break;
         case OperandKind::CallKindValue:
            if (operand > CodeWord(CallKind::Parent))
               return fail("a call has an unknown kind");
            break;
         default:
            break;
         }
      }
      return true;
   }

   // Every path through a function body or the top-level code, with the
   // integer and float stack depths relative to the start of the run: never
   // below it, the same wherever paths meet, and back at it on return. One
   // sweep in code order does nearly all of it (compiled code jumps backwards
   // only to places it already passed); what only a backward jump reaches is
   // walked afterwards.
   bool checkStacks()
   {
      mDepth.assign(mCheck.codeSize, Depth{-1, -1});
      mCheck.maxIntDepth = 0;
      mCheck.maxFloatDepth = 0;
      mPending.clear();
      for (const Region& region : mRegions)
         mDepth[region.start] = Depth{0, 0};
      mSweeping = true;
      U32 region = 0;
      U32 nextRegion = 1;
      const std::vector<U32>& starts = mCheck.starts;
      for (size_t k = 0; k < starts.size(); ++k)
      {
         const U32 at = starts[k];
         // Bodies are in code order: the sweep enters and leaves them in turn.
         if (region && at >= mRegions[region].end)
            region = 0;
         if (nextRegion < mRegions.size() && at == mRegions[nextRegion].start)
            region = nextRegion++;
         mSweepAt = at;
         const U32 next = k + 1 < starts.size() ? starts[k + 1] : mCheck.codeSize;
         if (mDepth[at].ints >= 0 && !step(at, next, region))
            return false;
      }
      mSweeping = false;
      while (!mPending.empty())
      {
         const U32 at = mPending.back();
         mPending.pop_back();
         if (!step(at, at + 1 + operandCount(at), regionOf(at)))
            return false;
      }
      return true;
   }

   void noteDepths(S32 intDepth, S32 floatDepth)
   {
      if (U32(intDepth) > mCheck.maxIntDepth)
         mCheck.maxIntDepth = U32(intDepth);
      if (U32(floatDepth) > mCheck.maxFloatDepth)
         mCheck.maxFloatDepth = U32(floatDepth);
   }

   bool reach(U32 at, S32 intDepth, S32 floatDepth)
   {
      Depth& depth = mDepth[at];
      if (depth.ints < 0)
      {
         depth = Depth{intDepth, floatDepth};
         // The sweep gets to later places by itself.
         if (!mSweeping || at <= mSweepAt)
            mPending.push_back(at);
         return true;
      }
      if (depth.ints != intDepth || depth.floats != floatDepth)
         return fail("its paths leave the stacks unbalanced");
      return true;
   }

   // Operands are checked on the instructions a run can reach; the others
   // never run.
   // next is the index of the instruction after it.
   __attribute__((always_inline)) bool step(U32 at, U32 next, U32 region)
   {
      const CodeWord* code = mCheck.code;
      const U32 opcode = U32(code[at]);
      const OpcodeFacts& facts = mFacts[opcode];
      if (facts.boundedOperands && !checkOperands(at, region))
         return false;
      S32 intDepth = mDepth[at].ints;
      S32 floatDepth = mDepth[at].floats;
      if (facts.plain)
      {
         const StackEffect effect = facts.effect;
         if (intDepth < effect.intPops || floatDepth < effect.floatPops)
            return fail("it takes more from a stack than it put there");
         intDepth += S32(effect.intPushes) - S32(effect.intPops);
         floatDepth += S32(effect.floatPushes) - S32(effect.floatPops);
         noteDepths(intDepth, floatDepth);
         return reach(next, intDepth, floatDepth);
      }

      const bool hasFlag = opcode == OP_AddObject || opcode == OP_EndObject;
      const StackEffect effect = hasFlag ? effectOf(opcode, code[at + 1]) : mFacts[opcode].effect;
      const bool keeps = opcode == OP_JumpIfIntZeroKeep || opcode == OP_JumpIfIntNonzeroKeep;
      if (intDepth < effect.intPops + (keeps ? 1 : 0) || floatDepth < effect.floatPops)
         return fail("it takes more from a stack than it put there");
      intDepth += S32(effect.intPushes) - S32(effect.intPops);
      floatDepth += S32(effect.floatPushes) - S32(effect.floatPops);
      noteDepths(intDepth, floatDepth);

      switch (opcode)
      {
      case OP_Return:
      case OP_Invalid:
         if (intDepth != 0 || floatDepth != 0)
            return fail("it returns with values left on a stack");
         return true;
      case OP_Jump:
         return reach(U32(code[at + 1]), intDepth, floatDepth);
      case OP_DeclareFunction:
         return reach(U32(code[at + DeclareFunctionOperand::End]), intDepth, floatDepth);
      case OP_JumpIfIntZeroKeep:
      case OP_JumpIfIntNonzeroKeep:
         return reach(U32(code[at + 1]), intDepth, floatDepth) && reach(next, intDepth - 1, floatDepth);
      case OP_JumpIfFloatZero:
      case OP_JumpIfIntZero:
      case OP_JumpIfFloatNonzero:
      case OP_JumpIfIntNonzero:
         return reach(U32(code[at + 1]), intDepth, floatDepth) && reach(next, intDepth, floatDepth);
      case OP_CreateObject:
         return reach(U32(code[at + 5]), intDepth, floatDepth) && reach(next, intDepth, floatDepth);
      default:
         return reach(next, intDepth, floatDepth);
      }
   }

   struct Depth
   {
      S32 ints;
      S32 floats;
   };

   CodeCheck& mCheck;
   std::vector<Region> mRegions;
   std::vector<Depth> mDepth;
   const OpcodeFacts* mFacts;
   std::vector<U32> mPending;
   bool mSweeping = false;
   U32 mSweepAt = 0;
};
} // namespace

bool checkCode(CodeCheck& check)
{
   check.reason = nullptr;
   return Checker(check).run();
}
