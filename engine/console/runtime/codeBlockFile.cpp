// Compiled script files (".dso"): compiling a script into one, and reading one
// back. Every field is written and read on its own, little-endian; a file is
// checked whole against its real size and its code checked before it runs.
#include "console/runtime/codeBlock.h"

#include "console/compiler/byteWriter.h"
#include "console/compiler/codeCheck.h"
#include "console/compiler/compilerArena.h"
#include "console/console.h"
#include "console/compiler/consoleParser.h"
#include "console/compiler/fusedInstructions.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platformAssert.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Words up to 254 take one byte; larger ones the marker and a U32.
const U8 wideWordMarker = 0xFF;

// Bounded little-endian reads over the bytes of a file; a read past the end
// fails and leaves the reader failed.
class ByteReader
{
public:
   // The bytes are borrowed, so they must outlive the reader and any pointer take() gives out.
   ByteReader(const U8* bytes, size_t size) : mBytes(bytes), mSize(size) {}

   bool readU32(U32& value)
   {
      // Compares what is left instead of adding to the position: mPosition stays within mSize, so
      // the subtraction cannot wrap.
      if (mSize - mPosition < 4)
         return false;
      // Built by shifts, so the host's own byte order does not matter: 2C 01 00 00 gives 300.
      value = U32(mBytes[mPosition]) | U32(mBytes[mPosition + 1]) << 8 | U32(mBytes[mPosition + 2]) << 16 |
              U32(mBytes[mPosition + 3]) << 24;
      mPosition += 4;
      return true;
   }

   bool readF64(F64& value)
   {
      if (mSize - mPosition < 8)
         return false;
      U64 bits = 0;
      for (U32 i = 0; i < 8; ++i)
         bits |= U64(mBytes[mPosition + i]) << (8 * i);
      // The bits are copied, not converted, so a float comes back exactly as its eight bytes
      // describe it.
      std::memcpy(&value, &bits, sizeof(value));
      mPosition += 8;
      return true;
   }

   // count code words, each one byte or the wide-word marker and four bytes;
   // false when the bytes run out first.
   bool readCodeWords(CodeWord* words, U32 count)
   {
      // Works on a local pointer and moves mPosition at the end, so a failed read leaves the
      // position where it was, though words may be partly filled.
      const U8* at = mBytes + mPosition;
      const U8* const end = mBytes + mSize;
      for (U32 i = 0; i < count; ++i)
      {
         if (at == end)
            return false;
         const U8 byte = *at++;
         if (byte != wideWordMarker)
         {
            words[i] = byte;
            continue;
         }
         if (end - at < 4)
            return false;
         // The five bytes FF 2C 01 00 00 are the one word 300; FF FF 00 00 00 is 255, which has no
         // short form.
         words[i] = U32(at[0]) | U32(at[1]) << 8 | U32(at[2]) << 16 | U32(at[3]) << 24;
         at += 4;
      }
      mPosition = size_t(at - mBytes);
      return true;
   }

   // Fails, without reading, when fewer than count items of itemSize bytes are left.
   bool hasRoom(U64 count, U32 itemSize) const { return count * itemSize <= mSize - mPosition; }

   // Moves on without checking: the caller must have asked hasRoom for the same size first. The
   // pointer leads into the reader's own bytes, not to a copy.
   const U8* take(size_t size)
   {
      const U8* at = mBytes + mPosition;
      mPosition += size;
      return at;
   }

private:
   const U8* mBytes;
   size_t mSize;
   size_t mPosition = 0;
};

// A string table as its size and bytes; each entry must be terminated inside it.
bool readStringTable(ByteReader& reader, std::vector<char>& table)
{
   U32 size;
   if (!reader.readU32(size) || !reader.hasRoom(size, 1))
      return false;
   const U8* bytes = reader.take(size);
   table.assign(bytes, bytes + size);
   // One zero at the very end is enough: a text starting at any offset inside the table then stops
   // within it. An empty table passes, having no offset to start from.
   return size == 0 || table.back() == 0;
}

bool readFloatTable(ByteReader& reader, std::vector<F64>& table)
{
   U32 count;
   // The room is checked before the table is sized, so a damaged count cannot ask for more memory
   // than the file has bytes for. It also covers the reads below, whose results are therefore not
   // looked at.
   if (!reader.readU32(count) || !reader.hasRoom(count, 8))
      return false;
   table.resize(count);
   for (U32 i = 0; i < count; ++i)
      reader.readF64(table[i]);
   return true;
}

// Copies raw bytes, so T must be trivially copyable. An empty table becomes a null pointer, beside
// a stored count of 0.
template <typename T>
std::unique_ptr<T[]> copyOut(const std::vector<T>& values)
{
   if (values.empty())
      return nullptr;
   std::unique_ptr<T[]> block(new T[values.size()]);
   std::memcpy(block.get(), values.data(), values.size() * sizeof(T));
   return block;
}

