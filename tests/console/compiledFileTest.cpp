// Compiled script files: their exact bytes, the refusal of damaged ones (and
// exec running the source instead), and reading any damaged copy safely.
#include "consoleTestSupport.h"

#include "console/compiler/byteWriter.h"
#include "console/runtime/codeBlock.h"
#include "console/compiler/fusedInstructions.h"
#include "console/compiler/instructionSet.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
// Gives the compiled form of a script as a file would hold it, version word first. The name is
// fixed to t.cs. A failed compile is recorded without ending the test, so the caller then gets
// whatever was written up to that point. The bytes are copied out because the writer dies with
// this call.
std::vector<U8> compileBytes(const char* script)
{
   ByteWriter out;
   EXPECT_TRUE(CodeBlock::compileToBytes("t.cs", script, out));
   return std::vector<U8>(out.data(), out.data() + out.size());
}

// Two upper-case digits for each byte with nothing between them, so expected texts can be split
// into adjacent literals at will.
std::string hex(const std::vector<U8>& bytes)
{
   std::string text;
   // Two digits and the closing zero need three of these.
   char digits[4];
   for (U8 byte : bytes)
   {
      std::snprintf(digits, sizeof(digits), "%02X", byte);
      text += digits;
   }
   return text;
}

// Reads a compiled file's bytes (version word first) into a new block; the
// block, or null when it was refused.
Ref<CodeBlock> readBytes(std::vector<U8> bytes, StringEntry name = nullptr)
{
   // A cut to length 0 is one of the inputs; one byte gives the stream a real buffer to point at.
   if (bytes.empty())
      bytes.push_back(0);
   // The stream reads from this function's own copy of the bytes, which outlives it.
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   U32 version = 0;
   // The block's read starts after the version word, so the caller has to take that off the stream
   // first. Its value is not looked at here, which is why a changed version would go unnoticed
   // through this path.
   stream.read(&version);
   Ref<CodeBlock> block(new CodeBlock);
   if (block->read(name, stream))
      return block;
   return nullptr;
}

// Where the parts of a compiled file lie, to damage them one at a time.
struct FileImage
{
   std::vector<U8> bytes;
   // Byte offset of the count of code words; the count of line pairs follows it.
   size_t codeCountAt = 0;
   // For each code index, the byte offset where that word begins, which is the marker's offset for
   // a five-byte word.
   std::vector<size_t> wordAt;
   // The decoded code words. They keep their original values when setWord or write32 changes the
   // bytes, so find and next still walk the undamaged instructions after a damage.
   std::vector<U32> words;
   // Byte offset of the fix-up list, the last part of the file; it begins with its count.
   size_t fixupsAt = 0;

   explicit FileImage(const std::vector<U8>& fileBytes) : bytes(fileBytes)
   {
      // Skips the version word. For "%x = 5;" the walk goes 4, then 11 after a table of 3 bytes,
      // 15, 19 and 23 after three empty ones. The counts there are 7 words and 1 pair, the code
      // lies at 31 to 37, and the fix-ups begin at 46.
      size_t at = 4;
      // The first two tables give their size in bytes, while the next two give a count of
      // eight-byte entries.
      for (U32 table = 0; table < 2; ++table)
         at += 4 + read32(at);
      for (U32 table = 0; table < 2; ++table)
         at += 4 + 8 * size_t(read32(at));
      codeCountAt = at;
      const U32 codeSize = read32(at);
      const U32 pairs = read32(at + 4);
      at += 8;
      for (U32 i = 0; i < codeSize; ++i)
      {
         wordAt.push_back(at);
         // 0xFF is a marker, not a value: the word follows in four bytes, low byte first. Any
         // other byte is the whole word, so code indexes and byte offsets drift apart once a large
         // word appears.
         if (bytes[at] == 0xFF)
         {
            words.push_back(read32(at + 1));
            at += 5;
         }
         else
            words.push_back(bytes[at++]);
      }
      fixupsAt = at + 8 * size_t(pairs);
   }

