// Code blocks: naming and the list of loaded blocks, compiling in memory to run, the line-break table with its line lookup, and
// breakpoints.
#include "console/runtime/codeBlock.h"

#include "console/compiler/ast.h"
#include "console/compiler/codeCheck.h"
#include "console/compiler/compilerArena.h"
#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/compiler/consoleParser.h"
#include "console/debuggerHooks.h"
#include "console/compiler/fusedInstructions.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "core/dataChunker.h"
#include "platform/platformAssert.h"
#include "platform/numberText.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <vector>

namespace
{
CodeBlock* gLoadedBlocks = nullptr;

// What the console asks of the compiler and interpreter.
const char* compileAndExecuteText(StringEntry fileName, const char* text, bool noCalls, S32 frameSelector)
{
   return Ref<CodeBlock>(new CodeBlock)->compileAndExecute(fileName, text, noCalls, frameSelector);
}

const char* runScriptFunction(CodeBlock* code, U32 functionOffset, StringEntry name, Namespace* nameSpace, S32 argc,
                              const char** argv, StringEntry package)
{
   return code->exec(functionOffset, name, nameSpace, argc, argv, false, package, -1);
}

RunningScript runningScript()
{
   const CodeBlock* block = CodeBlock::running();
   RunningScript script;
   if (block)
   {
      script.name = block->name();
      script.fullPath = block->fullPath();
      script.modPath = block->modPath();
   }
   return script;
}

struct InterpreterRegistration
{
   InterpreterRegistration()
   {
      Con::hooks.compileAndExecute = &compileAndExecuteText;
      Con::hooks.runScriptFunction = &runScriptFunction;
      Con::hooks.runningScript = &runningScript;
   }
} gInterpreterRegistration;

const U32 opcodeBits = 8;
const U32 opcodeMask = (1u << opcodeBits) - 1;

// The rest of path after folder and its '/', letter case ignored; null when
// path does not lie below folder.
const char* restBelow(const char* path, const char* folder)
{
   if (!folder || !*folder)
      return nullptr;
   const size_t length = stringLength(folder);
   if (compareStringNoCaseN(path, folder, length) != 0)
      return nullptr;
   if (folder[length - 1] == '/')
      return path + length;
   return path[length] == '/' ? path + length + 1 : nullptr;
}
} // namespace

CodeBlock::CodeBlock() : mRoot(StringTable::intern("", false)) {}

CodeBlock::~CodeBlock()
{
   if (mInList)
      removeFromList();
}

void CodeBlock::freeGlobalTables()
{
   mGlobalStrings.reset();
   mGlobalStringsSize = 0;
   mGlobalFloats.reset();
   mGlobalFloatCount = 0;
}

// ---------------------------------------------------------------------------
// Names and the list of loaded blocks

void CodeBlock::setName(StringEntry fileName)
{
   mName = fileName;
   mFullPath = Platform::isAbsolutePath(fileName) ? fileName : nullptr;
   const char* rest = restBelow(fileName, Platform::getMainScriptDirectory());
   if (!rest)
      rest = restBelow(fileName, Platform::getWorkingDirectory());
   if (rest)
      mName = StringTable::intern(rest, true);
   if (!mFullPath)
   {
      char full[1024];
      Platform::resolveFullPath(fileName, full, sizeof(full));
      mFullPath = StringTable::intern(full, true);
   }
   mModPath = Con::modNameFromPath(fileName);
   const char* slash = findChar(mName, '/');
   mRoot = slash ? StringTable::internN(mName, size_t(slash - mName), false) : StringTable::intern("", false);
   addToList();
}

void CodeBlock::addToList()
{
   // A newer block of a name replaces the older one in the list; the older
   // one lives on while its functions refer to it.
   for (CodeBlock** link = &gLoadedBlocks; *link; link = &(*link)->mNext)
   {
      if ((*link)->mName == mName)
      {
         CodeBlock* older = *link;
         *link = older->mNext;
         older->mNext = nullptr;
         older->mInList = false;
         break;
      }
   }
   mNext = gLoadedBlocks;
   gLoadedBlocks = this;
   mInList = true;
}

