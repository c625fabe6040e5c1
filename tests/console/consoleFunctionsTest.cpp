// The built-in library as scripts and documentation see it: every group with
// its functions in order, argument counts and usage texts; and the output
// functions handing their work to the console.
#include "consoleTestSupport.h"

#include "console/namespace.h"
#include "core/resManager.h"
#include "platform/gameInterface.h"
#include "platform/inputServices.h"
#include "platform/platformPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Compares the registered script functions with tables of names, argument counts and usage texts,
// then runs some of them and checks their effect on the console, input devices and files.
// groupEntries walks the global namespace's entry list and cuts out one group between its two
// markers, and expectBinding checks a single entry of it. The tests that run functions share
// console state, so they switch modes, listeners and services off again before they end.
struct Binding
{
   const char* name;
   // Counts include the function's own name, so a function without parameters has 1 and one with a
   // single required parameter has 2.
   S32 minArgs;
   // 0 means no upper limit, as for echo, which takes any number of texts.
   S32 maxArgs;
   // Only the beginning of the usage is compared, so descriptions behind it can change freely.
   const char* usageStart;
};

struct Group
{
   const char* name;
   const char* description;
   std::vector<Binding> bindings;
};

// The global namespace's own entries from the group's opening marker through
// its closing one.
std::vector<NamespaceEntry*> groupEntries(const char* group)
{
   // The underscore ends the group's name, so a group whose name merely begins the same way
   // doesn't match.
   const std::string prefix = std::string(group) + "_";
   std::vector<NamespaceEntry*> entries;
   for (NamespaceEntry* entry = Namespace::globalScope()->ownEntries(); entry; entry = entry->mNext)
   {
      const bool marker = entry->mKind == NamespaceEntry::GroupMarker &&
                          std::string(entry->mName).rfind(prefix, 0) == 0;
      // Nothing is kept until the opening marker is seen; from then on every entry is, whatever
      // its kind.
      if (marker || !entries.empty())
         entries.push_back(entry);
      // The opening marker is alone in the list when it gets here, so a size above 1 means this
      // marker is the closing one. Clipboard, for example, yields marker, three functions, marker:
      // five entries. An unknown group yields an empty list.
      if (marker && entries.size() > 1)
         break;
   }
   return entries;
}

void expectBinding(const Binding& binding, const NamespaceEntry* entry)
{
   SCOPED_TRACE(binding.name);
   // Leaves only this function, so a missing entry is reported under its name and the caller goes
   // on with the next binding.
   ASSERT_NE(nullptr, entry);
   EXPECT_STREQ(binding.name, entry->mName);
   EXPECT_EQ(binding.minArgs, entry->mMinArgs);
   EXPECT_EQ(binding.maxArgs, entry->mMaxArgs);
   // A find result of 0 means the usage starts with the expected text.
   EXPECT_EQ(0u, std::string(entry->mUsage).find(binding.usageStart)) << entry->mUsage;
}