   U32 read32(size_t at) const
   {
      return U32(bytes[at]) | U32(bytes[at + 1]) << 8 | U32(bytes[at + 2]) << 16 | U32(bytes[at + 3]) << 24;
   }

   // Overwrites four bytes in place, low byte first as read32 expects, without moving anything
   // behind them.
   void write32(size_t at, U32 value)
   {
      for (U32 i = 0; i < 4; ++i)
         bytes[at + i] = U8(value >> (8 * i));
   }

   // A one-byte code word.
   void setWord(U32 index, U8 value)
   {
      // A marked word takes five bytes, so replacing it by one would shift everything after it and
      // spoil the stored offsets. The new value must stay below 255 too, or it would be read as a
      // marker. The assertion leaves only this function, not the test calling it.
      ASSERT_NE(0xFF, bytes[wordAt[index]]);
      bytes[wordAt[index]] = value;
   }

   // The index of the instruction after the one at at.
   U32 next(U32 at) const
   {
      // A layout gives the fixed operands only. A function declaration is followed by one more
      // word for each parameter, so one with two parameters is two words longer than its layout
      // says. Operand offsets count from the opcode itself.
      U32 count = gInstructionLayouts[words[at]].operandCount;
      if (words[at] == OP_DeclareFunction)
         count += words[at + DeclareFunctionOperand::ParameterCount];
      return at + 1 + count;
   }

   // The index of the first instruction with that opcode, at or after from.
   U32 find(U32 opcode, U32 from = 0) const
   {
      // The walk always starts at 0 and goes from instruction to instruction, so an operand that
      // happens to equal the opcode is not taken for it. For the same reason from may lie in the
      // middle of an instruction: it only filters the hits.
      for (U32 at = 0; at < words.size(); at = next(at))
      {
         if (at >= from && words[at] == opcode)
            return at;
      }
      // The failure does not stop the test; index 0 just keeps the caller within the code.
      ADD_FAILURE() << "no instruction " << opcode;
      return 0;
   }
};

// A function with jumps, literals of both tables, and a call.
const char* const damageScript = "function f(%a)\n"
                                 "{\n"
                                 "   if (%a)\n"
                                 "      return \"yes\";\n"
                                 "   return %a * 2.5;\n"
                                 "}\n"
                                 "echo(\"source ran \" @ f(1));\n"
                                 "if ($never)\n"
                                 "   echo(\"never\");\n";

// Binary mode keeps the bytes as given. The file is closed on return, so a setAge after this call
// is not undone by a late write.
void writeFile(const std::string& path, const std::string& content)
{
   std::ofstream file(path, std::ios::binary | std::ios::trunc);
   file << content;
}

// The text is built from a range, not from a pointer, so zero bytes do not end it.
void writeFile(const std::string& path, const std::vector<U8>& content)
{
   writeFile(path, std::string(content.begin(), content.end()));
}

// Moves a file's modification time by seconds from now.
void setAge(const std::string& path, S32 seconds)
{
   struct timespec times[2];
   clock_gettime(CLOCK_REALTIME, &times[0]);
   // Negative seconds put the file in the past. Access and modification time get the same value,
   // and the path is taken relative to the current folder.
   times[0].tv_sec += seconds;
   times[1] = times[0];
   ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

// True when some line has part anywhere in it; whole-line matches use std::count instead.
bool contains(const std::vector<std::string>& lines, const std::string& part)
{
   for (const std::string& line : lines)
   {
      if (line.find(part) != std::string::npos)
         return true;
   }
   return false;
}
} // namespace

TEST(CompiledFile, BytesAreExact)
{
   // Even an empty script has one code word, but no line pair and no fix-up.
   EXPECT_EQ("29000000" "00000000" "00000000" "00000000" "00000000" "01000000" "00000000" "0B" "00000000",
             hex(compileBytes("// nothing but a comment\n")));
   EXPECT_EQ("29000000" "03000000" "257800" "00000000" "00000000" "00000000" "07000000" "01000000"
             "40052300293F0B" "0100000000000000" "01000000" "00000000" "01000000" "03000000",
             hex(compileBytes("%x = 5;")));
   // Words above 254 take the marker and four bytes.
   const std::string large = hex(compileBytes("%x = 300;"));
   // 300 is 0x12C, so it is written as FF 2C 01 00 00.
   EXPECT_NE(std::string::npos, large.find("40FF2C010000230029"));
   // 254 is the largest value that still fits one byte, being one below the marker.
   EXPECT_EQ(std::string::npos, hex(compileBytes("%x = 254;")).find("40FF"));
}

