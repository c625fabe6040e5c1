// The documentation dump: one small class with field groups, a deprecated and
// a documented field, notes in its documentation and methods whose usage
// texts take each form, printed line by line; the two filters; stub classes
// after their parents; and the same text on every run.
#include "consoleTestSupport.h"

#include "console/library/consoleDoc.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/objects/simObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Captures the console documentation dumps and compares them line by line with expected text.
// DocFixture supplies the engine's side: fields and methods whose usage texts differ in form.
// ConsoleDocTest adds the script side once for the suite: documentation with field notes, a
// scripted method and a child namespace. Its helpers run a dump under an OutputCapture, and
// classBlock cuts out a single class, so other registered classes don't disturb the comparison.
class DocFixture : public SimObject
{
   DECLARE_SCRIPT_CLASS(DocFixture, SimObject);

public:
   S32 count = 0;
   StringEntry label = nullptr;

   // Only fields of its own, so its dump doesn't change with SimObject's.
   static void declareFields()
   {
      openFieldGroup("Fixture Values", "Values of the fixture.");
      registerField("count", TypeS32, fieldOffset(&DocFixture::count), "How many there are.");
      // Takes no offset because no member backs it; the dump prints "deprecated" in place of a
      // type, with a fixed notice.
      registerDeprecatedField("oldCount");
      closeFieldGroup("Fixture Values");
      // Registered after the group is closed and without a usage text, so it prints behind the
      // "/// @}" line with an empty comment block.
      registerField("label", TypeString, fieldOffset(&DocFixture::label));
   }
};
DEFINE_SCRIPT_CLASS(DocFixture);

// Methods declared between the begin and end macros print between the group's heading and its "///
// @}", in the order written here.
SCRIPT_CLASS_GROUP_BEGIN(DocFixture, FixtureCalls, "Calls of the fixture.");

// The parenthesized part becomes the argument list and the rest the description. The space after
// the parenthesis stays, which is why the expected comment has two spaces before "Leading".
SCRIPT_METHOD(DocFixture, leading, S32, 2, 2, "(a, b) Leading parenthesis.")
{
   return 0;
}

// The text before the parenthesis, "obj.dotted", is left out of the description; only "(x)" and
// what follows are used.
SCRIPT_METHOD(DocFixture, dotted, void, 2, 2, "obj.dotted(x) Dot before the parenthesis.")
{
}

// The method's name stands directly before the parenthesis, so "(y)" is taken as arguments and the
// leading "Call" is lost.
SCRIPT_METHOD(DocFixture, named, F32, 2, 2, "Call named(y) with its name first")
{
   return 0;
}

// "(w)" follows another word instead of the method's name, so it isn't taken as arguments: the
// list prints empty and the whole usage stays as description.
SCRIPT_METHOD(DocFixture, unnamed, const char*, 2, 2, "Takes (w) but names nothing first")
{
   return "";
}

SCRIPT_METHOD(DocFixture, bare, const char*, 2, 2, "No parentheses at all")
{
   return "";
}

// Only a semicolon follows the arguments, so the dump prints the declaration without a comment
// line.
SCRIPT_METHOD(DocFixture, hidden, bool, 2, 2, "(z);")
{
   return false;
}

SCRIPT_CLASS_GROUP_END(DocFixture, FixtureCalls);

SCRIPT_FUNCTION(docFixtureGlobal, void, 1, 1, "docFixtureGlobal() Named first.")
{
}

class ConsoleDocTest : public ::testing::Test
{
protected:
   static void SetUpTestSuite()
   {
      Namespace* space = Con::findNamespace("DocFixture");
      // "@field" lines are taken out of the printed documentation. The first one names a type, a
      // field and a text and comes back as a field entry at the end of the class. "@field bad"
      // lacks these, so it vanishes together with the line after it, and printing resumes at
      // "@brief".
      space->mDocumentation = "Fixture class.\n"
                              "@field int count The count in the notes.\n"
                              "@field bad\n"
                              "More text of the note.\n"
                              "@brief Kept again.";
      // Gives the script filter an entry to show; it prints as "virtual Script scripted() {}",
      // without %this.
      Con::evaluateText("function DocFixture::scripted(%this) {}");
      // A child whose name sorts before its parent's.
      Con::chainNamespacesByName("DocFixture", "AaaDocStub");
   }

   static std::vector<std::string> dumpClasses(bool dumpScript, bool dumpEngine)
   {
      // The capture has to exist before the dump starts, and its lines are fetched before it goes
      // out of scope.
      OutputCapture capture;
      ConsoleDoc::dumpClasses(dumpScript, dumpEngine);
      return capture.texts();
   }

