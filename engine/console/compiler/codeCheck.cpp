// Checking compiled code whole in one walk in code order: each instruction's
// opcode and operands, its place in a function body or the top-level code,
// and the depth of the integer and float stacks along every path. Only code
// that a backward jump alone reaches is walked again, afterwards.
#include "console/compiler/codeCheck.h"

#include "console/compiler/fusedInstructions.h"

#include <cstring>
#include <memory>

namespace
{
// What an instruction does to the flow of a run.
enum class Flow : U8
{
   Next,         // goes on to the next instruction
   Jump,         // goes to its target only
   Branch,       // its target or the next instruction
   BranchKeep,   // as Branch; the tested integer stays for the target only
   CreateObject, // the next instruction, or its fail target
   Declare,      // skips the body it declares
   Return,       // ends the path with the stacks back where they started
   Flagged       // goes on; its flag decides its stack effect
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

Flow flowOf(U32 opcode)
{
   switch (opcode)
   {
   case OP_Return:
   case OP_Invalid:
      return Flow::Return;
   case OP_Jump:
      return Flow::Jump;
   case OP_JumpIfFloatZero:
   case OP_JumpIfIntZero:
   case OP_JumpIfFloatNonzero:
   case OP_JumpIfIntNonzero:
      return Flow::Branch;
   case OP_JumpIfIntZeroKeep:
   case OP_JumpIfIntNonzeroKeep:
      return Flow::BranchKeep;
   case OP_CreateObject:
      return Flow::CreateObject;
   case OP_DeclareFunction:
      return Flow::Declare;
   case OP_AddObject:
   case OP_EndObject:
      return Flow::Flagged;
   default:
      return Flow::Next;
   }
}

// What the walk learns of a place before or as it gets there, kept apart from
// the code's own marks: the walk reads each instruction's block of these
// without having just written an overlapping block, which would stall it.
enum Arrival : U8
{
   // A jump lands here.
   JumpTarget = 1,
   // A jump of the top-level code lands here.
   TopLevelTarget = 2,
   // The stack depths of a path arriving here are known.
   Reached = 4
};

// Marks are written in blocks this long; no instruction has more fixed words.
const U32 MarkBlock = 8;
const U32 MaxOperands = sizeof(InstructionLayout::operands) / sizeof(OperandKind);
static_assert(1 + MaxOperands <= MarkBlock, "an instruction's marks fit one block");

// A block of marks as one word: reading and writing it costs one access each.
U64 loadMarks(const U8* marks)
{
   U64 word;
   std::memcpy(&word, marks, sizeof(word));
   return word;
}

void storeMarks(U8* marks, U64 word)
{
   std::memcpy(marks, &word, sizeof(word));
}

// What the check needs of each opcode, worked out once.
struct OpcodeFacts
{
   // The marks of the instruction's own words (fixed operands only), as one
   // block; the bytes past its end are 0.
   U64 marks;
   // The arrivals any of its operand words may carry, as one block: a jump
   // landing on one of them lands inside the instruction.
   U64 operandJumpMarks;
   StackEffect effect;
   // Integers the instruction needs below it: what it takes, or for a jump
   // that keeps its integer, the one it tests.
   U8 intsNeeded;
   Flow flow;
   U8 operandCount;
   // The operands with a bound of their own (not jump targets), by position.
   U8 boundedCount;
   U8 boundedAt[MaxOperands];
   OperandKind boundedKind[MaxOperands];
   // The word after the opcode where its jump target is, or 0.
   U8 targetAt;
   // 1 when the instruction may begin a fused run.
   U8 beginsRun;
   // Unknown opcodes and breakpoints are refused with this reason.
   const char* refusal;
};

struct OpcodeTable
{
   OpcodeFacts facts[OpcodeCount];

