// Fused instructions: once a block's code has been checked, common runs of
// instructions (a variable selected and loaded, an assignment statement, a
// comparison and its jump...) are marked in memory so the interpreter runs
// each run as one step. Only the first word of a run changes, to a fused
// opcode; the words after it stay as compiled, so a jump into the run, a
// breakpoint, or anything reading the code meets the instructions it expects.
// The same pass gives instructions their notes (below). Compiled files never
// hold fused opcodes or notes.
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
   X(SelectLocalObject)  /* SelectVariable name, LoadVariableText, SelectObject; SelectField follows */ \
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

// True for the opcodes a fused run may begin with, or that get a note.
bool mayBeginFusedRun(U32 opcode);

// What fusion numbered, for the caches the code block keeps.
struct FusedCode
{
   // Each SelectField has a note from 1 to fieldSites.
   U32 fieldSites = 0;
};

// Marks the runs in code that has passed the whole-code check, with the line
// starts marked on the check, visiting only the instructions the check found
// may begin a run, and gives those that have one their notes. A run whose
// later instructions begin a line keeps its instructions apart, so a
// breakpoint on such a line is still met.
FusedCode fuseInstructions(CodeWord* code, const CodeCheck& check);
