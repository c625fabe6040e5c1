// The code generator's literal tables, identifier fix-ups and output stream.
#include "console/compiler/compiler.h"

#include "console/compiler/ast.h"
#include "console/compiler/byteWriter.h"
#include "console/console.h"
#include "platform/platformString.h"

#include <cstring>

// ---------------------------------------------------------------------------
// String literals

namespace
{
const U32 taggedEntryMinimum = 7;

// The last byte keeps a tagged and an untagged literal of the same text apart, so add gives each
// its own entry. A std::string can hold the zero byte as part of the key.
std::string exactKey(const char* text, bool tagged)
{
   std::string key(text);
   key += tagged ? '\1' : '\0';
   return key;
}

std::string foldedKey(const char* text)
{
   std::string key(text);
   for (char& c : key)
      c = toLowerAscii(c);
   return key;
}
} // namespace

U32 StringLiteralTable::add(const char* text, bool caseSensitive, bool tagged)
{
   if (!text)
      text = "";
   const std::string exact = exactKey(text, tagged);
   auto found = mExact.find(exact);
   if (found != mExact.end())
      return found->second;
   // An exact match was tried first, so a stored spelling wins over an earlier one that differs
   // only in case. With "Foo" stored, a case-insensitive "foo" gets the offset of "Foo" and adds
   // nothing, while a case-sensitive "foo" gets its own entry.
   if (!caseSensitive && !tagged)
   {
      auto folded = mFolded.find(foldedKey(text));
      if (folded != mFolded.end())
         return folded->second;
   }

   const U32 offset = U32(mBytes.size());
   const U32 length = U32(stringLength(text));
   U32 size = length + 1;
   // The size includes the terminator: a tagged "ab" needs 3 bytes and is raised to 7, so 5 zeros
   // follow its 2 characters. An untagged "ab" gets a single zero.
   if (tagged && size < taggedEntryMinimum)
      size = taggedEntryMinimum;
   mBytes.insert(mBytes.end(), text, text + length);
   mBytes.insert(mBytes.end(), size - length, '\0');
   mExact.emplace(exact, offset);
   if (!tagged)
      mFolded.emplace(foldedKey(text), offset);
   return offset;
}

U32 StringLiteralTable::addInt(S32 value)
{
   // Room for the longest S32, "-2147483648": 11 characters and the terminator.
   char text[16];
   formatString(text, sizeof(text), "%d", value);
   return add(text, true, false);
}

U32 StringLiteralTable::addFloat(F64 value)
{
   char text[64];
   // %g keeps six significant digits: 1234567.0 becomes "1.23457e+06", and values that print alike
   // share an entry. 1.0 becomes "1", the entry addInt(1) also returns.
   formatString(text, sizeof(text), "%g", value);
   return add(text, true, false);
}

void StringLiteralTable::reset()
{
   // The maps must be emptied with the bytes, or add would return offsets of entries that are
   // gone.
   mBytes.clear();
   mExact.clear();
   mFolded.clear();
}

std::unique_ptr<char[]> StringLiteralTable::build() const
{
   if (mBytes.empty())
      return nullptr;
   std::unique_ptr<char[]> block(new char[mBytes.size()]);
   std::memcpy(block.get(), mBytes.data(), mBytes.size());
   return block;
}

void StringLiteralTable::write(ByteWriter& out) const
{
   out.writeU32(U32(mBytes.size()));
   out.writeBytes(mBytes.data(), mBytes.size());
}

// ---------------------------------------------------------------------------
// Float literals

U32 FloatLiteralTable::add(F64 value)
{
   // Equal values share an entry; 0 and -0 are equal.
   const F64 key = value == 0.0 ? 0.0 : value;
   U64 bits;
   // Keying by bit pattern lets a NaN, which never compares equal to itself, still find its
   // earlier entry when the bits match.
   std::memcpy(&bits, &key, sizeof(bits));
   auto found = mIndex.find(bits);
   if (found != mIndex.end())
      return found->second;
   const U32 index = U32(mValues.size());
   mValues.push_back(value);
   mIndex.emplace(bits, index);
   return index;
}

void FloatLiteralTable::reset()
{
   mValues.clear();
   mIndex.clear();
}

std::unique_ptr<F64[]> FloatLiteralTable::build() const
{
   if (mValues.empty())
      return nullptr;
   std::unique_ptr<F64[]> block(new F64[mValues.size()]);
   std::memcpy(block.get(), mValues.data(), mValues.size() * sizeof(F64));
   return block;
}

void FloatLiteralTable::write(ByteWriter& out) const
{
   out.writeU32(U32(mValues.size()));
   for (F64 value : mValues)
      out.writeF64(value);
}

// ---------------------------------------------------------------------------
// Identifier fix-ups