void CodeBlock::removeFromList()
{
   for (CodeBlock** link = &gLoadedBlocks; *link; link = &(*link)->mNext)
   {
      if (*link == this)
      {
         *link = mNext;
         break;
      }
   }
   mNext = nullptr;
   mInList = false;
   removeAllBreakpoints();
   if (Con::debugger.forgetCodeBlock)
      Con::debugger.forgetCodeBlock(this);
}

CodeBlock* CodeBlock::findByName(StringEntry name)
{
   for (CodeBlock* block = gLoadedBlocks; block; block = block->mNext)
   {
      if (block->mName == name)
         return block;
   }
   return nullptr;
}

CodeBlock* CodeBlock::firstLoaded()
{
   return gLoadedBlocks;
}

// ---------------------------------------------------------------------------
// Compiling in memory to run

bool CodeBlock::checkCode(CodeCheck& check, const char*& reason)
{
   check.code = mCode.get();
   check.codeSize = mCodeSize;
   check.globalStringsSize = mGlobalStringsSize;
   check.functionStringsSize = mFunctionStringsSize;
   check.globalFloatCount = mGlobalFloatCount;
   check.functionFloatCount = mFunctionFloatCount;
   if (!::checkCode(check))
   {
      reason = check.reason;
      return false;
   }
   mMaxIntDepth = check.maxIntDepth;
   mMaxFloatDepth = check.maxFloatDepth;
   return true;
}

const char* CodeBlock::compileAndExecute(StringEntry fileName, const char* script, bool noCalls, S32 frameSelector)
{
   Compiler::setIdentifierMode(Compiler::IdentifierMode::Immediate);
   consoleAllocReset();
   if (fileName)
      setName(fileName);

   Parser::clearStatementList();
   Scanner::clearSyntaxError();
   ConsoleParser* parser = Con::parserForFile(fileName);
   AssertFatal(parser, formatTempString("CodeBlock::compile - no parser available for '%s'!", fileName));
   if (!parser)
      return "";
   parser->setSource(script, fileName);
   parser->restart();
   parser->parse();

   StmtNode* statements = Parser::statementList();
   if (!statements)
   {
      consoleAllocReset();
      return "";
   }

   Compiler::resetTables();
   U32 lineBreakCount = 0;
   bool failed = false;
   const U32 size = sizeBlock(statements, lineBreakCount, failed) + 1;
   if (failed)
   {
      consoleAllocReset();
      return "";
   }
   mGlobalStringsSize = Compiler::globalStrings().totalLength();
   mGlobalStrings = Compiler::globalStrings().build();
   mFunctionStringsSize = Compiler::functionStrings().totalLength();
   mFunctionStrings = Compiler::functionStrings().build();
   mGlobalFloatCount = Compiler::globalFloats().count();
   mGlobalFloats = Compiler::globalFloats().build();
   mFunctionFloatCount = Compiler::functionFloats().count();
   mFunctionFloats = Compiler::functionFloats().build();

   mCodeSize = size;
   mCode.reset(new CodeWord[size]);
   mLineBreakCount = lineBreakCount;
   if (lineBreakCount)
      mLineBreaks.reset(new LineBreakPair[lineBreakCount]);
   const U32 last = emitBlock(statements, mCode.get(), mLineBreaks.get());
   mCode[last] = OP_Return;
   consoleAllocReset();
   Compiler::resetTables();
   if (last + 1 != size)
      Con::printWarning("precompile size mismatch");

   const char* reason = nullptr;
   CodeCheck check;
   if (!checkCode(check, reason))
   {
      Con::printErrorOfType(ConsoleMessageScript, "%s: compiled code refused (%s).",
                            fileName ? fileName : "<input>", reason);
      return "";
   }
   for (U32 i = 0; i < mLineBreakCount; ++i)
      check.markLineStart(mLineBreaks[i].codeIndex);
   if (mLineBreakCount)
      finishLineBreaks(fileName != nullptr);
   prepareRuns(check);
   return exec(0, fileName, nullptr, 0, nullptr, noCalls, nullptr, frameSelector);
}

