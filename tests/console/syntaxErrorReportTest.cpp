// The syntax-error report: its printed lines, its context, and the script
// globals $ScriptError and $ScriptErrorHash.
#include "console/compiler/scanner.h"
#include "console/console.h"
#include "printedLines.h"
#include "scriptTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SyntaxErrorReport : public ::testing::Test
{
protected:
   void SetUp() override { Con::writeVariable("$ScriptError", ""); }

   PrintedLines printed;
};

TEST_F(SyntaxErrorReport, NamedFile)
{
   // The counter starts at 1000 with the program; only a report about a
   // named file moves it.
   const bool firstReport = std::string(Con::readVariable("$ScriptErrorHash")).empty();

   EXPECT_EQ(parseScript("echo(\"a\");\n%x = ;\necho(\"b\");\n", "bad.cs"), 1);
   // The scanner has taken line 2 whole, so the mark stands on line 3; the
   // walk back takes everything before it, from the first character on.
   const std::vector<std::string> expected = {
      "2/2 bad.cs Line: 2 - parse error",
      "1/2 >>> Advanced script error report.  Line 2.",
      "1/2 >>> Some error context, with ## on sides of error halt:",
      "2/2 echo(\"a\");\n%x = ;\n##e##cho(\"b\");\n",
      "1/2 >>> Error report complete.\n",
   };
   EXPECT_EQ(printed.lines(), expected);
   EXPECT_STREQ(Con::readVariable("$ScriptError"), "bad.cs Line: 2 - Syntax error.");
   const S32 hash = std::stoi(std::string(Con::readVariable("$ScriptErrorHash")));
   if (firstReport)
   {
      EXPECT_EQ(hash, 1000);
   }

   EXPECT_EQ(parseScript("function f()\n{\n   return 1 +;\n}\n", "other.cs"), 1);
   EXPECT_STREQ(Con::readVariable("$ScriptError"), "bad.cs Line: 2 - Syntax error.\nother.cs Line: 3 - Syntax error.");
   EXPECT_EQ(std::stoi(std::string(Con::readVariable("$ScriptErrorHash"))), hash + 1);
}

TEST_F(SyntaxErrorReport, WithoutFileNameOnlyTheMessage)
{
   EXPECT_EQ(parseScript("%x = ;"), 1);
   const std::string hashBefore = std::string(Con::readVariable("$ScriptErrorHash"));
   EXPECT_EQ(printed.lines(), std::vector<std::string>{"2/2 parse error"});
   EXPECT_STREQ(Con::readVariable("$ScriptError"), "");
   EXPECT_EQ(std::string(Con::readVariable("$ScriptErrorHash")), hashBefore);
}

TEST_F(SyntaxErrorReport, UnfinishedBlockComment)
{
   // The text before the comment is complete, so the parse itself succeeds,
   // but the error is reported and flagged.
   EXPECT_EQ(parseScript("f();\n/* never\nclosed", "comment.cs"), 0);
   EXPECT_TRUE(Scanner::hadSyntaxError());
   ASSERT_EQ(printed.lines().size(), 5u);
   EXPECT_EQ(printed.lines()[0], "2/2 comment.cs Line: 3 - unexpected end of file found in comment");
   // Nothing stands at the end of the text to be marked.
   EXPECT_EQ(printed.lines()[3], "2/2 f();\n/* never\nclosed##");

   printed.clear();
   EXPECT_EQ(parseScript("f( /* open"), 1);
   EXPECT_EQ(printed.lines(), (std::vector<std::string>{"2/2 unexpected end of file found in comment", "2/2 parse error"}));
}

TEST_F(SyntaxErrorReport, ScriptErrorKeepsEveryLine)
{
   const std::string longName = std::string(200, 'n') + ".cs";
   std::string expected;
   for (S32 i = 0; i < 50; ++i)
   {
      EXPECT_EQ(parseScript("\n\n%x = ;", longName.c_str()), 1);
      if (i > 0)
         expected += "\n";
      expected += longName + " Line: 3 - Syntax error.";
   }
   EXPECT_EQ(std::string(Con::readVariable("$ScriptError")), expected);
}

TEST(SyntaxErrorContext, Table)
{
   const std::string longLine(2000, 'x');
   std::string shortLines;
   for (S32 i = 0; i < 300; ++i)
      shortLines += "ab\n";
   const struct
   {
      std::string text;
      U32 position;
      std::string context;
   } cases[] = {
      {"abc", 0, "##a##bc"},
      {"abc", 1, "a##b##c"},
      {"abc", 2, "ab##c##"},
      {"abc", 3, "abc##"},
      // A lone carriage return shows as a line feed; a CR LF pair stays.
      {"x\ra\rb", 3, "x\na##\n##b"},
      {"x\r\na\r\nb", 3, "x\r\n##a##\r\nb"},
      // At most 1015 characters are taken before the mark, and nothing after
      // it once the context is that long.
      {longLine, 1500, std::string(1015, 'x') + "##x##"},
      // After it at most 511.
      {longLine, 1, "x##x##" + std::string(511, 'x')},
      // Past 256 characters each way the context stops at a line break:
      // 258 characters back, the first line start beyond 256, and 259
      // forward, to the first line break beyond 256.
      {shortLines, 450, shortLines.substr(450 - 258, 258) + "##a##" + shortLines.substr(451, 259)},
   };
   for (const auto& c : cases)
      EXPECT_EQ(Scanner::errorContext(c.text.c_str(), c.position), c.context) << "position " << c.position;
}
} // namespace
