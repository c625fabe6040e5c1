// Code blocks: line lookup and the break list, breakpoints through the
// debugger's slots, the list of loaded blocks, runs without a frame,
// documentation texts, and native calls through the string stack.
#include "consoleTestSupport.h"
#include "support/simTest.h"

#include "console/compiler/byteWriter.h"
#include "console/compiler/instructionSet.h"
#include "console/debuggerHooks.h"
#include "console/namespace.h"
#include "console/runtime/codeBlock.h"
#include "console/scriptBinding.h"
#include "console/stringStack.h"
#include "console/variableTable.h"
#include "core/memStream.h"
#include "net/connection/netStringTable.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A block read from the compiled form of script, named name.
Ref<CodeBlock> loadBlock(const char* name, const char* script)
{
   ByteWriter out;
   EXPECT_TRUE(CodeBlock::compileToBytes(name, script, out));
   std::vector<U8> bytes(out.data(), out.data() + out.size());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   U32 version = 0;
   stream.read(&version);
   Ref<CodeBlock> block(new CodeBlock);
   EXPECT_TRUE(block->read(name ? StringTable::intern(name, true) : nullptr, stream));
   return block;
}

U32 lineAt(const CodeBlock* block, U32 index, U32* opcode = nullptr)
{
   U32 line;
   U32 found;
   block->lineForInstruction(index, line, found);
   if (opcode)
      *opcode = found;
   return line;
}

// The first code index of each line's statement, in table order.
U32 firstIndexOfLine(const CodeBlock* block, U32 line)
{
   for (U32 index = 0; index < block->codeSize(); ++index)
   {
      if (lineAt(block, index) == line)
         return index;
   }
   ADD_FAILURE() << "no code on line " << line;
   return 0;
}

std::vector<U32> gBreakLines;
U32 gCodeSizeAtBreak = 0;

class TestDebugger
{
public:
   TestDebugger() : mSaved(Con::debugger)
   {
      gBreakLines.clear();
      Con::debugger = DebuggerHooks{};
      Con::debugger.onBreakInstruction = [](CodeBlock* code, U32 line) {
         gBreakLines.push_back(line);
         gCodeSizeAtBreak = code->codeSize();
      };
   }
   ~TestDebugger() { Con::debugger = mSaved; }
   TestDebugger(const TestDebugger&) = delete;
   TestDebugger& operator=(const TestDebugger&) = delete;

private:
   DebuggerHooks mSaved;
};

const char* globalText(const char* name)
{
   return gEvalState.mGlobalVars.getVariable(StringTable::intern(name));
}

// A breakpoint replaces the first word of its line, which the fast paths may
// have rewritten: for each line, with a breakpoint on it, after it and without
// it, the block gives the answers expectAnswers checks and stops where that
// line's stops say; then the same with a break on every line (its stops
// checked when any are given).
template <typename Answers>
void expectBreakpointsKeepAnswers(CodeBlock& block, const std::vector<std::pair<U32, std::vector<U32>>>& lineStops,
                                  const std::vector<U32>& everyLineStops, Answers expectAnswers)
{
   expectAnswers();
   for (const auto& [line, stops] : lineStops)
   {
      SCOPED_TRACE(line);
      gBreakLines.clear();
      EXPECT_TRUE(block.placeBreakpoint(line));
      expectAnswers();
      EXPECT_EQ(stops, gBreakLines);
      block.removeBreakpoint(line);
      expectAnswers();
   }
   gBreakLines.clear();
   block.breakOnEveryLine();
   expectAnswers();
   if (!everyLineStops.empty())
   {
      EXPECT_EQ(everyLineStops, gBreakLines);
   }
   block.removeAllBreakpoints();
   expectAnswers();
}
} // namespace

SCRIPT_FUNCTION(testLongResult, const char*, 2, 2, "( length ) A text of that many x.")
{
   const U32 length = U32(args.getInt(0));
   char* result = Con::reserveResultText(length + 1);
   for (U32 i = 0; i < length; ++i)
      result[i] = 'x';
   result[length] = 0;
   return result;
}

SCRIPT_FUNCTION(testArgumentCount, S32, 1, 0, "( ... ) The number of texts the routine got.")
{
   return args.callCount();
}