namespace
{
// The "%" names one scope of code (a function body, or the block's top-level
// code) has given slots so far, a slot for each.
struct LocalScope
{
   StringEntry names[CodeBlock::LocalSlots];
   U32 count = 0;
   // Every parameter of the function got the slot of its position.
   bool plainParameters = false;

   // A function's parameters take the first slots by position; one that is
   // no "%" name, or repeats an earlier one, leaves its slot unnamed.
   void startFunction(const CodeWord* parameters, U32 parameterCount)
   {
      count = 0;
      plainParameters = parameterCount <= CodeBlock::LocalSlots;
      for (U32 i = 0; i < parameterCount && i < CodeBlock::LocalSlots; ++i)
      {
         const StringEntry name = StringEntry(uintptr_t(parameters[i]));
         names[count++] = name && name[0] == '%' && slotNote(name) == 0 ? name : nullptr;
         plainParameters = plainParameters && names[count - 1];
      }
   }
   // The note of the function's declaration.
   U32 declarationNote() const { return (count + 1) | (plainParameters ? CodeBlock::PlainParametersNote : 0); }
   // The note of an instruction selecting name: its slot plus one, or 0 for
   // a name that gets none (a global, or no slot left).
   U32 slotNote(StringEntry name) const
   {
      for (U32 slot = 0; slot < count; ++slot)
      {
         if (names[slot] == name)
            return slot + 1;
      }
      return 0;
   }
   U32 noteFor(StringEntry name)
   {
      if (!name || name[0] != '%')
         return 0;
      const U32 note = slotNote(name);
      if (note || count == CodeBlock::LocalSlots)
         return note;
      names[count++] = name;
      return count;
   }
};
} // namespace