   static std::vector<std::string> dumpFunctions(bool dumpScript, bool dumpEngine)
   {
      OutputCapture capture;
      ConsoleDoc::dumpFunctions(dumpScript, dumpEngine);
      return capture.texts();
   }

   static std::vector<std::string> printedBy(const std::string& script)
   {
      OutputCapture capture;
      Con::evaluateText(script.c_str(), false, nullptr);
      return capture.texts();
   }

   // The fixture's documentation and header, its script method, then the lines.
   static std::vector<std::string> withHeader(const std::vector<std::string>& lines)
   {
      // These lines are the same whether or not engine entries are dumped, so both filter tests
      // can build on them.
      std::vector<std::string> all = {"/*!",
                                      "Fixture class.",
                                      "@brief Kept again.",
                                      " */",
                                      "class  DocFixture : public SimObject {",
                                      "  public:",
                                      "   virtual Script scripted() {}"};
      all.insert(all.end(), lines.begin(), lines.end());
      return all;
   }

   // The lines of one class, from the line that opens its documentation or
   // its header to its closing line; empty when the class is not there.
   static std::vector<std::string> classBlock(const std::vector<std::string>& lines, const std::string& header)
   {
      // rfind with position 0 tests for a prefix. Callers end the header with a space, as in
      // "class  DocFixture ", so that a longer class name can't match.
      const auto at = std::find_if(lines.begin(), lines.end(),
                                   [&header](const std::string& line) { return line.rfind(header, 0) == 0; });
      if (at == lines.end())
         return {};
      // Documentation is printed above the header, so the start moves back until the line before
      // it is empty or the dump begins.
      auto start = at;
      while (start != lines.begin() && *(start - 1) != "")
         --start;
      const auto end = std::find(at, lines.end(), "};");
      // The closing "};" is included by stepping one past it, which is allowed only if it was
      // found.
      return std::vector<std::string>(start, end == lines.end() ? end : end + 1);
   }
};

TEST_F(ConsoleDocTest, AClassPrintsItsDocumentationEntriesFieldsAndNotes)
{
   // The field count appears twice: first from its registration, inside the group, then from the
   // "@field" note, behind all registered fields. The note's text keeps its own newline within a
   // single captured line.
   const std::vector<std::string> expected = withHeader({
      "",
      "   /*! @name FixtureCalls",
      "   ",
      "   Calls of the fixture.",
      "   @{ */",
      "   /*!  Leading parenthesis. */",
      "   virtual int leading(a, b) {}",
      "   /*!  Dot before the parenthesis. */",
      "   virtual void dotted(x) {}",
      "   /*!  with its name first */",
      "   virtual float named(y) {}",
      "   /*! Takes (w) but names nothing first */",
      "   virtual string unnamed() {}",
      "   /*! No parentheses at all */",
      "   virtual string bare() {}",
      "   virtual bool hidden(z) {}",
      "   /// @}",
      "",
      "",
      "   /*! @name Fixture Values",
      "   ",
      "   Values of the fixture.",
      "   @{ */",
      "   /*!",
      "   How many there are.",
      "   ",
      "    */",
      "   int count;",
      "   /*!",
      "   @deprecated This member is deprecated, which means that its value is always undefined.",
      "    */",
      "   deprecated oldCount;",
      "   /// @}",
      "",
      "   /*!",
      "    */",
      "   string label;",
      "   /*!",
      "    The count in the notes.\n",
      "    */",
      "   int count;",
      "};",
   });
   const std::vector<std::string> block = classBlock(dumpClasses(true, true), "class  DocFixture ");
   // A size mismatch doesn't stop the test; the loop then runs to the shorter length, so the first
   // differing line is still reported.
   EXPECT_EQ(expected.size(), block.size());
   for (size_t i = 0; i < std::min(expected.size(), block.size()); ++i)
      EXPECT_EQ(expected[i], block[i]) << "line " << i;
}