TEST(CompiledFile, CompilingTwiceGivesTheSameBytes)
{
   // The script mixes packages, loops, switches, tagged texts, arrays and object declarations, so
   // that state left over from the first compile would show in the second.
   const char* script = "package P { function Ns::f(%a, %b) { return %a @ %b @ 'tag' @ 1.25; } };\n"
                        "for (%i = 0; %i < 3; %i++) { switch$ (%i) { case \"1\": echo(\"one\"); default: "
                        "echo(%i * 2.5); } }\n"
                        "$list[1, 2] = \"x\"; %v = \"1 2 3\"; %v.y = Ns::f(1, 2); new Thing(name) { a = 1; };\n";
   EXPECT_EQ(compileBytes(script), compileBytes(script));
}

TEST(CompiledFile, DamagedFilesAreRefusedAndExecRunsTheSource)
{
   // The indexes below are looked up once in the sound file. They hold for each damaged copy as
   // well, because setWord never changes the length of a word.
   const FileImage good(compileBytes(damageScript));
   const U32 declare = good.find(OP_DeclareFunction);
   const U32 jump = good.find(OP_JumpIfFloatZero);
   // Searching from past the declaration finds the text loaded inside f.
   const U32 text = good.find(OP_LoadText, declare + 1);
   // 2.5 is the script's only float literal, so its index is 0 and 1 is already past the table.
   const U32 number = good.find(OP_PushFloatImmediate);

   struct Damage
   {
      const char* what;
      // Plain function pointers, so the lambdas can capture nothing and get the indexes as
      // arguments.
      void (*apply)(FileImage& image, U32 declare, U32 jump, U32 text, U32 number);
   };
   const Damage damages[] = {
      {"truncated", [](FileImage& image, U32, U32, U32, U32) { image.bytes.resize(image.bytes.size() / 2); }},
      {"a count larger than the file",
       [](FileImage& image, U32, U32, U32, U32) { image.write32(image.codeCountAt, 0x7FFFFFF0); }},
      {"an unknown opcode", [](FileImage& image, U32 declare, U32, U32, U32) { image.setWord(declare, 200); }},
      {"a breakpoint", [](FileImage& image, U32 declare, U32, U32, U32) { image.setWord(declare, OP_Breakpoint); }},
      {"a jump into an operand",
       [](FileImage& image, U32, U32 jump, U32, U32) { image.setWord(jump + 1, U8(jump + 1)); }},
      {"a jump out of its function",
       [](FileImage& image, U32 declare, U32 jump, U32, U32) { image.setWord(jump + 1, U8(declare)); }},
      {"a jump past its function's end",
       [](FileImage& image, U32 declare, U32 jump, U32, U32) {
          // End is the index just after the body: a proper place for an instruction, but no longer
          // part of this function.
          image.setWord(jump + 1, U8(image.words[declare + DeclareFunctionOperand::End]));
       }},
      {"a jump of the top-level code to a function's first instruction",
       [](FileImage& image, U32 declare, U32, U32, U32) {
          // Looking from the function's end skips the jump in f and finds the one of the outer if.
          const U32 outerJump = image.find(OP_JumpIfFloatZero, image.words[declare + DeclareFunctionOperand::End]);
          // The body begins after the opcode, its fixed operands and the parameter names. It is a
          // valid instruction start, so only the crossing into a function can be what gets this
          // jump refused.
          const U32 bodyStart = declare + 1 + gInstructionLayouts[OP_DeclareFunction].operandCount +
                                image.words[declare + DeclareFunctionOperand::ParameterCount];
          image.setWord(outerJump + 1, U8(bodyStart));
       }},
      {"a function end inside its body",
       [](FileImage& image, U32 declare, U32 jump, U32, U32) {
          // The jump lies inside the body, so the function would end before its own last
          // instructions.
          image.setWord(declare + DeclareFunctionOperand::End, U8(jump));
       }},
      {"a value taken that was never put",
       [](FileImage& image, U32, U32, U32, U32) { image.setWord(image.find(OP_LoadVariableFloat), OP_Multiply); }},
      {"a value left on a stack at a return",
       [](FileImage& image, U32, U32, U32, U32) { image.setWord(image.find(OP_FloatToText), OP_TextToNone); }},
      {"paths meeting with different stacks",
       [](FileImage& image, U32, U32 jump, U32, U32) {
          // The return before the jump's target falls through with a value pushed.
          image.setWord(image.words[jump + 1] - 1, OP_LoadVariableFloat);
       }},
      {"a text offset past its table",
       [](FileImage& image, U32, U32, U32 text, U32) { image.setWord(text + 1, 250); }},
      {"a float index past its table",
       [](FileImage& image, U32, U32, U32, U32 number) { image.setWord(number + 1, 1); }},
      {"a fix-up on an opcode",
       [](FileImage& image, U32, U32 jump, U32, U32) { image.write32(image.fixupsAt + 12, jump); }},
      {"a name operand holding a number no fix-up replaces",
       [](FileImage& image, U32, U32, U32, U32) {
          // A count of 0 with the entries cut off is a well-formed empty list. The names then keep
          // what the code holds, and 110 in one of them is the only thing wrong.
          image.write32(image.fixupsAt, 0);
          image.bytes.resize(image.fixupsAt + 4);
          image.setWord(image.find(OP_CallUnresolved) + 1, 110);
       }},
      {"a function end past the code",
       [](FileImage& image, U32 declare, U32, U32, U32) {
          image.setWord(declare + DeclareFunctionOperand::End, U8(image.words.size() + 5));
       }},
   };

   WorkingFolder folder;
   writeFile("t.cs", damageScript);
   // The source is made older than the compiled file written below, 100 seconds against 10, so
   // that exec has reason to take the compiled one and meets the damage.
   setAge("t.cs", -100);
   for (const Damage& damage : damages)
   {
      SCOPED_TRACE(damage.what);
      // A fresh copy, so that damages do not add up from one case to the next.
      FileImage image = good;
      damage.apply(image, declare, jump, text, number);
      {
         // This capture ends with its block, so the lines checked after exec come from exec alone.
         OutputCapture capture;
         EXPECT_FALSE(readBytes(image.bytes));
         EXPECT_TRUE(contains(capture.texts(), "is damaged"));
      }
      // Written anew for each case, since a run from source can leave a sound compiled file in its
      // place. The age is set after writing, because writing resets it.
      writeFile("t.cs.dso", image.bytes);
      setAge("t.cs.dso", -10);
      OutputCapture capture;
      EXPECT_STREQ("1", Con::evaluateText("return exec(\"t.cs\");"));
      const std::vector<std::string> lines = capture.texts();
      // The message may carry the name of the compiled file or that of the script.
      EXPECT_TRUE(contains(lines, "t.cs.dso is damaged") || contains(lines, "t.cs is damaged"));
      // The "yes" is what f(1) returns, so this shows the function from the source ran as well as
      // the top-level code.
      EXPECT_TRUE(contains(lines, "source ran yes"));
   }
}