void CodeBlock::prepareRuns(const CodeCheck& check)
{
   // Local slots are found on the code as compiled, before runs are fused.
   // A declaration's note is its function's count of slots plus one, with
   // PlainParametersNote when every parameter has the slot of its position.
   std::vector<U32> slotNotes(check.runStartCount, 0);
   LocalScope topLevel;
   LocalScope function;
   U32 functionEnd = 0;
   U32 declaration = 0;
   for (U32 k = 0; k < check.runStartCount; ++k)
   {
      const U32 at = check.runStarts[k];
      if (functionEnd && at >= functionEnd)
      {
         functionEnd = 0;
         slotNotes[declaration] = function.declarationNote();
      }
      const U32 opcode = opcodeOf(mCode[at]);
      if (opcode == OP_DeclareFunction && mCode[at + DeclareFunctionOperand::HasBody])
      {
         declaration = k;
         functionEnd = U32(mCode[at + DeclareFunctionOperand::End]);
         function.startFunction(&mCode[at + DeclareFunctionOperand::FirstParameter],
                                U32(mCode[at + DeclareFunctionOperand::ParameterCount]));
      }
      else if (opcode == OP_SelectVariable || opcode == OP_SelectVariableCreate)
         slotNotes[k] = (functionEnd ? function : topLevel).noteFor(StringEntry(uintptr_t(mCode[at + 1])));
   }
   if (functionEnd)
      slotNotes[declaration] = function.declarationNote();
   mTopLevelSlotCount = topLevel.count;

   const FusedStackDepth fusedDepth = fuseInstructions(mCode.get(), check);
   mMaxIntDepth += fusedDepth.ints;
   mMaxFloatDepth += fusedDepth.floats;
   // A line that begins with a call opening no argument frame gets that
   // instruction back when a breakpoint on it goes, and runs it after a stop
   // there: its arguments stay on the value stacks.
   for (U32 i = 0; i < mLineBreakCount; ++i)
   {
      LineBreakPair& pair = mLineBreaks[i];
      if (opcodeOf(mCode[pair.codeIndex]) == FOP_NumberArgumentsFrame)
         pair.line = (pair.line & ~opcodeMask) | FOP_NumberArgumentsFrame;
   }
   for (U32 k = 0; k < check.runStartCount; ++k)
   {
      if (slotNotes[k])
         mCode[check.runStarts[k]] = withNote(opcodeOf(mCode[check.runStarts[k]]), slotNotes[k]);
   }
   // Notes number each field instruction's cache and each text literal's
   // facts, in code order.
   U32 fieldSites = 0;
   U32 literals = 0;
   for (U32 k = 0; k < check.runStartCount; ++k)
   {
      const U32 opcode = opcodeOf(mCode[check.runStarts[k]]);
      fieldSites += opcode == OP_SelectField ? 1 : 0;
      literals += opcode == OP_LoadText ? 1 : 0;
   }
   mFieldSiteCount = fieldSites;
   mFieldSites.reset(fieldSites ? new FieldSiteCache[fieldSites]() : nullptr);
   mLiteralTexts.reset(literals ? new LiteralText[literals] : nullptr);
   fieldSites = 0;
   literals = 0;
   for (U32 k = 0; k < check.runStartCount; ++k)
   {
      const U32 at = check.runStarts[k];
      const U32 opcode = opcodeOf(mCode[at]);
      if (opcode == OP_SelectField)
         mCode[at] = withNote(opcode, ++fieldSites);
      else if (opcode == OP_LoadText)
      {
         const bool inFunction = (check.marks[at] & CodeCheck::InFunctionBody) != 0;
         const char* text = (inFunction ? mFunctionStrings.get() : mGlobalStrings.get()) + mCode[at + 1];
         LiteralText& literal = mLiteralTexts[literals];
         literal.length = U32(stringLength(text));
         literal.numbers = TextNumbers::ofText(text);
         mCode[at] = withNote(opcode, ++literals);
      }
   }
}

// ---------------------------------------------------------------------------
// Line breaks

void CodeBlock::finishLineBreaks(bool buildList)
{
   if (buildList)
      buildBreakList();
   for (U32 i = 0; i < mLineBreakCount; ++i)
   {
      LineBreakPair& pair = mLineBreaks[i];
      pair.line = (pair.line << opcodeBits) | (U32(mCode[pair.codeIndex]) & opcodeMask);
   }
   if (buildList && Con::debugger.applyBreakpoints)
      Con::debugger.applyBreakpoints(this);
}

void CodeBlock::buildBreakList()
{
   // Runs of consecutive lines, each after the gap before it: gap, length,
   // gap, length... A repeated or falling line makes a wrapped gap.
   mBreakList.reset();
   mBreakListSize = 0;
   for (U32 pass = 0; pass < 2; ++pass)
   {
      U32 count = 0;
      S64 previous = -1;
      U32 run = 0;
      for (U32 i = 0; i < mLineBreakCount; ++i)
      {
         const S64 line = mLineBreaks[i].line;
         if (line == previous + 1)
         {
            ++run;
         }
         else
         {
            if (run)
            {
               if (mBreakList)
                  mBreakList[count] = run;
               ++count;
            }
            if (mBreakList)
               mBreakList[count] = U32(line - (previous > 0 ? previous : 0) - 1);
            ++count;
            run = 1;
         }
         previous = line;
      }
      if (mLineBreakCount)
      {
         if (mBreakList)
            mBreakList[count] = run;
         ++count;
      }
      if (pass == 0)
      {
         mBreakListSize = count;
         if (!count)
            break;
         mBreakList.reset(new U32[count]);
      }
   }
}

