// Objects written as script text: heads, static, indexed and dynamic fields
// with their escapes, sets and their members, selected-only writing, sets
// that list themselves, components and behavior entries, and texts of any
// length.
#include "componentTestSupport.h"

#include "console/consoleTypes.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// An object with a file-name field and a field of three elements.
class WrittenThing : public SimObject
{
   DECLARE_SCRIPT_CLASS(WrittenThing, SimObject);

public:
   // The order here is the order of the lines in the expected texts: text, path and slots come
   // before canSaveDynamicFields, because the parent's fields are registered last.
   static void declareFields()
   {
      registerField("text", TypeString, fieldOffset(&WrittenThing::mText));
      registerField("path", TypeFilename, fieldOffset(&WrittenThing::mPath));
      // The count has to match the size of mSlots, since the elements are reached by offset from
      // the first one.
      registerFieldArray("slots", TypeString, fieldOffset(&WrittenThing::mSlots), 3);
      Parent::declareFields();
   }

private:
   // Null stands for an unset text; like an empty one it gives no line in the written text.
   StringEntry mText = nullptr;
   StringEntry mPath = nullptr;
   StringEntry mSlots[3] = {};
};

DEFINE_SCRIPT_CLASS(WrittenThing);

namespace
{
// The lines joined, each ended by "\r\n".
std::string lines(std::initializer_list<const char*> all)
{
   std::string text;
   for (const char* line : all)
      text += std::string(line) + "\r\n";
   return text;
}

class ScriptText : public ObjectTest
{
protected:
   // The object the script makes, written after the one named by selected
   // (when given) is marked selected.
   std::string written(const char* script, U32 flags = 0, const char* selected = nullptr)
   {
      // The script has to return the object it makes, because run hands back the result as text
      // and object looks it up by that text.
      SimObject* made = object(run(script).c_str());
      if (selected)
         object(selected)->setFlags(SimObject::Selected);
      // A script that made nothing gives a text no case expects, so the test fails with a readable
      // difference instead of using a null pointer.
      return made ? declarationText(made, 0, flags) : "(no object)";
   }
};
} // namespace

TEST_F(ScriptText, DeclarationsOfPlainObjects)
{
   // The case with UTF-8 bytes is an ordinary literal because \xC3 is not turned into a byte in a
   // raw string. A hex escape takes in every hex digit after it; here a t or a quote follows, so
   // \xA9 ends where it should.
   const struct
   {
      const char* what;
      const char* script;
      std::string text;
   } cases[] = {
      {"a named object, a quote in a field",
       R"(return new WrittenThing(Foo) { text = "a\"b"; };)",
       lines({"new WrittenThing(Foo) {", "   text = \"a\\\"b\";", "   canSaveDynamicFields = \"1\";", "};"})},
      {"an unnamed object; empty fields and the group are left out",
       R"($g = new SimGroup(); $o = new WrittenThing() { text = ""; }; $g.add($o); return $o;)",
       lines({"new WrittenThing() {", "   canSaveDynamicFields = \"1\";", "};"})},
      {"the elements of a field of several",
       R"(return new WrittenThing() { slots[0] = "element0"; slots[2] = "element2"; };)",
       lines({"new WrittenThing() {", "   slots[0] = \"element0\";", "   slots[2] = \"element2\";",
              "   canSaveDynamicFields = \"1\";", "};"})},
      {"escapes: backslash, tab, line feed, UTF-8 kept",
       "return new WrittenThing() { text = \"back\\\\slash\\ttab\\nline \xC3\xA9t\xC3\xA9\"; };",
       lines({"new WrittenThing() {", "   text = \"back\\\\slash\\ttab\\nline \xC3\xA9t\xC3\xA9\";",
              "   canSaveDynamicFields = \"1\";", "};"})},
      {"dynamic fields one level deeper, sorted without letter case",
       R"(return new ScriptObject() { beta = "2"; Alpha = "1"; gamma = "3"; empty = ""; };)",
       lines({"new ScriptObject() {", "   canSaveDynamicFields = \"1\";", "      Alpha = \"1\";", "      beta = \"2\";",
              "      gamma = \"3\";", "};"})},
      {"no dynamic fields when they may not be saved",
       R"(return new ScriptObject() { canSaveDynamicFields = "0"; kept = "no"; };)",
       lines({"new ScriptObject() {", "   canSaveDynamicFields = \"0\";", "};"})},
   };
   for (const auto& test : cases)
      EXPECT_EQ(test.text, written(test.script)) << test.what;
}

TEST_F(ScriptText, AFileNameInsideTheGameIsWrittenRelativeToIt)
{
   // The fixture's folder is put in front of the path, and the expected text shows it taken off
   // again: only art/tile.png remains.
   const std::string script = "return new WrittenThing() { path = \"" + mFolder.path() + "/art/tile.png\"; };";
   EXPECT_EQ(lines({"new WrittenThing() {", "   path = \"art/tile.png\";", "   canSaveDynamicFields = \"1\";", "};"}),
             written(script.c_str()));
}