void writeCodeWord(ByteWriter& out, CodeWord word)
{
   // 254 is written as the single byte FE; 255 equals the marker and must take the wide form.
   if (word < wideWordMarker)
      out.writeU8(U8(word));
   else
   {
      out.writeU8(wideWordMarker);
      out.writeU32(U32(word));
   }
}
} // namespace

// Parses the script into a statement tree, sizes it, emits its code, then writes the tables and
// code to out. The tree and the tables live in state shared by the whole compiler, so it is
// cleared on the way in and again once a parse has run. Nothing reaches out until the code is
// complete, so a failure leaves out as it was.
bool CodeBlock::compileToBytes(const char* fileName, const char* script, ByteWriter& out)
{
   Scanner::clearSyntaxError();
   consoleAllocReset();
   Compiler::setIdentifierMode(Compiler::IdentifierMode::File);
   Parser::clearStatementList();

   ConsoleParser* parser = Con::parserForFile(fileName);
   AssertFatal(parser, formatTempString("CodeBlock::compile - no parser available for '%s'!", fileName));
   if (!parser)
      return false;
   parser->setSource(script, fileName);
   parser->restart();
   parser->parse();
   if (Scanner::hadSyntaxError())
   {
      consoleAllocReset();
      return false;
   }

   StmtNode* statements = Parser::statementList();
   Compiler::resetTables();
   U32 lineBreakCount = 0;
   bool failed = false;
   // The first of two passes: it counts the words and line breaks so that emitBlock can fill
   // buffers of just that size. The extra word is for the closing OP_Return: statements of 10
   // words give a codeSize of 11, and the return goes in at index 10.
   const U32 codeSize = sizeBlock(statements, lineBreakCount, failed) + 1;
   if (failed)
   {
      consoleAllocReset();
      Compiler::resetTables();
      return false;
   }
   std::vector<CodeWord> code(codeSize);
   std::vector<LineBreakPair> lineBreaks(lineBreakCount);
   const U32 last = emitBlock(statements, code.data(), lineBreaks.data());
   if (codeSize != last + 1)
      Con::printError("CodeBlock::compile - precompile size mismatch, a precompile/compile function pair is "
                      "probably mismatched.");
   code[last] = OP_Return;

   // The order of the writes from here on is the file format; read() takes the fields in the same
   // order, starting after the version.
   out.writeU32(FileVersion);
   Compiler::globalStrings().write(out);
   Compiler::functionStrings().write(out);
   Compiler::globalFloats().write(out);
   Compiler::functionFloats().write(out);
   // A count of words, not bytes: the code's length in bytes depends on how many words need the
   // wide form.
   out.writeU32(codeSize);
   out.writeU32(lineBreakCount);
   for (CodeWord word : code)
      writeCodeWord(out, word);
   for (const LineBreakPair& pair : lineBreaks)
   {
      out.writeU32(pair.line);
      out.writeU32(pair.codeIndex);
   }
   Compiler::identifierFixups().write(out);

   // The tree and tables go last, as the writes above still read the tables.
   consoleAllocReset();
   Compiler::resetTables();
   return true;
}

bool CodeBlock::compile(const char* compiledPath, const char* fileName, const char* script)
{
   ByteWriter out;
   // The whole file is made in memory before the path is opened, so a script that does not compile
   // leaves an earlier compiled file untouched.
   if (!compileToBytes(fileName, script, out))
      return false;
   // Compiled files go where scripts may write, and join the file index.
   FileStream file;
   if (!ResManager::openForWriting(file, compiledPath, File::Write))
      return false;
   const bool written = file.writeRaw(U32(out.size()), out.data());
   file.closeFile();
   return written;
}