TEST(CodeBlock, InstructionLayoutsFollowTheOpcodes)
{
#define KORVAL_CHECK_LAYOUT(opcode) EXPECT_STREQ(#opcode, gInstructionLayouts[OP_##opcode].name);
   KORVAL_OPCODES(KORVAL_CHECK_LAYOUT)
#undef KORVAL_CHECK_LAYOUT
}

TEST(CodeBlock, LineLookup)
{
   const Ref<CodeBlock> empty = loadBlock(nullptr, "// no statements\n");
   U32 opcode = 0;
   EXPECT_EQ(0u, lineAt(empty.get(), 0, &opcode));
   EXPECT_EQ(U32(OP_Invalid), opcode);

   const Ref<CodeBlock> block = loadBlock(nullptr, "function f() {}\n"
                                         "%a = 1;\n"
                                         "\n"
                                         "%b = 2;\n"
                                         "%c = 3;\n");
   // The declaration has no line of its own: it lies before the first pair.
   EXPECT_EQ(0u, lineAt(block.get(), 0, &opcode));
   EXPECT_EQ(U32(OP_Invalid), opcode);
   const U32 second = firstIndexOfLine(block.get(), 2);
   const U32 fourth = firstIndexOfLine(block.get(), 4);
   const U32 fifth = firstIndexOfLine(block.get(), 5);
   EXPECT_EQ(2u, lineAt(block.get(), second, &opcode));
   EXPECT_EQ(U32(OP_PushIntImmediate), opcode);
   EXPECT_EQ(2u, lineAt(block.get(), fourth - 1));
   EXPECT_EQ(4u, lineAt(block.get(), fourth));
   EXPECT_EQ(5u, lineAt(block.get(), fifth));
   // Past the last pair: the last pair's line, so messages there show it.
   EXPECT_EQ(5u, lineAt(block.get(), block->codeSize() - 1));
}

TEST(CodeBlock, BreakListRunsOverGapsAndRepeats)
{
   const Ref<CodeBlock> block = loadBlock("list.cs", "%a = 1;\n"
                                          "%a = 2;\n"
                                          "%a = 3;\n"
                                          "\n"
                                          "\n"
                                          "%a = 6; %a = 6;\n"
                                          "%a = 7;\n");
   const std::vector<U32> list(block->breakList(), block->breakList() + block->breakListSize());
   EXPECT_EQ((std::vector<U32>{0, 3, 2, 1, 0xFFFFFFFFu, 2}), list);
   EXPECT_EQ(3u, block->nextBreakableLine(3));
   EXPECT_EQ(6u, block->nextBreakableLine(4));
   EXPECT_EQ(0u, block->nextBreakableLine(8));
}