TEST(CompiledFile, ASourceThatFailsToCompileRunsNothingBesideAnOlderFile)
{
   WorkingFolder folder;
   writeFile("s.cs", "echo(\"old version ran\");\n");
   {
      OutputCapture capture;
      EXPECT_STREQ("1", Con::evaluateText("return exec(\"s.cs\");"));
   }
   // The first exec has to leave a compiled file behind, or there would be no older one to fall
   // back to.
   ASSERT_TRUE(folder.exists("s.cs.dso"));
   const std::string older = folder.read("s.cs.dso");
   // Makes the compiled file older than the source written next.
   setAge("s.cs.dso", -100);
   // A sound statement stands before the error, so the test also shows that the part before it
   // does not run.
   writeFile("s.cs", "echo(\"new version ran\");\n%x = = 1;\n");

   OutputCapture capture;
   EXPECT_STREQ("0", Con::evaluateText("return exec(\"s.cs\");"));
   EXPECT_STREQ("0", Con::evaluateText("return compile(\"s.cs\");"));
   const std::vector<std::string> lines = capture.texts();
   // Whole lines are compared, so a message that only quotes the script would not be counted.
   EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "old version ran"));
   EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "new version ran"));
   EXPECT_TRUE(contains(lines, "parse error"));
   // Neither exec nor compile may touch the older file when the compile fails.
   EXPECT_EQ(older, folder.read("s.cs.dso"));
}

