// The script instruction set: every opcode with the layout of its operands,
// the value kinds expressions are compiled for, and how a call finds its
// function. Shared by the code generator, the compiled-file reader and
// validator, and the interpreter.
#pragma once

#include "platform/types.h"

// One word of compiled code in memory. Words are 64 bits wide so an operand
// can hold an interned name or a resolved call site; compiled files keep
// 32-bit words.
typedef U64 CodeWord;

// In memory the high half of an opcode word may carry a note: what the
// interpreter keeps for that one instruction, such as the number of a field
// instruction's cache. The low half is the opcode. A note of 0 means none, and
// the instruction then runs without what the note would give, so writing a
// bare opcode over a word (as breakpoints do) costs no more than the note.
inline U32 opcodeOf(CodeWord word)
{
   return U32(word);
}
inline U32 noteOf(CodeWord word)
{
   return U32(word >> 32);
}
inline CodeWord withNote(U32 opcode, U32 note)
{
   return CodeWord(note) << 32 | opcode;
}

// The kind of value an expression is compiled to deliver: numbers stay
// numbers and text stays text until a conversion is needed.
enum class ValueKind : S32
{
   None = 0,
   Int = 1,
   Float = 2,
   Text = 3
};

// How a call finds its function.
enum class CallKind : S32
{
   Plain = 0,
   Method = 1,
   Parent = 2
};

// Every opcode in code order (the code of an opcode is its place here).
// Invalid is no instruction: it stands for an impossible conversion and is the
// line lookup's answer when no instruction is found; running it ends the run.
#define KORVAL_OPCODES(X) \
   X(DeclareFunction) X(CreateObject) X(AddObject) X(EndObject) \
   X(JumpIfFloatZero) X(JumpIfIntZero) X(JumpIfFloatNonzero) X(JumpIfIntNonzero) \
   X(JumpIfIntZeroKeep) X(JumpIfIntNonzeroKeep) X(Jump) X(Return) \
   X(CompareEqual) X(CompareGreater) X(CompareGreaterEqual) X(CompareLess) \
   X(CompareLessEqual) X(CompareNotEqual) X(BitXor) X(Modulo) \
   X(BitAnd) X(BitOr) X(Not) X(NotFloat) \
   X(Complement) X(ShiftRight) X(ShiftLeft) X(LogicalAnd) \
   X(LogicalOr) X(Add) X(Subtract) X(Multiply) \
   X(Divide) X(Negate) X(SelectVariable) X(SelectVariableCreate) \
   X(SelectArrayVariable) X(SelectArrayVariableCreate) X(LoadVariableInt) X(LoadVariableFloat) \
   X(LoadVariableText) X(StoreVariableInt) X(StoreVariableFloat) X(StoreVariableText) \
   X(SelectObject) X(SelectNewObject) X(SelectInternalChild) X(SelectField) \
   X(SelectFieldIndex) X(LoadFieldInt) X(LoadFieldFloat) X(LoadFieldText) \
   X(StoreFieldInt) X(StoreFieldFloat) X(StoreFieldText) X(TextToInt) \
   X(TextToFloat) X(TextToNone) X(FloatToInt) X(FloatToText) \
   X(FloatToNone) X(IntToFloat) X(IntToText) X(IntToNone) \
   X(PushIntImmediate) X(PushFloatImmediate) X(LoadTaggedText) X(LoadText) \
   X(DocumentationText) X(LoadIdentifier) X(CallUnresolved) X(Call) \
   X(AdvanceText) X(AdvanceTextAppendChar) X(AdvanceTextUnderscore) X(AdvanceTextTerminate) \
   X(RewindText) X(TerminateRewindText) X(CompareText) X(PushArgument) \
   X(PushCallFrame) X(Breakpoint) X(Invalid)

enum Opcode : U32
{
#define KORVAL_OPCODE_ENUM(name) OP_##name,
   KORVAL_OPCODES(KORVAL_OPCODE_ENUM)
#undef KORVAL_OPCODE_ENUM
   OpcodeCount
};

// What one operand word holds; the validator checks each by its kind.
enum class OperandKind : U8
{
   Name,          // an identifier: patched from the fix-up table on load
   Flag,          // any value
   Count,         // DeclareFunction's parameter count; one Name follows per parameter
   Target,        // a code index inside the same function body or top-level code
   Value,         // an immediate integer, or a character
   FloatIndex,    // an index into the current float-literal table
   TextOffset,    // an offset into the current string-literal table
   TaggedOffset,  // as TextOffset, with room for the tag id written on first run
   CallKindValue  // a CallKind
};

struct InstructionLayout
{
   const char* name;
   U8 operandCount;
   OperandKind operands[6];
};

// The fixed operands of each opcode (DeclareFunction also has one Name per
// parameter after its Count).
extern const InstructionLayout gInstructionLayouts[OpcodeCount];

// Operand positions of DeclareFunction, counted from its opcode word.
namespace DeclareFunctionOperand
{
const U32 Name = 1;
const U32 Namespace = 2;
const U32 Package = 3;
const U32 HasBody = 4;
const U32 End = 5;
const U32 ParameterCount = 6;
const U32 FirstParameter = 7;
} // namespace DeclareFunctionOperand

// The conversion instruction from one kind to another; OP_Invalid when there
// is none.
Opcode conversionOp(ValueKind from, ValueKind to);

// A float truncated toward zero to 64 bits; NaN gives 0 and values beyond the
// range give its ends.
inline S64 truncateToInt(F64 value)
{
   if (!(value == value))
      return 0;
   if (value >= 9223372036854775807.0)
      return INT64_MAX;
   if (value <= -9223372036854775808.0)
      return INT64_MIN;
   return S64(value);
}