void IdentifierFixupTable::add(StringEntry name, U32 codeIndex)
{
   // emitIdentifier stores the exact spelling in this table during the sizing pass, so the lookup
   // for such a name finds that entry and does not grow the table.
   const U32 offset = Compiler::globalStrings().add(name, false, false);
   auto found = mByOffset.find(offset);
   if (found != mByOffset.end())
   {
      mRecords[found->second].indexes.push_back(codeIndex);
      return;
   }
   // Maps to a position rather than a pointer, because mRecords may move its elements as it grows.
   mByOffset.emplace(offset, U32(mRecords.size()));
   mRecords.push_back(Record{offset, {codeIndex}});
}

void IdentifierFixupTable::reset()
{
   mRecords.clear();
   mByOffset.clear();
}

void IdentifierFixupTable::write(ByteWriter& out) const
{
   out.writeU32(U32(mRecords.size()));
   // Each new record went to the head of the list: the newest is written first.
   for (size_t i = mRecords.size(); i-- > 0;)
   {
      const Record& record = mRecords[i];
      // A name used at code indexes 4 and 9 is written as its offset, 2, 4, 9: the indexes keep
      // the order they were added in.
      out.writeU32(record.offset);
      out.writeU32(U32(record.indexes.size()));
      for (U32 index : record.indexes)
         out.writeU32(index);
   }
}

// ---------------------------------------------------------------------------
// Compiler state

namespace
{
struct CompilerTables
{
   StringLiteralTable globalStrings;
   StringLiteralTable functionStrings;
   FloatLiteralTable globalFloats;
   FloatLiteralTable functionFloats;
   IdentifierFixupTable fixups;
   bool functionTables = false;
   Compiler::IdentifierMode mode = Compiler::IdentifierMode::Immediate;
};

// Built on the first call and shared by all the table functions below, so two compilations must
// not overlap.
CompilerTables& tables()
{
   static CompilerTables state;
   return state;
}

// A decimal number starts here (after blanks): what parseFloat reads.
bool startsWithNumber(const char* text)
{
   while (isSpace(*text))
      ++text;
   if (*text == '+' || *text == '-')
      ++text;
   // text[1] is read only after a '.', so at worst it is the terminator. " -7" and ".5" pass; "-."
   // and "x1" do not.
   return isDigit(*text) || (*text == '.' && isDigit(text[1]));
}
} // namespace

namespace Compiler
{
void setIdentifierMode(IdentifierMode mode) { tables().mode = mode; }

// The identifier mode is not touched here; it keeps its last value until setIdentifierMode is
// called.
void resetTables()
{
   CompilerTables& state = tables();
   state.globalStrings.reset();
   state.functionStrings.reset();
   state.globalFloats.reset();
   state.functionFloats.reset();
   state.fixups.reset();
   state.functionTables = false;
}

void useFunctionTables(bool functionTables) { tables().functionTables = functionTables; }

StringLiteralTable& globalStrings() { return tables().globalStrings; }
StringLiteralTable& functionStrings() { return tables().functionStrings; }
FloatLiteralTable& globalFloats() { return tables().globalFloats; }
FloatLiteralTable& functionFloats() { return tables().functionFloats; }

StringLiteralTable& currentStrings()
{
   // Chosen again on each call: a reference kept across useFunctionTables still names the table it
   // was taken from.
   return tables().functionTables ? tables().functionStrings : tables().globalStrings;
}

FloatLiteralTable& currentFloats()
{
   return tables().functionTables ? tables().functionFloats : tables().globalFloats;
}

IdentifierFixupTable& identifierFixups() { return tables().fixups; }

void precompileIdent(StringEntry name)
{
   // Goes to the global table even while the function tables are current, since fix-up records
   // hold offsets into the global one.
   if (name)
      tables().globalStrings.add(name, true, false);
}

CodeWord identifierOperand(StringEntry name, U32 codeIndex)
{
   // Unlike the 0 returned in File mode below, this 0 has no fix-up record.
   if (!name)
      return 0;
   if (tables().mode == IdentifierMode::File)
   {
      tables().fixups.add(name, codeIndex);
      return 0;
   }
   // The word is the address of the name, valid only in this process, so a file needs the record
   // above instead.
   return CodeWord(uintptr_t(name));
}

F64 consoleStringToNumber(const char* text, const char* fileName, S32 line)
{
   const F64 value = parseFloat(text);
   // A result of 0 is ambiguous, so only then is the text itself examined: "true" gives 1, "0" and
   // "false" give 0 silently, and "hello" gives 0 with the warning.
   if (value != 0.0)
      return value;
   if (compareStringNoCase(text, "true") == 0)
      return 1.0;
   if (fileName && compareStringNoCase(text, "false") != 0 && !startsWithNumber(text))
      Con::printWarning("%s (%d): string always evaluates to 0.", fileName, line);
   return 0.0;
}
} // namespace Compiler

// ---------------------------------------------------------------------------
// Output stream

