// The code generator's shared state: the string- and float-literal tables,
// the identifier fix-up table of compiled files, and the stream the two
// passes of code generation write into (counting in the sizing pass, storing
// in the emitting pass); and consoleStringToNumber, which keeps its name but
// reads the compiler's literals, not console text.
#pragma once

#include "console/compiler/instructionSet.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct StmtNode;
struct ExprNode;
class ByteWriter;

// Texts a code block refers to by offset: each entry is zero-terminated at
// its offset; a tagged entry keeps at least 7 bytes, room for the tag id it
// gets on its first run.
class StringLiteralTable
{
public:
   // The offset of an entry with the same tagged flag and text (exact when
   // caseSensitive, letter case ignored otherwise), else of a new one.
   U32 add(const char* text, bool caseSensitive, bool tagged);
   U32 addInt(S32 value);
   U32 addFloat(F64 value);
   void reset();

   U32 totalLength() const { return U32(mBytes.size()); }
   // A copy of every entry at its offset; null for an empty table.
   std::unique_ptr<char[]> build() const;
   void write(ByteWriter& out) const;

private:
   std::vector<char> mBytes;
   // Exact text plus its tagged flag, and the letter-case-folded text of
   // untagged entries (the first such entry), to their offsets.
   std::unordered_map<std::string, U32> mExact;
   std::unordered_map<std::string, U32> mFolded;
};

class FloatLiteralTable
{
public:
   // The index of an equal value, else of a new one.
   U32 add(F64 value);
   void reset();

   U32 count() const { return U32(mValues.size()); }
   // A copy of the values; null for an empty table.
   std::unique_ptr<F64[]> build() const;
   void write(ByteWriter& out) const;

private:
   std::vector<F64> mValues;
   std::unordered_map<U64, U32> mIndex;
};

// Where each identifier operand of a compiled file sits: the file writes the
// operand as 0 and names it here by the offset of its text in the global
// string table.
class IdentifierFixupTable
{
public:
   void add(StringEntry name, U32 codeIndex);
   void reset();
   void write(ByteWriter& out) const;
   U32 recordCount() const { return U32(mRecords.size()); }

private:
   struct Record
   {
      U32 offset;
      std::vector<U32> indexes;
   };
   std::vector<Record> mRecords;
   std::unordered_map<U32, U32> mByOffset;
};

namespace Compiler
{
// Identifier operands in a compiled file are recorded for fix-up; in memory
// they are the interned names themselves.
enum class IdentifierMode
{
   File,
   Immediate
};

void setIdentifierMode(IdentifierMode mode);

// Empties every table and makes the global literal tables current.
void resetTables();
// Function bodies use the function tables; everything else the global ones.
void useFunctionTables(bool functionTables);

StringLiteralTable& globalStrings();
StringLiteralTable& functionStrings();
FloatLiteralTable& globalFloats();
FloatLiteralTable& functionFloats();
StringLiteralTable& currentStrings();
FloatLiteralTable& currentFloats();
IdentifierFixupTable& identifierFixups();

// Adds the name's text to the global string table.
void precompileIdent(StringEntry name);
// The operand word of a name at codeIndex (0 for null).
CodeWord identifierOperand(StringEntry name, U32 codeIndex);

// The number a text literal stands for: its decimal value, 1 for "true",
// else 0 with the warning "string always evaluates to 0" when fileName is known.
F64 consoleStringToNumber(const char* text, const char* fileName, S32 line);
} // namespace Compiler

// One line-break entry: the line of a statement and the index of its first
// code word.
struct LineBreakPair
{
   U32 line;
   U32 codeIndex;
};

// The code generator's output. The sizing pass runs with no code array and
// only counts; the emitting pass runs the same generation into an array of
// exactly the counted size. Forward jumps are written as placeholders and
// patched once their target is known.
class CodeStream
{
public:
   // Deeper trees are refused with a compile error.
   static const U32 MaxNestingDepth = 4096;

   // Sizing when code is null.
   CodeStream(CodeWord* code, LineBreakPair* lineBreaks);

   bool sizing() const { return mCode == nullptr; }
   U32 index() const { return mIndex; }
   U32 lineBreakCount() const { return mLineBreakCount; }
   bool failed() const { return mFailed; }

   void emit(CodeWord word);
   void emitOpcode(Opcode opcode) { emit(CodeWord(opcode)); }
   void emitIdentifier(StringEntry name);
   // A jump target not known yet: returns its position for patch.
   U32 emitPlaceholder();
   void patch(U32 position, U32 target);
   // One more conversion word when the kinds differ.
   void emitConversion(ValueKind from, ValueKind to);
   void addBreakLine(const StmtNode* node);

   // One more level of nesting; false (with the compile error, once) beyond
   // the limit. Every true is matched by a leave.
   bool enter(const StmtNode* node);
   void leave() { --mDepth; }

   // Generation of one subtree, bounded in depth.
   void expression(ExprNode* node, ValueKind wanted);
   void statement(StmtNode* node);
   // Every statement of a list, in order.
   void block(StmtNode* first);

   // The text's number, warning only once (in the sizing pass).
   F64 stringToNumber(const char* text, const StmtNode* node);
   // A warning of the sizing pass: "%s (%d): " and the text, with the node's place.
   void warn(const StmtNode* node, const char* text);

   // The innermost loop: where break and continue jump.
   struct Loop
   {
      Loop* outer;
      std::vector<U32> breakJumps;
      std::vector<U32> continueJumps;
   };
   Loop* innermostLoop() const { return mLoop; }
   void enterLoop(Loop& loop);
   void leaveLoop(Loop& loop, U32 continueTarget, U32 breakTarget);

private:
   CodeWord* mCode;
   LineBreakPair* mLineBreaks;
   U32 mIndex = 0;
   U32 mLineBreakCount = 0;
   U32 mDepth = 0;
   bool mFailed = false;
   Loop* mLoop = nullptr;
};

// The code of a statement list, in the two passes. Both return the index
// after the last word (the caller adds the final Return).
U32 sizeBlock(StmtNode* statements, U32& lineBreakCount, bool& failed);
U32 emitBlock(StmtNode* statements, CodeWord* code, LineBreakPair* lineBreaks);