TEST(CodeBlock, BreakpointsStopAndThenRunTheInstruction)
{
   TestDebugger debugger;
   const Ref<CodeBlock> block = loadBlock("breaks.cs", "function breakTarget(%v)\n"
                                             "{\n"
                                             "   $breakSeen = %v;\n"
                                             "   return %v * 2;\n"
                                             "}\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);

   EXPECT_FALSE(block->placeBreakpoint(2));
   EXPECT_TRUE(block->placeBreakpoint(3));
   EXPECT_STREQ("8", Con::evaluateText("return breakTarget(4);"));
   EXPECT_EQ(std::vector<U32>{3}, gBreakLines);
   EXPECT_EQ(block->codeSize(), gCodeSizeAtBreak);
   EXPECT_STREQ("4", globalText("$breakSeen"));

   block->removeBreakpoint(3);
   EXPECT_STREQ("10", Con::evaluateText("return breakTarget(5);"));
   EXPECT_EQ(std::vector<U32>{3}, gBreakLines);
   EXPECT_STREQ("5", globalText("$breakSeen"));

   block->breakOnEveryLine();
   EXPECT_STREQ("2", Con::evaluateText("return breakTarget(1);"));
   EXPECT_EQ((std::vector<U32>{3, 3, 4}), gBreakLines);
   block->removeAllBreakpoints();
}

// A breakpoint replaces the first word of a line, which may begin a fused run
// (a local compared with a literal) or carry a note (a literal's known length
// and numbers): with the breakpoint, after it and without it the line answers
// the same.
TEST(CodeBlock, BreakpointsOnFusedAndNotedInstructionsKeepTheirResults)
{
   TestDebugger debugger;
   const Ref<CodeBlock> block = loadBlock("fusedBreaks.cs", "function fusedTarget(%v)\n"
                                                             "{\n"
                                                             "   if (%v $= \"Yes\")\n"
                                                             "      %r = \"12\";\n"
                                                             "   else\n"
                                                             "      %r = \"-1.5\";\n"
                                                             "   return %r + 1;\n"
                                                             "}\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);
   const auto expectAnswers = [] {
      EXPECT_STREQ("13", Con::evaluateText("return fusedTarget(\"yES\");"));
      EXPECT_STREQ("-0.5", Con::evaluateText("return fusedTarget(7);"));
   };
   // Both calls pass line 3; each branch is taken once.
   expectBreakpointsKeepAnswers(*block, {{3, {3, 3}}, {4, {4}}, {6, {6}}}, {3, 4, 7, 3, 6, 7}, expectAnswers);
}

// A line may begin with a call whose number arguments stay on the value
// stacks, which opens no argument frame: with a breakpoint on it, after it and
// without it the calls answer the same, to a function of the same file and of
// another.
TEST(CodeBlock, BreakpointsOnCallsWithNumberArgumentsKeepTheirResults)
{
   TestDebugger debugger;
   loadBlock("otherFile.cs", "function quarter(%a) { return %a / 4; }\n")
      ->exec(0, "otherFile.cs", nullptr, 0, nullptr, false, nullptr, 0);
   const Ref<CodeBlock> block = loadBlock("numberCalls.cs", "function numberCalls(%v)\n"
                                                            "{\n"
                                                            "   %r = half(%v + 1, 3 & 7);\n"
                                                            "   return half(%r, 2) @ \"/\" @ quarter(%v * 2) @ \"/\" @ half(1.5);\n"
                                                            "}\n"
                                                            "function half(%a, %b) { return %a / 2 + %b; }\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);
   // Each call leaves the string stack's frames as it found them.
   const auto expectAnswers = [] {
      const U32 frames = gStringStack.frameCount();
      const U32 kept = gStringStack.keptCount();
      EXPECT_STREQ("4.75/2/0.75", Con::evaluateText("return numberCalls(4);"));
      EXPECT_STREQ("4/0.5/0.75", Con::evaluateText("return numberCalls(1);"));
      EXPECT_EQ(frames, gStringStack.frameCount());
      EXPECT_EQ(kept, gStringStack.keptCount());
   };
   expectBreakpointsKeepAnswers(*block, {{3, {3, 3}}, {4, {4, 4}}}, {3, 6, 4, 6, 6, 3, 6, 4, 6, 6}, expectAnswers);
}

// A field of an object in a local, read, changed and written back, runs as one
// fused step: with a breakpoint on each such line, after it and without it the
// field and the value handed back (the current text) are the same.
class CodeBlockWithObjects : public SimTest
{
};

TEST_F(CodeBlockWithObjects, BreakpointsOnFieldUpdatesKeepTheirResults)
{
   TestDebugger debugger;
   const Ref<CodeBlock> block = loadBlock("fieldBreaks.cs", "function fieldTarget(%o, %v)\n"
                                                            "{\n"
                                                            "   %o.f = %o.f + %v;\n"
                                                            "   %o.f *= %v;\n"
                                                            "   %o.f++;\n"
                                                            "}\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);
   Con::evaluateText("$fieldTarget = new ScriptObject();");
   const auto expectAnswers = [] {
      EXPECT_STREQ("7", Con::evaluateText("$fieldTarget.f = 1; return fieldTarget($fieldTarget, 2);"));
      EXPECT_STREQ("0.75", Con::evaluateText("$fieldTarget.f = -1; return fieldTarget($fieldTarget, 0.5);"));
      EXPECT_STREQ("0.75", Con::evaluateText("return $fieldTarget.f;"));
   };
   expectBreakpointsKeepAnswers(*block, {{3, {3, 3}}, {4, {4, 4}}, {5, {5, 5}}}, {}, expectAnswers);
   Con::evaluateText("$fieldTarget.delete();");
}

// A debugger stopped in a function reads its locals by name from the frame,
// whatever slots the run keeps them in, and what it writes there by name
// (one the run has read already, one it has not met yet) is what the run
// reads next.
TEST(CodeBlock, ADebuggerReadsAndWritesLocalsByName)
{
   TestDebugger debugger;
   static std::string seen;
   seen.clear();
   Con::debugger.onBreakInstruction = [](CodeBlock*, U32) {
      VariableTable* frame = gEvalState.innermostFrame();
      ASSERT_NE(nullptr, frame);
      for (const char* name : {"%first", "%second", "%later"})
      {
         bool found = false;
         const char* value = frame->getVariable(StringTable::intern(name), &found);
         seen += std::string(name) + "=" + (found ? value : "(none)") + " ";
      }
      frame->setVariable(StringTable::intern("%second"), "40");
      frame->setVariable(StringTable::intern("%later"), "2");
   };
   const Ref<CodeBlock> block = loadBlock("debugLocals.cs", "function debugLocals(%first)\n"
                                                            "{\n"
                                                            "   %second = %first + 1;\n"
                                                            "   %sum = %first + %second;\n"
                                                            "   return %sum + %second + %later;\n"
                                                            "}\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);
   EXPECT_STREQ("11", Con::evaluateText("return debugLocals(3);"));
   ASSERT_TRUE(block->placeBreakpoint(5));
   EXPECT_STREQ("49", Con::evaluateText("return debugLocals(3);"));
   EXPECT_EQ("%first=3 %second=4 %later=(none) ", seen);
   block->removeAllBreakpoints();
   EXPECT_STREQ("11", Con::evaluateText("return debugLocals(3);"));
}

namespace
{
bool gDebuggerOn = false;
std::string gFrameEvents;
} // namespace

SCRIPT_FUNCTION(testConnectDebugger, void, 1, 1, "() A test debugger connects from now on.")
{
   gDebuggerOn = true;
}

// Functions calling functions of their own file tell a debugger of each frame
// they enter and leave while it is connected; one that was entered before the
// debugger connected is not told as left. A breakpoint in a called function
// stops there with the callee's frame innermost.
TEST(CodeBlock, CallsWithinABlockTellTheDebuggerOfTheirFrames)
{
   TestDebugger debugger;
   Con::debugger.isConnected = [] { return gDebuggerOn; };
   Con::debugger.onFrameEntered = [] { gFrameEvents += "+" + std::to_string(gEvalState.frameCount()); };
   Con::debugger.onFrameLeft = [] { gFrameEvents += "-" + std::to_string(gEvalState.frameCount()); };
   static std::string stoppedIn;
   Con::debugger.onBreakInstruction = [](CodeBlock*, U32 line) {
      const VariableTable* frame = gEvalState.innermostFrame();
      stoppedIn += std::string(frame && frame->mScopeName ? frame->mScopeName : "?") + "@" + std::to_string(line) +
                   "=" + (frame ? frame->getVariable(StringTable::intern("%n")) : "") + " ";
   };
   const Ref<CodeBlock> block = loadBlock("frameEvents.cs", "function frameLeaf(%n)\n"
                                                            "{\n"
                                                            "   return %n + 1;\n"
                                                            "}\n"
                                                            "function frameMiddle(%n, %connect)\n"
                                                            "{\n"
                                                            "   if (%connect)\n"
                                                            "      testConnectDebugger();\n"
                                                            "   return frameLeaf(%n) * 10 + frameLeaf(%n + 1);\n"
                                                            "}\n");
   block->exec(0, block->name(), nullptr, 0, nullptr, false, nullptr, 0);
   struct Case
   {
      bool connectedFirst;
      const char* events;
   };
   // The evaluated text runs without a frame: the middle function's is 1,
   // the leaf's 2.
   const Case cases[] = {{false, "+2-2+2-2"}, {true, "+1+2-2+2-2-1"}};
   for (const Case& test : cases)
   {
      gDebuggerOn = test.connectedFirst;
      gFrameEvents.clear();
      Con::evaluateText("$frameResult = frameMiddle(1, true);");
      EXPECT_EQ(test.events, gFrameEvents) << "connected first: " << test.connectedFirst;
      EXPECT_STREQ("23", globalText("$frameResult"));
   }
   gDebuggerOn = false;
   stoppedIn.clear();
   ASSERT_TRUE(block->placeBreakpoint(3));
   Con::evaluateText("$frameResult = frameMiddle(1, false);");
   // The right operand is worked out first.
   EXPECT_EQ("frameLeaf@3=2 frameLeaf@3=1 ", stoppedIn);
   EXPECT_STREQ("23", globalText("$frameResult"));
   block->removeAllBreakpoints();
   EXPECT_EQ(0u, gEvalState.frameCount());
}

TEST(CodeBlock, ANewerBlockOfANameReplacesTheOlderInTheList)
{
   const Ref<CodeBlock> older = loadBlock("same.cs", "function olderFunction() { return \"older\"; }\n");
   older->exec(0, older->name(), nullptr, 0, nullptr, false, nullptr, 0);
   const Ref<CodeBlock> newer = loadBlock("same.cs", "function newerFunction() { return \"newer\"; }\n");
   newer->exec(0, newer->name(), nullptr, 0, nullptr, false, nullptr, 0);

   EXPECT_EQ(newer.get(), CodeBlock::firstLoaded());
   EXPECT_EQ(newer.get(), CodeBlock::findByName(StringTable::intern("same.cs", true)));
   for (CodeBlock* walk = CodeBlock::firstLoaded(); walk; walk = walk->nextLoaded())
      EXPECT_NE(older.get(), walk);
   EXPECT_STREQ("older", Con::evaluateText("return olderFunction();"));
   EXPECT_STREQ("newer", Con::evaluateText("return newerFunction();"));
}

TEST(CodeBlock, ALocalWithoutAFrameIsNotStored)
{
   ASSERT_EQ(0u, gEvalState.frameCount());
   OutputCapture capture;
   Ref<CodeBlock>(new CodeBlock)->compileAndExecute(nullptr, "%q = 5; $afterQ = %q;", false, 0);
   EXPECT_EQ((std::vector<std::string>{"Accessing local variable in global scope... failed: %q"}), capture.texts());
   EXPECT_STREQ("", globalText("$afterQ"));
   EXPECT_EQ(0u, gEvalState.frameCount());
}

TEST(CodeBlock, DocumentationTextsBecomeUsages)
{
   Con::evaluateText("/// Adds its two arguments.\n"
                     "function docAdd(%a, %b) { return %a + %b; }\n"
                     "/// @class DocClass What the class is for.\n"
                     "function DocClass::method() {}\n");
   NamespaceEntry* entry = Namespace::globalScope()->findEntry(StringTable::intern("docAdd"));
   ASSERT_NE(nullptr, entry);
   ASSERT_NE(nullptr, entry->mUsage);
   EXPECT_NE(std::string::npos, std::string(entry->mUsage).find("Adds its two arguments."));
   Namespace* documented = Namespace::find(StringTable::intern("DocClass"));
   ASSERT_NE(nullptr, documented->mDocumentation);
   EXPECT_STREQ("What the class is for.\n", documented->mDocumentation);
}

TEST(CodeBlock, NativeCallsThroughTheStringStack)
{
   Con::evaluateText("$long = testLongResult(5000); $short = testLongResult(3);");
   EXPECT_EQ(std::string(5000, 'x'), globalText("$long"));
   EXPECT_STREQ("xxx", globalText("$short"));
   // The name and at most 20 arguments reach a routine.
   EXPECT_STREQ("21", Con::evaluateText("return testArgumentCount(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                                        "15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25);"));
   // Nested calls deep enough to grow the string stack keep every text.
   std::string nested = "\"end\"";
   for (U32 i = 0; i < 300; ++i)
      nested = "strcatTest(" + nested + ", \"" + std::string(40, char('a' + i % 26)) + "\")";
   Con::evaluateText("function strcatTest(%a, %b) { return %b @ %a; }");
   const std::string joined = Con::evaluateText(("return " + nested + ";").c_str());
   ASSERT_EQ(300u * 40u + 3u, joined.size());
   EXPECT_EQ(std::string(40, 'a' + 299 % 26), joined.substr(0, 40));
   EXPECT_EQ("end", joined.substr(joined.size() - 3));
}

// A tagged literal runs as byte 1 and its id in the net string table; it is
// added there once, on its first run.
TEST(CodeBlock, TaggedLiteralsBecomeTheirNetStringId)
{
   Con::evaluateText("function taggedText() { return 'a tagged literal'; }");
   const std::string first = Con::evaluateText("return taggedText();");
   ASSERT_GT(first.size(), 1u);
   EXPECT_EQ('\x01', first[0]);
   const U32 id = U32(std::stoul(first.substr(1)));
   EXPECT_STREQ("a tagged literal", netStringText(id));
   EXPECT_EQ(first, Con::evaluateText("return taggedText();"));
   EXPECT_EQ(1u, netStringReferences(id));
}
