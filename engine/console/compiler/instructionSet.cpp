// The operand layout of every instruction and the conversion instructions
// between value kinds.
#include "console/compiler/instructionSet.h"

namespace
{
using K = OperandKind;
} // namespace

// Indexed by opcode number, so the rows must keep the exact order of KORVAL_OPCODES. A row left
// out still compiles, but shifts every later row and leaves the last one zeroed. Code walkers step
// by one plus the operand count: SelectVariable at index 10 has one operand, so the next
// instruction is at 12. DeclareFunction's count covers only its fixed part; with two parameters it
// takes 1 + 6 + 2 = 9 words.
const InstructionLayout gInstructionLayouts[OpcodeCount] = {
   {"DeclareFunction", 6, {K::Name, K::Name, K::Name, K::Flag, K::Target, K::Count}},
   {"CreateObject", 5, {K::Name, K::Flag, K::Flag, K::Flag, K::Target}},
   {"AddObject", 1, {K::Flag}},
   {"EndObject", 1, {K::Flag}},
   {"JumpIfFloatZero", 1, {K::Target}},
   {"JumpIfIntZero", 1, {K::Target}},
   {"JumpIfFloatNonzero", 1, {K::Target}},
   {"JumpIfIntNonzero", 1, {K::Target}},
   {"JumpIfIntZeroKeep", 1, {K::Target}},
   {"JumpIfIntNonzeroKeep", 1, {K::Target}},
   {"Jump", 1, {K::Target}},
   {"Return", 0, {}},
   {"CompareEqual", 0, {}},
   {"CompareGreater", 0, {}},
   {"CompareGreaterEqual", 0, {}},
   {"CompareLess", 0, {}},
   {"CompareLessEqual", 0, {}},
   {"CompareNotEqual", 0, {}},
   {"BitXor", 0, {}},
   {"Modulo", 0, {}},
   {"BitAnd", 0, {}},
   {"BitOr", 0, {}},
   {"Not", 0, {}},
   {"NotFloat", 0, {}},
   {"Complement", 0, {}},
   {"ShiftRight", 0, {}},
   {"ShiftLeft", 0, {}},
   {"LogicalAnd", 0, {}},
   {"LogicalOr", 0, {}},
   {"Add", 0, {}},
   {"Subtract", 0, {}},
   {"Multiply", 0, {}},
   {"Divide", 0, {}},
   {"Negate", 0, {}},
   {"SelectVariable", 1, {K::Name}},
   {"SelectVariableCreate", 1, {K::Name}},
   {"SelectArrayVariable", 0, {}},
   {"SelectArrayVariableCreate", 0, {}},
   {"LoadVariableInt", 0, {}},
   {"LoadVariableFloat", 0, {}},
   {"LoadVariableText", 0, {}},
   {"StoreVariableInt", 0, {}},
   {"StoreVariableFloat", 0, {}},
   {"StoreVariableText", 0, {}},
   {"SelectObject", 0, {}},
   {"SelectNewObject", 0, {}},
   {"SelectInternalChild", 1, {K::Flag}},
   {"SelectField", 1, {K::Name}},
   {"SelectFieldIndex", 0, {}},
   {"LoadFieldInt", 0, {}},
   {"LoadFieldFloat", 0, {}},
   {"LoadFieldText", 0, {}},
   {"StoreFieldInt", 0, {}},
   {"StoreFieldFloat", 0, {}},
   {"StoreFieldText", 0, {}},
   {"TextToInt", 0, {}},
   {"TextToFloat", 0, {}},
   {"TextToNone", 0, {}},
   {"FloatToInt", 0, {}},
   {"FloatToText", 0, {}},
   {"FloatToNone", 0, {}},
   {"IntToFloat", 0, {}},
   {"IntToText", 0, {}},
   {"IntToNone", 0, {}},
   {"PushIntImmediate", 1, {K::Value}},
   {"PushFloatImmediate", 1, {K::FloatIndex}},
   {"LoadTaggedText", 1, {K::TaggedOffset}},
   {"LoadText", 1, {K::TextOffset}},
   {"DocumentationText", 1, {K::TextOffset}},
   {"LoadIdentifier", 1, {K::Name}},
   {"CallUnresolved", 3, {K::Name, K::Name, K::CallKindValue}},
   {"Call", 3, {K::Name, K::Name, K::CallKindValue}},
   {"AdvanceText", 0, {}},
   {"AdvanceTextAppendChar", 1, {K::Value}},
   {"AdvanceTextUnderscore", 0, {}},
   {"AdvanceTextTerminate", 0, {}},
   {"RewindText", 0, {}},
   {"TerminateRewindText", 0, {}},
   {"CompareText", 0, {}},
   {"PushArgument", 0, {}},
   {"PushCallFrame", 0, {}},
   {"Breakpoint", 0, {}},
   {"Invalid", 0, {}},
};

// Picks the opcode by source kind first, then by target kind. Equal kinds also give OP_Invalid, so
// a caller has to tell "nothing to convert" from "cannot convert" before it emits the result.
Opcode conversionOp(ValueKind from, ValueKind to)
{
   switch (from)
   {
   case ValueKind::Text:
      // Text to Text matches none of the three tests and ends at OP_Invalid.
      return to == ValueKind::Int ? OP_TextToInt
           : to == ValueKind::Float ? OP_TextToFloat
           : to == ValueKind::None ? OP_TextToNone
                                   : OP_Invalid;
   case ValueKind::Float:
      // Float to Text gives OP_FloatToText, which fuseInstructions can join with a following
      // OP_PushArgument into one step.
      return to == ValueKind::Int ? OP_FloatToInt
           : to == ValueKind::Text ? OP_FloatToText
           : to == ValueKind::None ? OP_FloatToNone
                                   : OP_Invalid;
   case ValueKind::Int:
      // A target of None means the value is dropped: Int to None gives OP_IntToNone, the
      // instruction that closes the fused integer assignment after OP_StoreVariableInt.
      return to == ValueKind::Float ? OP_IntToFloat
           : to == ValueKind::Text ? OP_IntToText
           : to == ValueKind::None ? OP_IntToNone
                                   : OP_Invalid;
   // None as the source lands here: there is no value to convert, whatever the target, and even
   // None to None is OP_Invalid.
   default:
      return OP_Invalid;
   }
}