   OpcodeTable()
   {
      for (U32 opcode = 0; opcode < OpcodeCount; ++opcode)
      {
         OpcodeFacts& fact = facts[opcode];
         const InstructionLayout& layout = gInstructionLayouts[opcode];
         U8 marks[MarkBlock] = {CodeCheck::InstructionStart};
         U8 operandJumpMarks[MarkBlock] = {};
         fact.effect = effectOf(opcode, 0);
         fact.flow = flowOf(opcode);
         fact.intsNeeded = U8(fact.effect.intPops + (fact.flow == Flow::BranchKeep ? 1 : 0));
         fact.operandCount = layout.operandCount;
         fact.boundedCount = 0;
         fact.targetAt = 0;
         fact.beginsRun = mayBeginFusedRun(opcode) ? 1 : 0;
         fact.refusal = opcode == OP_Breakpoint ? "it holds a breakpoint" : nullptr;
         for (U32 i = 0; i < layout.operandCount; ++i)
         {
            const OperandKind kind = layout.operands[i];
            operandJumpMarks[i + 1] = JumpTarget;
            if (kind == OperandKind::Name)
               marks[i + 1] = CodeCheck::NameOperand;
            if (kind == OperandKind::Target)
               fact.targetAt = U8(i + 1);
            if (kind == OperandKind::TextOffset || kind == OperandKind::TaggedOffset ||
                kind == OperandKind::FloatIndex || kind == OperandKind::CallKindValue)
            {
               fact.boundedAt[fact.boundedCount] = U8(i + 1);
               fact.boundedKind[fact.boundedCount] = kind;
               ++fact.boundedCount;
            }
         }
         fact.marks = loadMarks(marks);
         fact.operandJumpMarks = loadMarks(operandJumpMarks);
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

struct Depth
{
   S32 ints;
   S32 floats;
};

class Checker
{
public:
   explicit Checker(CodeCheck& check) : mCheck(check), mFacts(opcodeTable().facts) {}

   bool run()
   {
      const U32 size = mCheck.codeSize;
      if (size == 0)
         return fail("it has no code");
      // Room past the end for the last block of marks.
      mCheck.marks.assign(size_t(size) + MarkBlock, 0);
      mArrivals.reset(new U8[size_t(size) + MarkBlock]());
      // Written without a test per instruction: each start is stored, and
      // counted only where a run may begin.
      mCheck.runStarts.reset(new U32[size]);
      mCheck.runStartCount = 0;
      mCheck.maxIntDepth = 0;
      mCheck.maxFloatDepth = 0;
      // A depth is read only where its place is marked Reached, so the rest
      // is never written.
      mDepth.reset(new Depth[size]);
      mMarks = mCheck.marks.data();
      mPending.clear();
      return walk() && walkPending();
   }

private:
   bool fail(const char* reason)
   {
      mCheck.reason = reason;
      return false;
   }

   void noteDepths(Depth depth)
   {
      if (U32(depth.ints) > mCheck.maxIntDepth)
         mCheck.maxIntDepth = U32(depth.ints);
      if (U32(depth.floats) > mCheck.maxFloatDepth)
         mCheck.maxFloatDepth = U32(depth.floats);
   }

   bool checkBoundedOperands(const OpcodeFacts& facts, U32 at, bool inFunction)
   {
      const U32 stringsSize = inFunction ? mCheck.functionStringsSize : mCheck.globalStringsSize;
      const U32 floatCount = inFunction ? mCheck.functionFloatCount : mCheck.globalFloatCount;
      for (U32 i = 0; i < facts.boundedCount; ++i)
      {
         const CodeWord operand = mCheck.code[at + facts.boundedAt[i]];
         switch (facts.boundedKind[i])
         {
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
         default:
            if (operand > CodeWord(CallKind::Parent))
               return fail("a call has an unknown kind");
            break;
         }
      }
      return true;
   }

   // A jump target seen on the walk at the instruction at (the next one
   // starts at next): an instruction of the same function body (or of the
   // top-level code, outside every body). A place behind is checked now; a
   // place ahead is marked, and the walk refuses the code if the mark ends up
   // on an operand, or a top-level mark inside a body.
   bool checkTarget(U32 at, U32 next, CodeWord target)
   {
      if (target > at)
      {
         if (target < next)
            return fail("a jump leaves its instructions");
         if (target >= (mBodyEnd ? mBodyEnd : mCheck.codeSize))
            return fail("a jump leaves its instructions");
         mArrivals[target] |= mBodyEnd ? JumpTarget : JumpTarget | TopLevelTarget;
         return true;
      }
      const U8 mark = mMarks[target];
      if (!(mark & CodeCheck::InstructionStart))
         return fail("a jump leaves its instructions");
      if (mBodyEnd ? target < mBodyStart : (mark & CodeCheck::InFunctionBody) != 0)
         return fail("a jump leaves its instructions");
      return true;
   }

   // A path arrives at a checked place with these depths: the first path sets
   // them, every other must match. A place the walk has passed without
   // depths is walked again afterwards.
   bool reach(U32 target, Depth depth, U32 walkedUpTo)
   {
      U8& arrival = mArrivals[target];
      if (arrival & Reached)
      {
         const Depth& known = mDepth[target];
         if (known.ints != depth.ints || known.floats != depth.floats)
            return fail("its paths leave the stacks unbalanced");
         return true;
      }
      arrival |= Reached;
      mDepth[target] = depth;
      if (target <= walkedUpTo)
         mPending.push_back(target);
      return true;
   }

   // The stacks after one instruction run at these depths; false when it
   // takes more than is there.
   bool apply(const OpcodeFacts& facts, U32 at, Depth& depth)
   {
      StackEffect effect = facts.effect;
      if (facts.flow == Flow::Flagged)
         effect = effectOf(U32(mCheck.code[at]), mCheck.code[at + 1]);
      const U32 intsNeeded = facts.flow == Flow::Flagged ? effect.intPops : facts.intsNeeded;
      if (depth.ints < S32(intsNeeded) || depth.floats < S32(effect.floatPops))
         return fail("it takes more from a stack than it put there");
      depth.ints += S32(effect.intPushes) - S32(effect.intPops);
      depth.floats += S32(effect.floatPushes) - S32(effect.floatPops);
      noteDepths(depth);
      return true;
   }

   // Where a path goes from one instruction run at depth (after its effect):
   // its targets are reached; true in live when the next instruction is.
   bool follow(const OpcodeFacts& facts, U32 at, Depth& depth, U32 walkedUpTo, bool& live)
   {
      const CodeWord* code = mCheck.code;
      live = true;
      switch (facts.flow)
      {
      case Flow::Next:
      case Flow::Flagged:
         return true;
      case Flow::Return:
         live = false;
         if (depth.ints != 0 || depth.floats != 0)
            return fail("it returns with values left on a stack");
         return true;
      case Flow::Jump:
      case Flow::Declare:
         live = false;
         return reach(U32(code[at + facts.targetAt]), depth, walkedUpTo);
      case Flow::BranchKeep:
         // The tested integer stays only on the jump.
         if (!reach(U32(code[at + facts.targetAt]), depth, walkedUpTo))
            return false;
         --depth.ints;
         return true;
      case Flow::Branch:
      case Flow::CreateObject:
         return reach(U32(code[at + facts.targetAt]), depth, walkedUpTo);
      }
      return true;
   }

   // The one walk in code order. Each instruction is marked, its operands
   // checked, and its stack depths found from the path falling into it or
   // from a jump that reached it earlier.
   bool walk()
   {
      const CodeWord* code = mCheck.code;
      const U32 size = mCheck.codeSize;
      U32 lastOpcode = OP_Invalid;
      bool live = true;
      Depth depth{0, 0};
      for (U32 at = 0; at < size;)
      {
         if (mBodyEnd && at >= mBodyEnd)
         {
            if (at != mBodyEnd || !endsPath(lastOpcode))
               return fail("a function body runs past its end");
            mBodyStart = mBodyEnd = 0;
         }
         const CodeWord opcode = code[at];
         if (opcode >= OpcodeCount)
            return fail("it holds an unknown instruction");
         const OpcodeFacts& facts = mFacts[opcode];
         if (facts.refusal)
            return fail(facts.refusal);
         U32 count = facts.operandCount;
         if (size - at <= count)
            return fail("an instruction lacks operands");
         if (opcode == OP_DeclareFunction)
         {
            const CodeWord parameters = code[at + DeclareFunctionOperand::ParameterCount];
            if (parameters >= size - at - count)
               return fail("an instruction lacks operands");
            count += U32(parameters);
         }

         // Only the walk writes the code's marks, in code order, so a block
         // is stored whole over marks not yet written.
         U8* marks = mMarks + at;
         U8* arrivals = mArrivals.get() + at;
         const U64 arrived = loadMarks(arrivals);
         if (arrived & facts.operandJumpMarks)
            return fail("a jump leaves its instructions");
         U64 own = facts.marks;
         if (mBodyEnd)
         {
            if (arrived & TopLevelTarget)
               return fail("a jump leaves its instructions");
            own |= CodeCheck::InFunctionBody;
         }
         storeMarks(marks, own);
         // Each parameter of a function is a name.
         for (U32 i = facts.operandCount + 1; i <= count; ++i)
         {
            if (arrivals[i] & JumpTarget)
               return fail("a jump leaves its instructions");
            marks[i] |= CodeCheck::NameOperand;
         }
         mCheck.runStarts[mCheck.runStartCount] = at;
         mCheck.runStartCount += facts.beginsRun;
         if (facts.boundedCount && !checkBoundedOperands(facts, at, mBodyEnd != 0))
            return false;
         const U32 next = at + 1 + count;
         if (facts.targetAt && opcode != OP_DeclareFunction && !checkTarget(at, next, code[at + facts.targetAt]))
            return false;

         // The depths here: from the path falling in, or from a jump that got
         // here first; where neither, no run gets here (yet).
         if (live)
         {
            if (arrivals[0] & Reached)
            {
               const Depth& known = mDepth[at];
               if (known.ints != depth.ints || known.floats != depth.floats)
                  return fail("its paths leave the stacks unbalanced");
            }
            arrivals[0] |= Reached;
            mDepth[at] = depth;
         }
         else if (arrivals[0] & Reached)
         {
            depth = mDepth[at];
            live = true;
         }

         if (opcode == OP_DeclareFunction)
         {
            if (mBodyEnd)
               return fail("a function is declared inside a function");
            const CodeWord end = code[at + DeclareFunctionOperand::End];
            if (end <= next || end >= size)
               return fail("a function ends outside the code");
            if (live && !reach(U32(end), depth, at))
               return false;
            // A body starts with empty stacks, whether its declaration runs or not.
            mBodyStart = next;
            mBodyEnd = U32(end);
            live = true;
            depth = Depth{0, 0};
         }
         else if (live && (!apply(facts, at, depth) || !follow(facts, at, depth, at, live)))
            return false;
         lastOpcode = U32(opcode);
         at = next;
      }
      if (mBodyEnd || !endsPath(lastOpcode))
         return fail("the code runs past its end");
      return true;
   }

   // What only a backward jump reaches, path by path from each such place.
   bool walkPending()
   {
      const CodeWord* code = mCheck.code;
      const U32 size = mCheck.codeSize;
      while (!mPending.empty())
      {
         const U32 at = mPending.back();
         mPending.pop_back();
         const U32 opcode = U32(code[at]);
         const OpcodeFacts& facts = mFacts[opcode];
         Depth depth = mDepth[at];
         bool live = false;
         if (!apply(facts, at, depth) || !follow(facts, at, depth, size, live))
            return false;
         if (live && !reach(at + 1 + facts.operandCount, depth, size))
            return false;
      }
      return true;
   }

   CodeCheck& mCheck;
   const OpcodeFacts* mFacts;
   U8* mMarks = nullptr;
   std::unique_ptr<U8[]> mArrivals;
   std::unique_ptr<Depth[]> mDepth;
   // The body the walk is in; both 0 in top-level code.
   U32 mBodyStart = 0;
   U32 mBodyEnd = 0;
   std::vector<U32> mPending;
};
} // namespace

bool checkCode(CodeCheck& check)
{
   check.reason = nullptr;
   return Checker(check).run();
}
