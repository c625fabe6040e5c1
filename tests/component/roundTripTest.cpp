// The round trip: an object tree saved as script text, deleted, made again by
// running the text and saved once more gives the same file byte for byte,
// and the objects made again hold the same fields, members, children and
// behaviors in the same order.
#include "componentTestSupport.h"

#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Everything the writer is to keep of an object and what it holds.
std::string describe(SimObject* object, const std::string& indent = "")
{
   // An unnamed object gives empty parentheses; the null name is tested first because a
   // std::string cannot be built from a null pointer.
   std::string text = indent + object->getClassName() + "(" + (object->getName() ? object->getName() : "") + ")\n";
   for (const AbstractClassRep::FieldRecord& field : object->classRecord()->fields())
   {
      // The value-field test stands in the loop condition, so a record that holds no value runs
      // the loop zero times; a field with an elementCount of 3 gives lines [0], [1] and [2].
      for (S32 element = 0; field.isValueField() && element < field.elementCount; ++element)
      {
         const std::string index = std::to_string(element);
         const std::string value = object->lookupFieldValue(field.name, index.c_str());
         // The group is left out so that the text covers the object and what it holds, not where
         // it sits.
         if (field.name != StringTable::intern("parentGroup", false))
            text += indent + " " + field.name + "[" + index + "]=" + value + "\n";
      }
   }
   std::vector<std::string> dynamic;
   if (object->dynamicFields())
      for (DynamicFieldTable::Iterator it(*object->dynamicFields()); it.entry(); it.advance())
         dynamic.push_back(std::string(it.entry()->name) + "=" + it.entry()->text());
   // The dynamic fields are sorted so that the text does not depend on the order in which the
   // table gives them. The sort goes by bytes, so MiXed comes before blank, which does no harm as
   // both descriptions are sorted alike.
   std::sort(dynamic.begin(), dynamic.end());
   for (const std::string& field : dynamic)
      text += indent + " ~" + field + "\n";

   // Members are described in list order, two spaces deeper, so a changed order changes the text.
   // Nothing here remembers the sets already entered: a tree whose sets list each other would
   // recurse without end.
   if (SimSet* set = dynamic_cast<SimSet*>(object))
      for (U32 i = 0; i < set->count(); ++i)
         text += describe(set->at(i), indent + "  ");
   // Behavior components are tested first and end the chain, so child components of such an object
   // are not described; its script text leaves them out too.
   if (BehaviorComponent* behaviors = dynamic_cast<BehaviorComponent*>(object))
   {
      for (U32 i = 0; i < behaviors->getBehaviorCount(); ++i)
      {
         BehaviorInstance* instance = behaviors->getBehaviorByIndex(S32(i));
         BehaviorTemplate* behaviorTemplate = instance->getTemplate();
         text += indent + "  behavior " + instance->getTemplateName() + "\n";
         // The template says which fields to read and the instance gives the values, so fields
         // left at their defaults are compared as well as changed ones.
         for (U32 f = 0; f < behaviorTemplate->getBehaviorFieldCount(); ++f)
         {
            const StringEntry name = behaviorTemplate->getBehaviorField(f).name;
            text += indent + "   " + name + "=" + instance->lookupFieldValue(name, nullptr) + "\n";
         }
      }
   }
   else if (SimComponent* component = dynamic_cast<SimComponent*>(object))
      for (U32 i = 0; i < component->getComponentCount(); ++i)
         text += describe(component->getComponent(i), indent + "  ");
   return text;
}

class RoundTrip : public ObjectTest
{
};
} // namespace

// Two comparisons are needed. Equal files alone would not show a field that the writer drops,
// since it would be missing from both; the description taken before the save can show it.
TEST_F(RoundTrip, SavedTreesAreMadeAgainAsTheyWere)
{
   const struct
   {
      const char* what;
      // Makes the tree "Root".
      const char* make;
      // Deletes the tree and whatever of it the root does not own.
      const char* remove;
   } cases[] = {
      {"a script object with static, indexed and dynamic fields holding awkward texts",
       "new ScriptObject(Root) { class = \"RoundTripped\"; internalName = \"in\\\"side\";"
       " text = \"quote \\\" back \\\\ tab \\t line \\n bytes \xC3\xA9 \\x01 end\";"
       " list[0] = \"zero\"; list[1] = \"One\"; MiXed = \"Upper and lower\"; blank = \"\"; };",
       "Root.delete();"},
      {"a group holding a set and plain objects",
       "new SimGroup(Root) {"
       " new ScriptObject(First) { order = 1; };"
       " new SimSet(Listed) { new ScriptObject(InSet1) { v = \"a\"; }; new ScriptObject(InSet2); };"
       " new ScriptObject(Last) { order = 3; }; };",
       "InSet1.delete(); InSet2.delete(); Root.delete();"},
      {"a component tree with a disabled child",
       "new DynamicConsoleMethodComponent(Root) {"
       " new DynamicConsoleMethodComponent(Child1) { Enabled = false;"
       "  new DynamicConsoleMethodComponent(Grandchild) { note = \"deep\"; }; };"
       " new DynamicConsoleMethodComponent(Child2); };",
       "Root.delete();"},
      {"a behavior component with two behaviors, some fields changed",
       "new BehaviorTemplate(RoundWalk);"
       " RoundWalk.addBehaviorField(speed, \"\", float, 10);"
       " RoundWalk.addBehaviorField(label, \"\", string, \"Tag\");"
       " new BehaviorTemplate(RoundJump);"
       " RoundJump.addBehaviorField(height, \"\", float, 3);"
       " new BehaviorComponent(Root) { kept = \"yes\"; };"
       " Root.addBehavior(RoundJump.createInstance());"
       " $walk = RoundWalk.createInstance(); $walk.speed = 2.5; $walk.label = \"quoted \\\"Label\\\"\";"
       " Root.addBehavior($walk);",
       "Root.delete();"},
   };
   for (const auto& test : cases)
   {
      run(test.make);
      ASSERT_NE(nullptr, object("Root")) << test.what;
      const std::string before = describe(object("Root"));
      ASSERT_EQ("1", run("return Root.save(\"trees/root.cs\");")) << test.what;
      const std::string firstFile = readPerUser("trees/root.cs");

      run(test.remove);
      // Root must be gone here, or the later checks could pass on the old object instead of the
      // one made by the saved script.
      ASSERT_EQ(nullptr, object("Root")) << test.what;
      {
         OutputCapture quiet;
         EXPECT_EQ("1", run("return exec(\"trees/root.cs\");")) << test.what;
      }
      ASSERT_NE(nullptr, object("Root")) << test.what;
      EXPECT_EQ(before, describe(object("Root"))) << test.what;
      // From the second case on, root.cs and again.cs already hold the block of the case before;
      // the save replaces it, so the two files stay comparable.
      ASSERT_EQ("1", run("return Root.save(\"trees/again.cs\");")) << test.what;
      EXPECT_EQ(firstFile, readPerUser("trees/again.cs")) << test.what;
      run(test.remove);
   }
}