// The order within each group matters, because the bindings are compared with the registered
// entries position by position. An optional parameter raises only the maximum: strpos has 3 and 4,
// for its name, two required strings and an optional offset.
const std::vector<Group> groups = {
   {"Clipboard",
    "Miscellaneous functions to control the clipboard and clear the console.",
    {{"cls", 1, 1, "()"}, {"getClipboard", 1, 1, "()"}, {"setClipboard", 2, 2, "( string )"}}},
   {"StringFunctions",
    "General string manipulation functions.",
    {{"strcmp", 3, 3, "( string1 , string2 )"},
     {"stricmp", 3, 3, "( string1 , string2 )"},
     {"strlen", 2, 2, "( string )"},
     {"strstr", 3, 3, "( sourceString , searchString )"},
     {"strpos", 3, 4, "( sourceString , searchString [ , offset ] )"},
     {"ltrim", 2, 2, "( sourceString )"},
     {"rtrim", 2, 2, "( sourceString )"},
     {"trim", 2, 2, "( sourceString )"},
     {"stripChars", 3, 3, "( sourceString , chars )"},
     {"stripColorCodes", 2, 2, "(stringtoStrip)"},
     {"strlwr", 2, 2, "( sourceString )"},
     {"strupr", 2, 2, "( sourceString )"},
     {"strchr", 3, 3, "( sourceString , char )"},
     {"strrchr", 3, 3, "( sourceString , char )"},
     {"strreplace", 4, 4, "( sourceString , from , to )"},
     {"getSubStr", 4, 4, "( sourceString , start , count )"},
     {"stripTrailingSpaces", 2, 2, "( string )"}}},
   {"FieldManipulators",
    "Functions to manipulate data returned in the form of \"x y z\".",
    {{"getWord", 3, 3, "( sourceString ,index )"},
     {"getField", 3, 3, "( sourceString , index )"},
     {"getRecord", 3, 3, "( sourceString , index )"},
     {"getWords", 3, 4, "( sourceString ,index [,endindex])"},
     {"getFields", 3, 4, "( sourceString , index [ , endindex ] )"},
     {"getRecords", 3, 4, "( sourceString , index [ , endindex ] )"},
     {"setWord", 4, 4, "( sourceString ,index,replace)"},
     {"setField", 4, 4, "( sourceString , index , replace )"},
     {"setRecord", 4, 4, "( sourceString , index , replace )"},
     {"removeWord", 3, 3, "( sourceString ,index)"},
     {"removeField", 3, 3, "( sourceString , index )"},
     {"removeRecord", 3, 3, "( sourceString , index )"},
     {"getWordCount", 2, 2, "( sourceString )"},
     {"getFieldCount", 2, 2, "( sourceString )"},
     {"getRecordCount", 2, 2, "( sourceString )"},
     {"firstWord", 2, 2, "( sourceString )"},
     {"restWords", 2, 2, "( sourceString )"},
     {"NextToken", 4, 4, "( tokenList , tokenVar , delimeter )"}}},
   {"TaggedStrings",
    "Functions dealing with tagging/detagging strings.",
    {{"detag", 2, 2, "( tagID )"}, {"getTag", 2, 2, "( taggedString )"}}},
   {"Output",
    "Functions to output to the console.",
    {{"echo", 2, 0, "( text [ , ... ] )"},
     {"warn", 2, 0, "( text [ , ... ] )"},
     {"error", 2, 0, "( text [ , ... ] )"},
     {"expandEscape", 2, 2, "( text )"},
     {"collapseEscape", 2, 2, "( text )"},
     {"setLogMode", 2, 2, "( mode )"},
     {"setEchoFileLoads", 2, 2, "( enable )"}}},
   {"MetaScripting",
    "Functions that let you manipulate the scripting engine programmatically.",
    {{"call", 2, 0, "( funcName [ , args ... ] )"},
     {"getDSOPath", 2, 2, "(scriptFileName)"},
     {"compile", 2, 2, "( fileName )"},
     {"exec", 2, 4, "( fileName [ , nocalls [ , journalScript ] ] )"},
     {"eval", 2, 2, "( script )"},
     {"getVariable", 2, 2, "(string varName)"},
     {"isFunction", 2, 2, "(string funcName)"},
     {"isMethod", 3, 3, "(string namespace, string method)"},
     {"isCurrentScriptToolScript", 1, 1, "()"},
     {"getModNameFromPath", 2, 2, "(string path)"},
     {"export", 2, 4, "( wildCard [ , fileName [ , append ] ] )"},
     {"deleteVariables", 2, 2, "( wildCard )"},
     {"trace", 2, 2, "( enable )"}}},
   {"InputManagement",
    "Functions that let you deal with input from scripts",
    {{"deactivateDirectInput", 1, 1, "()"}, {"activateDirectInput", 1, 1, "()"}}},
   {"Packages",
    "Functions relating to the control of packages.",
    {{"isPackage", 2, 2, "( packageName )"},
     {"activatePackage", 2, 2, "( packageName )"},
     {"deactivatePackage", 2, 2, "( packageName )"}}},
};

// These are looked up by name, so their order here is free.
const std::vector<Binding> ungrouped = {
   {"quitWithErrorMessage", 2, 2, "(msg string)"}, {"gotoWebPage", 2, 2, "( address )"},
   {"runBatchFile", 3, 4, "( fileName,  args , locking)"}, {"isBatchFileDone", 2, 2, "( batchID )"},
   {"backtrace", 1, 1, "()"},
};

// The listener is a plain function without a context argument, so what it hears has to be kept
// outside the test.
std::vector<std::pair<ConsoleLogLevel, std::string>> gHeard;

void listenForLevels(ConsoleLogLevel level, const char* text)
{
   gHeard.emplace_back(level, text);
}
} // namespace

TEST(ConsoleFunctions, EveryGroupListsItsFunctionsInOrder)
{
   for (const Group& group : groups)
   {
      SCOPED_TRACE(group.name);
      const std::vector<NamespaceEntry*> entries = groupEntries(group.name);
      // The 2 stands for the opening and closing markers. A wrong size ends the test here, before
      // front, back or an index could reach past the list.
      ASSERT_EQ(group.bindings.size() + 2, entries.size());
      EXPECT_STREQ(group.description, entries.front()->mUsage);
      EXPECT_EQ(NamespaceEntry::GroupMarker, entries.back()->mKind);
      // Both markers share the group's prefix and description but need different names.
      EXPECT_STRNE(entries.front()->mName, entries.back()->mName);
      EXPECT_STREQ(group.description, entries.back()->mUsage);
      // Index i + 1 skips the opening marker.
      for (size_t i = 0; i < group.bindings.size(); ++i)
         expectBinding(group.bindings[i], entries[i + 1]);
   }
   for (const Binding& binding : ungrouped)
      expectBinding(binding, Namespace::globalScope()->findEntry(StringTable::find(binding.name)));
}