TEST(CompiledFile, ASyntaxErrorWritesNoFile)
{
   WorkingFolder folder;
   writeFile("b.cs", "%x = = 1;\n");
   OutputCapture capture;
   EXPECT_STREQ("0", Con::evaluateText("return exec(\"b.cs\");"));
   EXPECT_FALSE(folder.exists("b.cs.dso"));
}

TEST(CompiledFile, EveryDamagedCopyIsReadOrRefusedSafely)
{
   const std::vector<U8> good = compileBytes(damageScript);
   OutputCapture capture;
   // Cuts at every length from nothing to one byte short. The results are not checked: what
   // matters is that each read comes back.
   for (size_t length = 0; length < good.size(); ++length)
   {
      std::vector<U8> cut(good.begin(), good.begin() + S64(length));
      readBytes(cut);
   }
   // A fixed seed gives the same 3000 files on every run, so a failing round can be repeated.
   std::mt19937 random(20240611);
   U32 accepted = 0;
   for (U32 round = 0; round < 3000; ++round)
   {
      std::vector<U8> changed = good;
      const U32 changes = 1 + random() % 3;
      // Bytes 0 to 3 are left alone, because readBytes does not check the version word. One round
      // changes one to three bytes; it may hit the same byte twice or write the value already
      // there.
      for (U32 i = 0; i < changes; ++i)
         changed[4 + random() % (changed.size() - 4)] = U8(random());
      if (readBytes(changed))
         ++accepted;
   }
   // Changes to texts and line numbers are harmless and pass.
   EXPECT_GT(accepted, 0u);
   // At least one copy has to be refused as well, or the damage would not be reaching the checks.
   EXPECT_LT(accepted, 3000u);
}

// Jumps ahead are only marked when the check meets them and settled when it
// reaches their targets: one that lands in a later function body, or on a
// later declaration's parameter, must still be refused.
TEST(CompiledFile, JumpsAheadIntoLaterFunctionsAreRefused)
{
   const FileImage good(compileBytes("if ($never)\n"
                                     "   echo(\"never\");\n"
                                     "function g(%p)\n"
                                     "{\n"
                                     "   return %p;\n"
                                     "}\n"));
   const U32 jump = good.find(OP_JumpIfFloatZero);
   const U32 declare = good.find(OP_DeclareFunction);
   // The parameter names lie between the fixed operands and the body, so with one parameter the
   // body starts one word after this.
   const U32 firstParameter = declare + DeclareFunctionOperand::FirstParameter;
   const U32 bodyStart = firstParameter + good.words[declare + DeclareFunctionOperand::ParameterCount];
   // The jump must come before the declaration, or its targets would not lie ahead of it.
   ASSERT_LT(jump, declare);
   // Without this the refusals below could have some other cause than the changed target.
   EXPECT_TRUE(readBytes(good.bytes)) << "the undamaged file is refused";

   OutputCapture capture;
   for (const U32 target : {bodyStart, bodyStart + 2, firstParameter})
   {
      SCOPED_TRACE(target);
      FileImage image = good;
      image.setWord(jump + 1, U8(target));
      EXPECT_FALSE(readBytes(image.bytes));
   }
   EXPECT_TRUE(contains(capture.texts(), "a jump leaves its instructions"));
}

