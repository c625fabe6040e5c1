// CodeBlock: one compiled script (its literal tables, code words and
// line-break table), the three roads that make one (compiling to a compiled
// file, reading such a file, compiling in memory to run), the list of loaded
// blocks, and the line and breakpoint services that messages and the script
// debugger use. A block lives while a Ref holds it: its script functions' entries
// and each run of its code.
#pragma once

#include "console/compiler/compiler.h"
#include "console/compiler/instructionSet.h"
#include "console/objects/simFieldDictionary.h"
#include "console/textNumbers.h"
#include "core/refCounted.h"
#include "core/stringTable.h"
#include "platform/types.h"

#include <memory>

struct CodeCheck;
class ByteWriter;
class DataChunker;
class Namespace;
class SimObject;
class Stream;

class CodeBlock : public RefCounted
{
public:
   // Version of the compiled file format.
   static const U32 FileVersion = 41;
   // Nested runs of code (script calls, and runs started inside them through
   // eval, exec, call or callbacks) stop here.
   static const U32 MaxCallDepth = 1000;
   // A run keeps the variables its code selects by "%" name in a table of up
   // to this many slots: the first names of a function (its parameters first,
   // by position) or of top-level code each get a slot when the code is
   // prepared, numbered in their selecting instructions' notes; later names
   // are looked up each time. A function's declaration notes how many slots
   // its runs use; without that note (a breakpoint's word in its place) a run
   // empties them all and binds no parameter to a slot.
   static const U32 LocalSlots = 16;
   // Set in a function declaration's note (its slot count plus one) when its
   // parameters are distinct "%" names that all have slots.
   static const U32 PlainParametersNote = 0x100;

   CodeBlock();
   ~CodeBlock() override;
   CodeBlock(const CodeBlock&) = delete;
   CodeBlock& operator=(const CodeBlock&) = delete;

   // Compiles the script into a compiled file without running it; false after
   // a syntax error (no file is written) or when the file can't be written.
   bool compile(const char* compiledPath, const char* fileName, const char* script);
   // The whole compiled file (version word first) in out; false after a syntax
   // error or a tree too deep to compile.
   static bool compileToBytes(const char* fileName, const char* script, ByteWriter& out);
   // Reads a compiled file whose version word the caller has already read.
   // The file is checked whole first; a damaged one is refused with an error
   // and leaves this block empty and unnamed.
   bool read(StringEntry fileName, Stream& stream);
   // Compiles in memory and runs. Declarations before a syntax error still run.
   // The caller holds the block; once it lets go, the block lives on only
   // while functions it declared hold it.
   const char* compileAndExecute(StringEntry fileName, const char* script, bool noCalls, S32 frameSelector);

   // Runs the code from start: a function body when argv is given (argv[0]
   // the function name), else top-level code. frameSelector -1 asks for a new
   // variable frame; n >= 0 runs in the variables of the frame n below the
   // innermost. Returns the current text of the string stack at the end.
   // argNumbers, when given, tells what each argument text parses to (one per
   // argument, argv[1] first).
   const char* exec(U32 start, StringEntry functionName, Namespace* nameSpace, S32 argc, const char** argv,
                    bool noCalls, StringEntry packageName, S32 frameSelector,
                    const TextNumbers* argNumbers = nullptr);

   // The loaded block of that name, or null.
   static CodeBlock* findByName(StringEntry name);
   // The list of loaded blocks, the newest first.
   static CodeBlock* firstLoaded();
   CodeBlock* nextLoaded() const { return mNext; }
   // The innermost block being run, or null.
   static const CodeBlock* running();

   // A budget for scripts from outside that may never end (a fuzzer's inputs):
   // every script call and every backward jump costs a step. Once the steps
   // are spent, or mayContinue (asked every few hundred steps) says no,
   // every run ends at its next call or backward jump, and so each run returns
   // soon, until the limit is set again or removed. No limit by default.
   static void limitSteps(U64 steps, bool (*mayContinue)() = nullptr);
   static void removeStepLimit();
   static bool stepsRanOut();

   // The line and the saved opcode at an instruction: the last pair at or
   // before it; past the last pair, the last pair's line. Line 0 and OP_Invalid
   // when there are no pairs or the index lies before the first.
   void lineForInstruction(U32 index, U32& line, U32& opcode) const;
   // "name (line)" of an instruction, in one shared buffer.
   const char* fileLine(U32 index) const;

   // Breakpoints replace the first instruction of a line with Breakpoint.
   bool placeBreakpoint(U32 line);
   void removeBreakpoint(U32 line);
   void breakOnEveryLine();
   void removeAllBreakpoints();
   // The first line at or after line that has code, or 0.
   U32 nextBreakableLine(U32 line) const;
   // The runs of breakable lines: gap, run length, gap, run length...
   const U32* breakList() const { return mBreakList.get(); }
   U32 breakListSize() const { return mBreakListSize; }