// Expects the stream just past the version word. Everything is read into locals and checked there;
// the block's own members change only after the last check, so a damaged file leaves them as they
// were.
bool CodeBlock::read(StringEntry fileName, Stream& stream)
{
   const U32 position = stream.tell();
   const U32 total = stream.totalSize();
   std::vector<U8> bytes(total > position ? total - position : 0);
   // After a short read the buffer shrinks to what arrived, so the checks below measure against
   // real bytes.
   if (!bytes.empty() && !stream.readRaw(U32(bytes.size()), bytes.data()))
      bytes.resize(stream.getLastReadCount());

   // The first fault found; once it is set, the later steps are skipped.
   const char* reason = nullptr;
   ByteReader reader(bytes.data(), bytes.size());
   std::vector<char> globalStrings;
   std::vector<char> functionStrings;
   std::vector<F64> globalFloats;
   std::vector<F64> functionFloats;
   std::unique_ptr<CodeWord[]> code;
   std::vector<LineBreakPair> lineBreaks;
   CodeCheck check;
   U32 codeSize = 0;
   U32 lineBreakCount = 0;
   U32 identifierCount = 0;

   if (!readStringTable(reader, globalStrings) || !readStringTable(reader, functionStrings))
      reason = "a string table is cut short or not terminated";
   else if (!readFloatTable(reader, globalFloats) || !readFloatTable(reader, functionFloats))
      reason = "a float table is cut short";
   else if (!reader.readU32(codeSize) || !reader.readU32(lineBreakCount) || !reader.hasRoom(codeSize, 1))
      reason = "its code is cut short";
   else
   {
      // A word takes at least one byte, so the room check above bounds this allocation by the
      // file's size. Wide words take five, so the read can still run out.
      code.reset(new CodeWord[codeSize]);
      if (!reader.readCodeWords(code.get(), codeSize))
         reason = "its code is cut short";
   }
   if (!reason)
   {
      // Can be checked only now: where the line table starts is known once the code's words, of
      // varying length, have been read.
      if (!reader.hasRoom(lineBreakCount, 8))
         reason = "its line table is cut short";
      else
      {
         lineBreaks.resize(lineBreakCount);
         for (LineBreakPair& pair : lineBreaks)
         {
            reader.readU32(pair.line);
            reader.readU32(pair.codeIndex);
         }
      }
   }
   if (!reason)
   {
      check.code = code.get();
      check.codeSize = codeSize;
      check.globalStringsSize = U32(globalStrings.size());
      check.functionStringsSize = U32(functionStrings.size());
      check.globalFloatCount = U32(globalFloats.size());
      check.functionFloatCount = U32(functionFloats.size());
      if (!::checkCode(check))
         reason = check.reason;
   }
   for (U32 i = 0; i < lineBreakCount && !reason; ++i)
   {
      if (!check.markLineStart(lineBreaks[i].codeIndex))
         reason = "a line points outside its instructions";
   }
   if (!reason && !reader.readU32(identifierCount))
      reason = "its identifier table is cut short";
   // Names go in only after the code has passed, and only where names belong.
   for (U32 record = 0; record < identifierCount && !reason; ++record)
   {
      // A record takes at least eight bytes, so a damaged record count ends the loop when the
      // bytes run out.
      U32 offset;
      U32 count;
      if (!reader.readU32(offset) || !reader.readU32(count) || !reader.hasRoom(count, 4))
         reason = "its identifier table is cut short";
      else if (offset >= globalStrings.size())
         reason = "an identifier lies past the string table";
      else
      {
         // The offset lies inside a table that ends in a zero, so the name ends inside it too.
         const StringEntry name = StringTable::intern(globalStrings.data() + offset, false);
         for (U32 i = 0; i < count && !reason; ++i)
         {
            U32 index = 0;
            reader.readU32(index);
            // The index comes from the file, so it must be accepted here before code[index] is
            // written.
            if (!check.markNamePatched(index))
               reason = "an identifier fix-up lands on no name";
            else
               code[index] = CodeWord(uintptr_t(name));
         }
      }
   }
   // The interpreter uses a name operand as a pointer, so a plain number left in one would be
   // followed as an address.
   if (!reason && !check.everyNameSet())
      reason = "a name operand holds a number no fix-up replaced";
   if (reason)
   {
      Con::printErrorOfType(ConsoleMessageScript, "CodeBlock::read - %s is damaged (%s); it is ignored.",
                            fileName ? fileName : "<input>", reason);
      return false;
   }

   mGlobalStringsSize = U32(globalStrings.size());
   mGlobalStrings = copyOut(globalStrings);
   mFunctionStringsSize = U32(functionStrings.size());
   mFunctionStrings = copyOut(functionStrings);
   mGlobalFloatCount = U32(globalFloats.size());
   mGlobalFloats = copyOut(globalFloats);
   mFunctionFloatCount = U32(functionFloats.size());
   mFunctionFloats = copyOut(functionFloats);
   mCodeSize = codeSize;
   mCode = std::move(code);
   mLineBreakCount = lineBreakCount;
   mLineBreaks = copyOut(lineBreaks);
   // A run makes room for these depths before it starts, and its pushes are not checked again.
   mMaxIntDepth = check.maxIntDepth;
   mMaxFloatDepth = check.maxFloatDepth;

   if (fileName)
      setName(fileName);
   if (mLineBreakCount)
      finishLineBreaks(fileName != nullptr);
   // Comes after the members are set. check.code still points at the code, since moving the owner
   // does not move the array.
   prepareRuns(check);
   return true;
}