TEST_F(ScriptText, ADynamicFieldNamedLikeAStaticFieldIsNotWritten)
{
   // Setting extra gives the object its table of dynamic fields, which the next line uses without
   // a null test.
   SimObject* thing = object(run(R"(return new WrittenThing() { extra = "x"; };)").c_str());
   // The value goes straight into the table because a script assignment to text would set the
   // static field instead. The writer then meets two fields called text: the static one is empty
   // and the dynamic one is held back, so neither shows.
   thing->dynamicFields()->assignValue(StringTable::intern("text", false), "hidden");
   EXPECT_EQ(lines({"new WrittenThing() {", "   canSaveDynamicFields = \"1\";", "      extra = \"x\";", "};"}),
             declarationText(thing));
}

TEST_F(ScriptText, SetsWriteTheirMembersOneLevelDeeper)
{
   // A set with members puts an empty line before them, an empty set does not. Of two sets listing
   // each other, B still gets its empty line for its member A, but A is already being written and
   // is not entered a second time.
   const struct
   {
      const char* what;
      const char* script;
      // A value of 1 asks for selected objects only.
      U32 flags;
      const char* selected;
      std::string text;
   } cases[] = {
      {"an empty set", "return new SimSet(Vacant);", 0, nullptr,
       lines({"new SimSet(Vacant) {", "   canSaveDynamicFields = \"1\";", "};"})},
      {"a group with a set inside",
       R"(return new SimGroup(Outer) { new SimSet(Inner) { new ScriptObject(Leaf); }; };)", 0, nullptr,
       lines({"new SimGroup(Outer) {", "   canSaveDynamicFields = \"1\";", "", "   new SimSet(Inner) {",
              "      canSaveDynamicFields = \"1\";", "", "      new ScriptObject(Leaf) {",
              "         canSaveDynamicFields = \"1\";", "      };", "   };", "};"})},
      {"selected only: an unselected group offers its members at its own level",
       R"(return new SimGroup(G) { new ScriptObject(Picked); new ScriptObject(Skipped); };)", 1, "Picked",
       lines({"new ScriptObject(Picked) {", "   canSaveDynamicFields = \"1\";", "};"})},
      {"a set that lists itself is not entered again",
       R"($s = new SimSet(Loop) { new ScriptObject(Member); }; $s.add($s); return $s;)", 0, nullptr,
       lines({"new SimSet(Loop) {", "   canSaveDynamicFields = \"1\";", "", "   new ScriptObject(Member) {",
              "      canSaveDynamicFields = \"1\";", "   };", "};"})},
      {"two sets that list each other",
       R"($a = new SimSet(A); $b = new SimSet(B); $a.add($b); $b.add($a); return $a;)", 0, nullptr,
       lines({"new SimSet(A) {", "   canSaveDynamicFields = \"1\";", "", "   new SimSet(B) {",
              "      canSaveDynamicFields = \"1\";", "", "   };", "};"})},
   };
   for (const auto& test : cases)
      EXPECT_EQ(test.text, written(test.script, test.flags, test.selected)) << test.what;
}

TEST_F(ScriptText, ComponentsWriteTheirChildrenAndBehaviorComponentsTheirBehaviors)
{
   // The note about behaviors is part of the text the writer puts out, and it stands before the
   // first child. Enabled is set with the word false and comes back as 0.
   EXPECT_EQ(lines({"new DynamicConsoleMethodComponent(Own) {", "   Enabled = \"1\";", "   canSaveDynamicFields = \"1\";",
                    "", "   // Note: This is a list of behaviors, not arbitrary SimObjects as in a SimGroup or SimSet.",
                    "   new DynamicConsoleMethodComponent(Kid) {", "      Enabled = \"0\";",
                    "      canSaveDynamicFields = \"1\";", "   };", "};"}),
             written(R"(return new DynamicConsoleMethodComponent(Own) {
                           new DynamicConsoleMethodComponent(Kid) { Enabled = false; }; };)"));

   run(R"(new BehaviorTemplate(Walk);
          Walk.addBehaviorField(speed, "", float, 10);
          Walk.addBehaviorField(label, "", string, "tag");
          Walk.addBehaviorField(path, "", string);)");
   // An instance with every field at its default is written as its template name alone, as
   // _behavior0 shows. Otherwise pairs of field name and value follow, parted by real tabs: speed
   // 2.5 instead of 10, label as 0 because it was emptied from tag, and path with its quote
   // escaped. The child NotWritten does not appear.
   EXPECT_EQ(lines({"new BehaviorComponent(Walker) {", "   Enabled = \"1\";", "   canSaveDynamicFields = \"1\";",
                    "   _behavior0 = \"Walk\";", "   _behavior1 = \"Walk\tspeed\t2.5\tlabel\t0\tpath\ta\\\"b\";",
                    "};"}),
             written(R"($c = new BehaviorComponent(Walker) { new DynamicConsoleMethodComponent(NotWritten); };
                        $c.addBehavior(Walk.createInstance());
                        $b = Walk.createInstance(); $b.speed = 2.5; $b.label = ""; $b.path = "a\"b";
                        $c.addBehavior($b);
                        return $c;)"));
}

TEST_F(ScriptText, LongNamesAndValuesAreWrittenWhole)
{
   // Long enough to show a name or value cut off by a buffer of fixed size, say 1024 bytes.
   const std::string name(2000, 'n');
   const std::string value(2000, 'v');
   SimObject* thing = object(run("return new ScriptObject(" + name + ") { text = \"" + value + "\"; };").c_str());
   EXPECT_EQ("new ScriptObject(" + name + ") {\r\n   canSaveDynamicFields = \"1\";\r\n      text = \"" + value +
                "\";\r\n};\r\n",
             declarationText(thing));
}
