// Fused instructions: once a block's code has been checked, common runs of
// instructions (a variable selected and loaded, an assignment statement, a
// comparison and its jump...) are marked in memory so the interpreter runs
// each run as one step. Only the first word of a run changes, to a fused
// opcode; the words after it stay as compiled, so a jump into the run, a
// breakpoint, or anything reading the code meets the instructions it expects.
// Compiled files never hold fused opcodes.
#pragma once

#include "console/compiler/codeCheck.h"
#include "console/compiler/instructionSet.h"
#include "platform/types.h"

#include <vector>

// Each fused opcode with the run it stands for.
#define KORVAL_FUSED_OPCODES(X)                                                                        \
   X(LoadLocalInt)       /* SelectVariable name, LoadVariableInt */                                    \
   X(LoadLocalFloat)     /* SelectVariable name, LoadVariableFloat */                                  \
   X(LoadLocalText)      /* SelectVariable name, LoadVariableText */                                   \
   X(CompareLocalText)   /* SelectVariable name, LoadVariableText, AdvanceTextTerminate,               \
                            LoadText offset, CompareText */                                            \
   X(SelectLocalObject)  /* SelectVariable name, LoadVariableText, SelectObject; SelectField follows */ \
   X(LocalFieldArithmetic) /* SelectVariable name, LoadVariableText, SelectObject, SelectField field,      \
                              LoadFieldFloat, Add|Subtract|Multiply|Divide, SelectVariable name,          \
                              LoadVariableText, SelectObject, SelectField field, StoreFieldFloat */       \
   X(LocalFieldAssignOp) /* SelectVariable name, LoadVariableText, SelectObject, SelectField field,        \
                            LoadFieldFloat, Add|Subtract|Multiply|Divide, StoreFieldFloat */              \
   X(LoadCreatedInt)     /* SelectVariableCreate name, LoadVariableInt */                              \
   X(LoadCreatedFloat)   /* SelectVariableCreate name, LoadVariableFloat */                            \
   X(AssignInt)          /* SelectVariableCreate name, StoreVariableInt, IntToNone */                  \
   X(AssignFloat)        /* SelectVariableCreate name, StoreVariableFloat, FloatToNone */              \
   X(AssignText)         /* SelectVariableCreate name, StoreVariableText, TextToNone */                \
   X(StoreIntDrop)       /* StoreVariableInt, IntToNone */                                             \
   X(StoreFloatDrop)     /* StoreVariableFloat, FloatToNone */                                         \
   X(FloatArgument)      /* FloatToText, PushArgument */                                               \
   X(IntArgument)        /* IntToText, PushArgument */                                                 \
   X(NumberArgumentsFrame) /* PushCallFrame of a call whose arguments stay on the value stacks */        \
   X(KeptFloatArgument)  /* FloatToText, PushArgument of such a call: the float stays */                 \
   X(KeptIntArgument)    /* IntToText, PushArgument of such a call: the integer stays */               \
   X(EqualJumpIfZero)    /* CompareEqual, JumpIfIntZero target */                                      \
   X(EqualJumpIfNonzero) /* CompareEqual, JumpIfIntNonzero target */                                   \
   X(GreaterJumpIfZero)                                                                                \
   X(GreaterJumpIfNonzero)                                                                             \
   X(GreaterEqualJumpIfZero)                                                                           \
   X(GreaterEqualJumpIfNonzero)                                                                        \
   X(LessJumpIfZero)                                                                                   \
   X(LessJumpIfNonzero)                                                                                \
   X(LessEqualJumpIfZero)                                                                              \
   X(LessEqualJumpIfNonzero)                                                                           \
   X(NotEqualJumpIfZero)                                                                               \
   X(NotEqualJumpIfNonzero)

// Fused opcodes follow the instruction set's own: the first is OpcodeCount.
enum FusedOpcode : U32
{
   FusedOpcodeBelowFirst = OpcodeCount - 1,
#define KORVAL_FUSED_ENUM(name) FOP_##name,
   KORVAL_FUSED_OPCODES(KORVAL_FUSED_ENUM)
#undef KORVAL_FUSED_ENUM
   FusedOpcodeEnd
};

// A plain call whose arguments are all numbers, written with no jump and on
// one line, opens no argument frame: its arguments stay on the value stacks
// (NumberArgumentsFrame, KeptFloatArgument, KeptIntArgument), and its call
// instruction's note tells how many there are and which are integers. The
// call binds them to a function the loop runs straight from there, and puts
// them in an argument frame for any other callee, as the plain instructions
// would have.
const U32 NumberArgumentsNote = 1u << 31;
const U32 MaxNumberArguments = 20;
// The note: the argument count in bits 0-4, how many of them are integers in
// bits 5-9, and from bit 10 on, bit 10 + i set when argument i is one.
inline U32 numberArgumentsNote(U32 count, U32 integers)
{
   return NumberArgumentsNote | count | U32(__builtin_popcount(integers)) << 5 | integers << 10;
}
// The note of a call word when it tells of number arguments, else 0 (a
// method call's word may carry a note of another kind).
inline U32 numberArgumentsOf(CodeWord callWord)
{
   const U32 note = noteOf(callWord);
   return (note & NumberArgumentsNote) ? note : 0;
}
inline U32 numberArgumentCount(U32 note)
{
   return note & 31;
}
inline U32 numberArgumentIntegerCount(U32 note)
{
   return (note >> 5) & 31;
}
inline bool numberArgumentIsInteger(U32 note, U32 index)
{
   return (note >> (10 + index) & 1) != 0;
}

// True for the opcodes a fused run may begin with, those the code block
// gives a note (instructionSet.h), and function declarations, where a scope
// of local slots begins: the check lists where they stand.
bool mayBeginFusedRun(U32 opcode);

// Marks the runs in code that has passed the whole-code check, with the line
// starts marked on the check, visiting only the instructions the check found
// may begin a run. A run whose later instructions begin a line keeps its
// instructions apart, so a breakpoint on such a line is still met.
// What the fused code may hold on the value stacks at once beyond what the
// check found: the arguments number-argument calls keep there, counted as a
// bound (every argument of every call enclosing a point).
struct FusedStackDepth
{
   U32 ints = 0;
   U32 floats = 0;
};
FusedStackDepth fuseInstructions(CodeWord* code, const CodeCheck& check);
