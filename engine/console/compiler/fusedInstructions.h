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

// True for the opcodes a fused run may begin with, those the code block
// gives a note (instructionSet.h), and function declarations, where a scope
// of local slots begins: the check lists where they stand.
bool mayBeginFusedRun(U32 opcode);

// Marks the runs in code that has passed the whole-code check, with the line
// starts marked on the check, visiting only the instructions the check found
// may begin a run. A run whose later instructions begin a line keeps its
// instructions apart, so a breakpoint on such a line is still met.
void fuseInstructions(CodeWord* code, const CodeCheck& check);
