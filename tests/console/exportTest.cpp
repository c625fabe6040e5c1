// Export of global variables: one line per kind, sorted, escaped, to the
// console or to a file that sets them again.
#include "consoleTestSupport.h"

#include "console/variableTable.h"
#include "console/consoleTypes.h"
#include "console/scriptEscapes.h"
#include "core/resManager.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Fills global variables through their table entries, exports those that match a wildcard and
// compares the resulting text. Without a file name the lines go to the console, where
// OutputCapture collects them; with one they are read back from a temporary folder. The variable
// table is shared and not emptied between tests, so each test keeps to its own "$exp...::" prefix
// and exports only that.
VariableEntry* global(const char* name)
{
   return gEvalState.mGlobalVars.add(StringTable::intern(name, false));
}

void exportGlobals(const char* wildcard, const char* fileName = nullptr, bool append = false)
{
   gEvalState.mGlobalVars.exportVariables(wildcard, fileName, append);
}
} // namespace

TEST(VariableExport, EachKindWritesItsLine)
{
   global("$expKind::int")->setInt(-4);
   global("$expKind::float")->setFloat(0.25f);
   global("$expKind::text")->setText("say \"hi\"\nbye\\");
   global("$expKind::number")->setText("12");
   // The binding stays after the test, so its target has to be a variable that lives as long as
   // the program.
   Con::bindVariable("$expKind::bound", TypeS32, &Con::gPrintLevel);

   OutputCapture capture;
   exportGlobals("$expKind::*");
   // Numbers set as numbers are written bare, while text and bound variables are quoted even when
   // they hold digits. In the text value the quote, the newline and the backslash each become a
   // two-character escape.
   const std::vector<std::string> expected = {
      "$expKind::bound = \"10\";", "$expKind::float = 0.25;",  "$expKind::int = -4;",
      "$expKind::number = \"12\";", "$expKind::text = \"say \\\"hi\\\"\\nbye\\\\\";",
   };
   EXPECT_EQ(expected, capture.texts());
}

TEST(VariableExport, SortedWithoutLetterCase)
{
   // Plain byte order would give B, C, a. The wildcard in capitals also shows that matching
   // ignores letter case.
   for (const char* name : {"$expSort::C", "$expSort::a", "$expSort::B"})
      global(name)->setText("x");
   OutputCapture capture;
   exportGlobals("$EXPSORT::*");
   EXPECT_EQ((std::vector<std::string>{"$expSort::a = \"x\";", "$expSort::B = \"x\";", "$expSort::C = \"x\";"}),
             capture.texts());
}

TEST(VariableExport, FilesGetCarriageReturnLineFeedAndCanBeAppended)
{
   WorkingFolder folder;
   global("$expFile::one")->setInt(1);
   global("$expFile::two")->setText("2");
   OutputCapture capture;
   exportGlobals("$expFile::*", "prefs.cs");
   EXPECT_EQ("$expFile::one = 1;\r\n$expFile::two = \"2\";\r\n", folder.read("prefs.cs"));
   exportGlobals("$expFile::one", "prefs.cs", true);
   EXPECT_EQ("$expFile::one = 1;\r\n$expFile::two = \"2\";\r\n$expFile::one = 1;\r\n", folder.read("prefs.cs"));
   // Without append the earlier three lines are replaced, not added to.
   exportGlobals("$expFile::two", "prefs.cs", false);
   EXPECT_EQ("$expFile::two = \"2\";\r\n", folder.read("prefs.cs"));
   EXPECT_TRUE(capture.lines().empty());

   // A wildcard without matches must not leave an empty file behind.
   exportGlobals("$expFile::none*", "empty.cs");
   EXPECT_FALSE(folder.exists("empty.cs"));

   // A folder of that name makes opening fail whatever rights the tests run with.
   ASSERT_EQ(0, mkdir((folder.path() + "/folder.cs").c_str(), 0755));
   exportGlobals("$expFile::*", "folder.cs");
   EXPECT_EQ(std::vector<std::string>{"Unable to open file 'folder.cs for writing."}, capture.texts());
   EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
}

TEST(VariableExport, FilesGoOnlyWhereWritesAreAllowed)
{
   WorkingFolder game;
   ScratchFolder writable;
   global("$expWhere::value")->setInt(3);
   // The writable folders are known to the resource manager, so it has to be started before they
   // are set. The file test above starts no manager and may write in its working folder.
   ResManager::startUp();
   ResManager::setWritableDirectories(writable.path().c_str());

   OutputCapture capture;
   exportGlobals("$expWhere::*", "prefs.cs");
   // The test never creates "sub"; the export has to make it.
   exportGlobals("$expWhere::*", (writable.path() + "/sub/prefs.cs").c_str());
   ResManager::closeDown();

   EXPECT_EQ(std::vector<std::string>{"Unable to open file 'prefs.cs for writing."}, capture.texts());
   EXPECT_FALSE(game.exists("prefs.cs"));
   EXPECT_EQ("$expWhere::value = 3;\r\n", writable.readFile("sub/prefs.cs"));
}

TEST(VariableExport, LongValueOfControlBytesIsWrittenWhole)
{
   WorkingFolder folder;
   std::string value;
   // The bytes run from 2 to 31 over and over, leaving out zero, which would end the string. An
   // escape takes at least two characters, so the written line can far outgrow the 5000 bytes of
   // the value.
   for (int i = 0; i < 5000; ++i)
      value += char(2 + i % 30);
   global("$expLong::value")->setText(value.c_str());
   exportGlobals("$expLong::value", "long.cs");

   const std::string content = folder.read("long.cs");
   const std::string prefix = "$expLong::value = \"";
   const std::string suffix = "\";\r\n";
   // These two checks are fatal because the cut below relies on both positions.
   ASSERT_EQ(0u, content.find(prefix));
   ASSERT_EQ(content.size() - suffix.size(), content.rfind(suffix));
   std::string literal = content.substr(prefix.size(), content.size() - prefix.size() - suffix.size());
   ASSERT_TRUE(decodeEscapes(&literal[0]));
   // Decoding works in place and shortens the text, so going through c_str() drops what is left
   // behind the new terminator.
   EXPECT_EQ(value, std::string(literal.c_str()));
}