TEST_F(ConsoleDocTest, FiltersKeepWhatScriptsOrWhatTheEngineDeclared)
{
   const std::vector<std::string> engineOnly = classBlock(dumpClasses(false, true), "class  DocFixture ");
   // Must stop here on an empty block, because the iterator arithmetic below would leave the
   // vector.
   ASSERT_FALSE(engineOnly.empty());
   EXPECT_EQ(engineOnly.end(), std::find(engineOnly.begin(), engineOnly.end(), "   virtual Script scripted() {}"));
   EXPECT_NE(engineOnly.end(), std::find(engineOnly.begin(), engineOnly.end(), "   virtual int leading(a, b) {}"));
   // The last entry before "};" is the registered label, which shows that the field from the note
   // is gone when script output is off.
   EXPECT_EQ("   string label;", *(engineOnly.end() - 2));

   const std::vector<std::string> all = dumpClasses(true, false);
   // With engine output off, the group, the bound methods and the registered fields disappear,
   // while the header, the scripted method and the field from the note remain.
   const std::vector<std::string> expected =
      withHeader({"   /*!", "    The count in the notes.\n", "    */", "   int count;", "};"});
   EXPECT_EQ(expected, classBlock(all, "class  DocFixture "));
   // Classes that scripts added nothing to are left out, stubs too.
   EXPECT_EQ(std::vector<std::string>{}, classBlock(all, "class  SimObject "));
   EXPECT_EQ(std::vector<std::string>{}, classBlock(all, "class  AaaDocStub "));
}

TEST_F(ConsoleDocTest, StubsFollowTheirParentsAndEveryRunPrintsTheSameText)
{
   const std::vector<std::string> first = dumpClasses(true, true);
   // The child has neither documentation nor entries, so a fixed notice takes their place; its
   // parent comes from the chaining in SetUpTestSuite.
   const std::vector<std::string> stub = {"/// Stub class",
                                          "/// ",
                                          "/// @note This is a stub class to ensure a proper class hierarchy. No ",
                                          "///       information was available for this class.",
                                          "class  AaaDocStub : public DocFixture {",
                                          "  public:",
                                          "};"};
   EXPECT_EQ(stub, classBlock(first, "class  AaaDocStub "));
   // Gives the index of the first line with this prefix, or the line count if there is none, so a
   // missing parent fails the comparisons below.
   const auto position = [&first](const char* header) {
      return std::find_if(first.begin(), first.end(),
                          [header](const std::string& line) { return line.rfind(header, 0) == 0; }) -
             first.begin();
   };
   // Sorting by name alone would put DocFixture before SimObject and AaaDocStub before both.
   EXPECT_LT(position("class  SimObject {"), position("class  DocFixture : public SimObject {"));
   EXPECT_LT(position("class  DocFixture "), position("class  AaaDocStub "));
   EXPECT_EQ(first, dumpClasses(true, true));
}

// The script functions hand both filters on, each true when not given.
TEST_F(ConsoleDocTest, ScriptFunctionsTakeBothFiltersEachOnWhenNotGiven)
{
   struct Case
   {
      const char* arguments;
      bool dumpScript;
      bool dumpEngine;
   };
   // "(false)" switches off only the first filter and leaves the second at its default. "(0, 0)"
   // shows that numbers work as well as the words.
   const Case cases[] = {
      {"()", true, true}, {"(false)", false, true}, {"(true, false)", true, false}, {"(0, 0)", false, false}};
   for (const Case& test : cases)
   {
      EXPECT_EQ(dumpClasses(test.dumpScript, test.dumpEngine),
                printedBy(std::string("dumpConsoleClasses") + test.arguments + ";"))
         << test.arguments;
      EXPECT_EQ(dumpFunctions(test.dumpScript, test.dumpEngine),
                printedBy(std::string("dumpConsoleFunctions") + test.arguments + ";"))
         << test.arguments;
   }
}

TEST_F(ConsoleDocTest, GlobalFunctionsAreListedInTheGlobalNamespace)
{
   OutputCapture capture;
   ConsoleDoc::dumpFunctions(true, true);
   const std::vector<std::string> lines = capture.texts();
   // An opening line, at least one entry, "};" and a final empty line make four; the index from
   // the end below relies on it.
   ASSERT_GE(lines.size(), 4u);
   EXPECT_EQ("namespace Global {", lines.front());
   EXPECT_EQ("};", lines[lines.size() - 2]);
   EXPECT_EQ("", lines.back());
   const auto at = std::find(lines.begin(), lines.end(), "   virtual void docFixtureGlobal() {}");
   ASSERT_NE(lines.end(), at);
   // The description is the line directly above its declaration. Stepping back is valid because
   // the first line is the namespace header, not this entry.
   EXPECT_EQ("   /*!  Named first. */", *(at - 1));
   // Methods bound to a class must not leak into the global list.
   EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "   virtual int leading(a, b) {}"));
}
} // namespace