   // "var a, var b" for the parameters of the function whose DeclareFunction
   // name operand is at nameIndex (an unnamed parameter reads "JUNK").
   void functionArgsText(char* buffer, U32 size, U32 nameIndex) const;

   StringEntry name() const { return mName; }
   StringEntry fullPath() const { return mFullPath; }
   StringEntry modPath() const { return mModPath; }
   StringEntry root() const { return mRoot; }
   U32 codeSize() const { return mCodeSize; }
   const CodeWord* code() const { return mCode.get(); }
   U32 lineBreakCount() const { return mLineBreakCount; }

private:
   // exec for a script call, which hands the result straight to
   // StringStack::popFrameWithResult: a function's integer result may come
   // back with its digits still pending.
   const char* run(U32 start, StringEntry functionName, Namespace* nameSpace, S32 argc, const char** argv,
                   bool noCalls, StringEntry packageName, S32 frameSelector, const TextNumbers* argNumbers);

   friend struct CodeRun;

   // The block's name, full path, mod path and root from a file name, and its
   // place at the head of the list.
   void setName(StringEntry fileName);
   void addToList();
   void removeFromList();
   // Packs each pair with the opcode at its index, builds the break list (named
   // blocks) and lets a debugger apply its breakpoints.
   void finishLineBreaks(bool buildBreakList);
   void buildBreakList();
   // Checks the code and records the stack room a run needs; false (with the
   // reason) when the code is unsound.
   bool checkCode(CodeCheck& check, const char*& reason);
   // Top-level code runs once: its literals go after the run.
   void freeGlobalTables();
   // The cache of a plain call site: its namespace, and the entry found there
   // at the call-site generation it records.
   struct CallSiteCache;
   CallSiteCache* newCallSiteCache();
   // Fuses the checked code's runs, gives its instructions their notes and
   // makes the caches the notes number. A variable selected by "%" name gets
   // its local slot as its note.
   void prepareRuns(const CodeCheck& check);
   // What a field instruction found last (each SelectField has its own, the
   // number in its note): the dynamic field entry an unindexed access
   // reached, or null for "take the general road", with everything that
   // answer depends on.
   struct FieldSiteCache
   {
      StringEntry name;
      const DynamicFieldTable* table;
      U64 stamp;
      DynamicFieldTable::Entry* entry;
      U32 accessFlags;
      U32 fieldListGeneration;
   };
   // A text literal's length and what it parses to, found once for the
   // LoadText whose note numbers it.
   struct LiteralText
   {
      U32 length;
      TextNumbers numbers;
   };
   // The dynamic field entry an unindexed access of field on object reaches,
   // or null when the access must take the general road (a static field, no
   // such field). site is the SelectField's note; 0 asks without a cache.
   DynamicFieldTable::Entry* siteField(U32 site, SimObject* object, StringEntry field);
   DynamicFieldTable::Entry* fillFieldSite(U32 site, SimObject* object, StringEntry field);

   StringEntry mName = nullptr;
   StringEntry mFullPath = nullptr;
   StringEntry mModPath = nullptr;
   StringEntry mRoot;

   std::unique_ptr<char[]> mGlobalStrings;
   U32 mGlobalStringsSize = 0;
   std::unique_ptr<char[]> mFunctionStrings;
   U32 mFunctionStringsSize = 0;
   std::unique_ptr<F64[]> mGlobalFloats;
   U32 mGlobalFloatCount = 0;
   std::unique_ptr<F64[]> mFunctionFloats;
   U32 mFunctionFloatCount = 0;

   std::unique_ptr<CodeWord[]> mCode;
   U32 mCodeSize = 0;
   // {line << 8 | opcode, code index} once packed.
   std::unique_ptr<LineBreakPair[]> mLineBreaks;
   U32 mLineBreakCount = 0;
   std::unique_ptr<U32[]> mBreakList;
   U32 mBreakListSize = 0;

   // Most integer and float stack entries any run of this code holds at once.
   U32 mMaxIntDepth = 0;
   U32 mMaxFloatDepth = 0;

   CodeBlock* mNext = nullptr;
   bool mInList = false;
   std::unique_ptr<DataChunker> mCallSites;
   std::unique_ptr<FieldSiteCache[]> mFieldSites;
   U32 mFieldSiteCount = 0;
   std::unique_ptr<LiteralText[]> mLiteralTexts;
   // The slots a run of the top-level code uses.
   U32 mTopLevelSlotCount = LocalSlots;
};