TEST(ConsoleFunctions, OutputReachesListenersAtItsLevel)
{
   gHeard.clear();
   Con::attachOutputListener(&listenForLevels);
   Con::evaluateText("echo(\"a\", 1); warn(\"b\", 2, \"c\"); error(\"d\");");
   // Detached before comparing, so that later output, from this test or another, isn't recorded.
   Con::detachOutputListener(&listenForLevels);
   // Arguments are joined without a separator: "a" and 1 give "a1".
   const std::vector<std::pair<ConsoleLogLevel, std::string>> expected = {
      {ConsoleLogNormal, "a1"}, {ConsoleLogWarning, "b2c"}, {ConsoleLogError, "d"}};
   EXPECT_EQ(expected, gHeard);
}

TEST(ConsoleFunctions, LogModeAndClearingGoToTheConsole)
{
   WorkingFolder folder;
   {
      OutputCapture quiet;
      // The mode goes back to 0 in the same script, so lines printed afterwards aren't logged to
      // the file.
      Con::evaluateText("setLogMode(1); echo(\"logged line\"); setLogMode(0);");
      EXPECT_EQ(0, Con::logMode());
   }
   // Log lines end in "\r\n", so the search also covers the line ending.
   EXPECT_NE(std::string::npos, folder.read("console.log").find("logged line\r\n"));

   // Printed first so that the buffer holds something and the zero after cls proves that it was
   // emptied.
   Con::printNormal("a line for the log buffer");
   EXPECT_GT(logBufferCount(), 0u);
   Con::evaluateText("cls();");
   EXPECT_EQ(0u, logBufferCount());
}

TEST(ConsoleFunctions, InputActivationFollowsTheDevicesState)
{
   InputServices& input = Game->services().input();
   // The services are initialized and $enableDirectInput is set before the script asks for
   // activation.
   input.init();
   Con::evaluateText("$enableDirectInput = 1;");
   Con::evaluateText("activateDirectInput();");
   EXPECT_TRUE(input.devicesActive());
   // Activating a second time must leave the devices active, not toggle them.
   Con::evaluateText("activateDirectInput();");
   EXPECT_TRUE(input.devicesActive());
   Con::evaluateText("deactivateDirectInput();");
   EXPECT_FALSE(input.devicesActive());
   // Undoes the setup: the services are shut down and the script variable is blanked for the tests
   // that follow.
   input.destroy();
   Con::evaluateText("$enableDirectInput = \"\";");
}

TEST(ConsoleFunctions, EscapesOfControlTextsTakeFourCharactersAndComeBack)
{
   // Each control character becomes the four characters of "\x10", so 1000 of them grow to 4000; a
   // result buffer sized for less growth would fail here.
   const std::string control(1000, '\x10');
   // The function's name takes the first slot, so one argument makes a count of 2.
   const char* expand[] = {"expandEscape", control.c_str()};
   const std::string expanded = Con::executeFunction(2, expand);
   ASSERT_EQ(4000u, expanded.size());
   EXPECT_EQ("\\x10\\x10", expanded.substr(0, 8));
   const char* collapse[] = {"collapseEscape", expanded.c_str()};
   EXPECT_EQ(control, std::string(Con::executeFunction(2, collapse)));

   // Each text ends in the middle of an escape. The unfinished escape is dropped, while the
   // complete "\t" before it still becomes a tab: "a\tb\x4" gives a, tab, b.
   const struct
   {
      const char* text;
      const char* collapsed;
   } badEndings[] = {{"a\\tb\\x4", "a\tb"}, {"a\\tb\\x", "a\tb"}, {"a\\tb\\c", "a\tb"}, {"a\\tb\\", "a\tb"}};
   for (const auto& ending : badEndings)
   {
      const char* argv[] = {"collapseEscape", ending.text};
      EXPECT_STREQ(ending.collapsed, Con::executeFunction(2, argv)) << ending.text;
   }
}

TEST(ConsoleFunctions, EchoFileLoadsReportsEveryFileOpenedWhileOn)
{
   WorkingFolder working;
   working.folder().writeFile("s.cs", "$echoFileLoadsRan = 1;\n");
   const std::string dir = Platform::getWorkingDirectory();
   ResManager::startUp();
   ResManager::addSearchPath(dir.c_str(), false);

   OutputCapture capture;
   // The same file is executed twice, with reporting on and then off, so only the first run may
   // leave access lines.
   Con::evaluateText("setEchoFileLoads(1); exec(\"s.cs\"); setEchoFileLoads(0); exec(\"s.cs\");");
   ResManager::closeDown();
   std::vector<std::string> reported;
   for (const std::string& line : capture.texts())
   {
      // Other console output, such as messages about loading the script, is ignored.
      if (line.rfind("FILE ACCESS: ", 0) == 0)
         reported.push_back(line);
   }
   // One exec opens two files: the source first, then the compiled .dso beside it.
   const std::vector<std::string> expected = {"FILE ACCESS: " + dir + "/s.cs", "FILE ACCESS: " + dir + "/s.cs.dso"};
   EXPECT_EQ(expected, reported);
}