// The deepest stacks are found past any number of function bodies, so a run
// reserves room for all it pushes.
TEST(CompiledFile, StackDepthsAreFoundAfterFunctionBodies)
{
   // Each round wraps the sum once more: "1", then "1 + (1)", and so on. After 2999 rounds it
   // holds 3000 ones, hence the expected answer. The sum comes last in the script, so the check
   // has to pass three bodies before it gets there.
   std::string sum = "1";
   for (U32 i = 1; i < 3000; ++i)
      sum = "1 + (" + sum + ")";
   const std::string script = "function a() { return 1; }\n"
                              "function b() { return 2; }\n"
                              "function c() { return 3; }\n"
                              "return " + sum + ";\n";
   OutputCapture capture;
   EXPECT_STREQ("3000", Con::evaluateText(script.c_str()));
}

// A loaded file's runs are fused just as a compiled script's: the check hands
// fusion only the instructions that may begin a run, so an opcode left off
// that list would quietly run unfused.
TEST(CompiledFile, LoadingFusesEveryKindOfRun)
{
   const char* const script = "function f(%i, %x, %t, %o)\n"
                              "{\n"
                              "   %a = %i; %b = %x * 1.5; %c = %t;\n"
                              "   %n = %a + 1; %y = %b; %m = %c @ %o.field;\n"
                              "   %a = %n; %b = %y;\n"
                              "   %o.count = %n; %o.ratio = %y;\n"
                              "   %o.count = %o.count + 1; %o.ratio -= %x;\n"
                              "   echo(%i + 1, %x * 2.5);\n"
                              "   echo(%t, %i & 3, %x * 2.5);\n"
                              "   if (%i == 1) %a = 2; if (%i != 1) %a = 3;\n"
                              "   if (%x > 1) %a = 4; if (%x >= 1) %a = 5;\n"
                              "   if (%x < 1) %a = 6; if (%x <= 1) %a = 7;\n"
                              "   while (%x == %a) %a++; while (%x != %a) %a++;\n"
                              "   while (%x > %a) %a++; while (%x >= %a) %a++;\n"
                              "   while (%x < %a) %a++; while (%x <= %a) %a++;\n"
                              "   %a |= 1; %k = %i & 1; echo(%i & 3);\n"
                              "   if (%t $= \"x\") %a = 8;\n"
                              "   return %a @ %b @ %c @ %m;\n"
                              "}\n";
   // The image keeps the opcodes as compiled, to compare with the loaded block's code at the same
   // indexes.
   const FileImage image(compileBytes(script));
   const Ref<CodeBlock> block = readBytes(image.bytes);
   ASSERT_TRUE(block);
   std::set<U32> fused;
   for (U32 at = 0; at < image.words.size(); at = image.next(at))
   {
      // Steps follow the compiled layout. Where the loaded opcode differs from the compiled one,
      // loading has put a fused opcode there.
      if (opcodeOf(block->code()[at]) != image.words[at])
         fused.insert(opcodeOf(block->code()[at]));
   }
   // Every opcode from OpcodeCount up to, but not including, FusedOpcodeEnd must turn up. A new
   // fused opcode therefore needs a line in the script above that produces it.
   std::set<U32> every;
   for (U32 opcode = OpcodeCount; opcode < FusedOpcodeEnd; ++opcode)
      every.insert(opcode);
   EXPECT_EQ(every, fused);
}