CodeStream::CodeStream(CodeWord* code, LineBreakPair* lineBreaks) : mCode(code), mLineBreaks(lineBreaks) {}

void CodeStream::emit(CodeWord word)
{
   if (mCode)
      mCode[mIndex] = word;
   // Advances in both passes, so a word has the same index in each. Nothing checks the bounds: the
   // array must hold the whole sized count.
   ++mIndex;
}

void CodeStream::emitIdentifier(StringEntry name)
{
   // No fix-up is recorded while sizing, otherwise File mode would list each operand twice. The 0
   // only keeps the count right.
   if (sizing())
   {
      Compiler::precompileIdent(name);
      emit(0);
      return;
   }
   emit(Compiler::identifierOperand(name, mIndex));
}

U32 CodeStream::emitPlaceholder()
{
   const U32 position = mIndex;
   emit(0);
   return position;
}

void CodeStream::patch(U32 position, U32 target)
{
   // The sizing pass has nothing to store, and emitPlaceholder has already counted the word.
   if (mCode)
      mCode[position] = target;
}

void CodeStream::emitConversion(ValueKind from, ValueKind to)
{
   if (from != to)
      emitOpcode(conversionOp(from, to));
}

void CodeStream::addBreakLine(const StmtNode* node)
{
   // Pairs the line with the current index, so the call must come before the statement's first
   // word is emitted.
   if (mLineBreaks)
      mLineBreaks[mLineBreakCount] = LineBreakPair{U32(node->line), mIndex};
   ++mLineBreakCount;
}

bool CodeStream::enter(const StmtNode* node)
{
   if (mFailed)
      return false;
   // Level 4096 is accepted and 4097 refused. The refusal undoes its own increment because the
   // caller skips leave, and mFailed then turns away every later enter, which keeps the error to
   // one message.
   if (++mDepth > MaxNestingDepth)
   {
      // Only the sizing pass can get here: the emitting pass never runs after it.
      Con::printErrorOfType(ConsoleMessageScript, "%s (%d): script nested too deeply to compile (over %u levels).",
                            node->fileName ? node->fileName : "<input>", node->line, MaxNestingDepth);
      mFailed = true;
      --mDepth;
      return false;
   }
   return true;
}

void CodeStream::expression(ExprNode* node, ValueKind wanted)
{
   if (!enter(node))
      return;
   // The node generates its children back through this stream, so each level of the tree passes
   // enter. A refused subtree emits nothing, which makes the count of a failed stream useless.
   node->generateExpression(*this, wanted);
   leave();
}

void CodeStream::statement(StmtNode* node)
{
   if (!enter(node))
      return;
   node->generateStatement(*this);
   leave();
}

void CodeStream::block(StmtNode* first)
{
   // Siblings are walked in a loop and each leaves before the next enters, so a long list adds no
   // depth.
   for (StmtNode* node = first; node && !mFailed; node = node->next)
      statement(node);
}

F64 CodeStream::stringToNumber(const char* text, const StmtNode* node)
{
   // A null file name silences the warning in the emitting pass. A node without a file name gets
   // none in either pass, whereas warn falls back to "<input>".
   return Compiler::consoleStringToNumber(text, sizing() ? node->fileName : nullptr, node->line);
}

void CodeStream::warn(const StmtNode* node, const char* text)
{
   if (sizing())
      Con::printWarning("%s (%d): %s", node->fileName ? node->fileName : "<input>", node->line, text);
}

void CodeStream::enterLoop(Loop& loop)
{
   // The stream links to the caller's Loop without copying it, so the object must stay alive until
   // leaveLoop.
   loop.outer = mLoop;
   mLoop = &loop;
}

void CodeStream::leaveLoop(Loop& loop, U32 continueTarget, U32 breakTarget)
{
   // Both targets are known only once the loop's code is generated. With break jumps at 12 and 30
   // and a target of 41, words 12 and 30 become 41. Loops must be left innermost first, since
   // mLoop goes back to this one's outer.
   for (U32 position : loop.breakJumps)
      patch(position, breakTarget);
   for (U32 position : loop.continueJumps)
      patch(position, continueTarget);
   mLoop = loop.outer;
}

U32 sizeBlock(StmtNode* statements, U32& lineBreakCount, bool& failed)
{
   CodeStream stream(nullptr, nullptr);
   stream.block(statements);
   lineBreakCount = stream.lineBreakCount();
   // The caller must check this before emitBlock, which has no way to report a failure.
   failed = stream.failed();
   return stream.index();
}

U32 emitBlock(StmtNode* statements, CodeWord* code, LineBreakPair* lineBreaks)
{
   // Must see the same statements and settings as sizeBlock, so that the index returned equals the
   // size the array was made for.
   CodeStream stream(code, lineBreaks);
   stream.block(statements);
   return stream.index();
}