void CodeBlock::lineForInstruction(U32 index, U32& line, U32& opcode) const
{
   if (!mLineBreakCount || index < mLineBreaks[0].codeIndex)
   {
      line = 0;
      opcode = OP_Invalid;
      return;
   }
   U32 found = mLineBreakCount - 1;
   if (index < mLineBreaks[found].codeIndex)
   {
      // The last pair whose index is not above the instruction.
      U32 low = 0;
      U32 high = found;
      while (high - low > 1)
      {
         const U32 middle = (low + high) / 2;
         if (mLineBreaks[middle].codeIndex <= index)
            low = middle;
         else
            high = middle;
      }
      found = low;
   }
   line = mLineBreaks[found].line >> opcodeBits;
   opcode = mLineBreaks[found].line & opcodeMask;
}

const char* CodeBlock::fileLine(U32 index) const
{
   // Object declarations ask for it on every run, in case a message needs
   // it: it is put together without the formatter, cut where the formatter
   // would cut it.
   static char buffer[1024];
   U32 line;
   U32 opcode;
   lineForInstruction(index, line, opcode);
   char digits[16];
   const U32 digitCount = formatIntText(S32(line), digits);
   size_t length = 0;
   const auto append = [&length](const char* text, size_t count) {
      if (count > sizeof(buffer) - 1 - length)
         count = sizeof(buffer) - 1 - length;
      copyMemory(buffer + length, text, count);
      length += count;
   };
   const char* name = mName ? mName : "<input>";
   append(name, stringLength(name));
   append(" (", 2);
   append(digits, digitCount);
   append(")", 1);
   buffer[length] = 0;
   return buffer;
}

// ---------------------------------------------------------------------------
// Breakpoints

bool CodeBlock::placeBreakpoint(U32 line)
{
   for (U32 i = 0; i < mLineBreakCount; ++i)
   {
      if ((mLineBreaks[i].line >> opcodeBits) == line)
      {
         mCode[mLineBreaks[i].codeIndex] = OP_Breakpoint;
         return true;
      }
   }
   return false;
}

void CodeBlock::removeBreakpoint(U32 line)
{
   for (U32 i = 0; i < mLineBreakCount; ++i)
   {
      if ((mLineBreaks[i].line >> opcodeBits) == line)
      {
         mCode[mLineBreaks[i].codeIndex] = mLineBreaks[i].line & opcodeMask;
         return;
      }
   }
}

void CodeBlock::breakOnEveryLine()
{
   for (U32 i = 0; i < mLineBreakCount; ++i)
      mCode[mLineBreaks[i].codeIndex] = OP_Breakpoint;
}

void CodeBlock::removeAllBreakpoints()
{
   for (U32 i = 0; i < mLineBreakCount; ++i)
      mCode[mLineBreaks[i].codeIndex] = mLineBreaks[i].line & opcodeMask;
}

U32 CodeBlock::nextBreakableLine(U32 line) const
{
   for (U32 i = 0; i < mLineBreakCount; ++i)
   {
      const U32 pairLine = mLineBreaks[i].line >> opcodeBits;
      if (pairLine >= line)
         return pairLine;
   }
   return 0;
}

void CodeBlock::functionArgsText(char* buffer, U32 size, U32 nameIndex) const
{
   if (!size)
      return;
   buffer[0] = 0;
   const U32 countIndex = nameIndex + DeclareFunctionOperand::ParameterCount - DeclareFunctionOperand::Name;
   if (!mCode || countIndex >= mCodeSize || mCode[countIndex] >= mCodeSize - countIndex)
      return;
   const U32 count = U32(mCode[countIndex]);
   for (U32 i = 0; i < count; ++i)
   {
      const StringEntry parameter = StringEntry(uintptr_t(mCode[countIndex + 1 + i]));
      const char* shown = parameter && parameter[0] ? parameter + 1 : "JUNK";
      if (i)
         appendStringN(buffer, ", ", size - stringLength(buffer) - 1);
      appendStringN(buffer, "var ", size - stringLength(buffer) - 1);
      appendStringN(buffer, shown, size - stringLength(buffer) - 1);
   }
}