// A call whose name operand holds a number that no fix-up replaced: read as a
// name it would point nowhere. The file is refused; with no script beside it
// exec runs nothing.
TEST(CompiledFile, AFileWithANameNoFixUpReplacedIsRefused)
{
   const std::string hexBytes = "290000001900000000000000000000000000000000000000000000000000000000110000"
                                "000000000000000000000000000000000000000000000000000015000000030000005043"
                                "004f466e0000390000000000140043000b0b0b0000000000000000000000000000000000"
                                "0000000000000000000000";
   std::vector<U8> bytes;
   // Two digits make one byte, so the 238 digits give the 119 bytes asserted below. These bytes
   // are not compiled here, so they do not follow a change of the opcode numbers or the file
   // layout.
   for (size_t at = 0; at + 1 < hexBytes.size(); at += 2)
      bytes.push_back(U8(std::stoul(hexBytes.substr(at, 2), nullptr, 16)));
   ASSERT_EQ(119u, bytes.size());
   {
      OutputCapture capture;
      EXPECT_FALSE(readBytes(bytes));
      EXPECT_TRUE(contains(capture.texts(), "a name operand holds a number no fix-up replaced"));
   }
   WorkingFolder folder;
   // Only the compiled file is written; exec has no source to turn to and answers 0.
   writeFile("t.cs.dso", bytes);
   OutputCapture capture;
   EXPECT_STREQ("0", Con::evaluateText("return exec(\"t.cs\");"));
   EXPECT_TRUE(contains(capture.texts(), "t.cs is damaged (a name operand holds a number no fix-up replaced)"));
}

// A name operand no fix-up names holds 0, no name, wherever the interpreter
// reads a name: such a file is sound and runs.
TEST(CompiledFile, NameOperandsLeftEmptyRunAsNoName)
{
   FileImage image(compileBytes("package P { function Ns::f(%a, %b) { return %a @ %b; } };\n"
                                "function g(%x) { return %x; }\n"
                                "function Ns::h(%this) { return Parent::h(%this); }\n"
                                "$x = 1; %y = 2; $list[1] = 3; %y++;\n"
                                "new ScriptObject(NoNames : Parent) { field = 1; kid = 2; };\n"
                                "NoNames.field = 2; NoNames.field += 1; %y.x = 5;\n"
                                "echo(g(1), Ns::f(1, 2), NoNames.getId(), someName, NoNames->kid, NoNames-->(%y));\n"
                                "echo(\"names ran\");\n"));
   // Empties the fix-up list, the last part of the file, so that every name operand keeps its 0.
   // This is the sound counterpart of the damage that puts 110 in such an operand.
   image.write32(image.fixupsAt, 0);
   image.bytes.resize(image.fixupsAt + 4);
   WorkingFolder folder;
   writeFile("n.cs.dso", image.bytes);
   OutputCapture capture;
   EXPECT_STREQ("1", Con::evaluateText("return exec(\"n.cs\");"));
   const std::vector<std::string> lines = capture.texts();
   EXPECT_FALSE(contains(lines, "is damaged"));
   // Every call finds no function of no name, through to the last line.
   EXPECT_TRUE(contains(lines, "n.cs (7): Unable to find object: '' attempting to call function ''"));
   EXPECT_TRUE(contains(lines, "n.cs (8): Unable to find function "));
}

// A compiled file may send an object declaration that fails back to where
// its arguments begin: a loop no script makes, which the step budget ends as
// it ends any other, one failure a step.
TEST(CompiledFile, ADeclarationFailingBackwardSpendsTheStepBudget)
{
   FileImage image(compileBytes("new NoSuchClass(Looping) {};\n"));
   const U32 create = image.find(OP_CreateObject);
   // The fifth operand is where the declaration goes on failure. Pointing it back at the call
   // frame makes each failure start the arguments again.
   image.setWord(create + 5, U8(image.find(OP_PushCallFrame)));
   Ref<CodeBlock> block = readBytes(image.bytes);
   ASSERT_TRUE(block);
   OutputCapture capture;
   // The limit belongs to the class, not to this block, so it must be removed again or later tests
   // would run under it. The check in between is an EXPECT for that reason: a failure there still
   // reaches the removal.
   CodeBlock::limitSteps(50);
   block->exec(0, nullptr, nullptr, 0, nullptr, false, nullptr, -1);
   EXPECT_TRUE(CodeBlock::stepsRanOut());
   CodeBlock::removeStepLimit();
   const std::vector<std::string> lines = capture.texts();
   // Counted exactly: fewer messages would mean that a failure costs more than one step, and more
   // that some failures cost none.
   EXPECT_EQ(50, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("NoSuchClass") != std::string::npos;
             }));
}
