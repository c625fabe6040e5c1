// The console reaching real objects: object paths in variable reads, method
// completion at the prompt, and method calls by name from native code.
#include "simTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Checks the console against real simulation objects: variable reads through dotted paths,
// completion of method names, and method calls by name from native code. Named objects come from
// the fixture's make, get their fields through setField, and are then reached through Con either
// by name or by pointer. Two tests also use an object that was never registered, which has no
// methods to offer. Where a printed message, or its absence, belongs to the result, OutputCapture
// has to exist before the call.
class ObjectConsoleCalls : public SimTest
{
protected:
   static void setField(SimObject* object, const char* field, const char* value)
   {
      object->assignFieldValue(StringTable::intern(field, false), nullptr, value);
   }
};
} // namespace

TEST_F(ObjectConsoleCalls, ReadVariableFollowsObjectPaths)
{
   SimObject* player = make<SimObject>("player");
   setField(player, "health", "80");
   SimObject* a = make<SimObject>("a");
   SimObject* target = make<SimObject>("CallsPathTarget");
   // The field holds just the other object's name, so a.b.c takes two steps: b of a gives
   // CallsPathTarget, and c of the object with that name gives deep.
   setField(a, "b", "CallsPathTarget");
   setField(target, "c", "deep");
   setField(a, "broken", "noSuchObject");

   EXPECT_STREQ("80", Con::readVariable("player.health"));
   EXPECT_STREQ("deep", Con::readVariable("a.b.c"));
   // A path that breaks at an unknown object, at a field naming no object or at an unknown field
   // reads as an empty string.
   EXPECT_STREQ("", Con::readVariable("noSuchObject.x"));
   EXPECT_STREQ("", Con::readVariable("a.broken.c"));
   EXPECT_STREQ("", Con::readVariable("player.missing"));
   // Static fields are reached the same way.
   EXPECT_STREQ("1", Con::readVariable("player.canSaveDynamicFields"));
}

TEST_F(ObjectConsoleCalls, CompletionOffersTheObjectsMethods)
{
   char input[256];
   std::strcpy(input, "GuiGroup.listOb");
   // Completion writes into the buffer, so it needs room beyond the 15 characters typed; the
   // cursor returned is the new length, 20.
   const S32 cursor = Con::completeText(input, S32(std::strlen(input)), sizeof(input), true);
   EXPECT_STREQ("GuiGroup.listObjects", input);
   EXPECT_EQ(S32(std::strlen("GuiGroup.listObjects")), cursor);

   EXPECT_STREQ("isMemberOfClass", Sim::guiGroup()->tabComplete("isMemberOf", 10, true));
   SimObject unregistered;
   EXPECT_EQ(nullptr, unregistered.tabComplete("get", 3, true));
}

TEST_F(ObjectConsoleCalls, ExecuteRunsMethodsOnRealObjects)
{
   SimObject* object = make<SimObject>("CallsTarget");
   // Con::execute counts the empty second slot, so getName without arguments has a count of 2,
   // where callScriptMethod counts 1 for the same call.
   const char* getName[] = {"getName", ""};
   EXPECT_STREQ("CallsTarget", Con::execute(object, 2, getName));
   EXPECT_STREQ("CallsTarget", Con::callScriptMethod(object, 1, "getName"));
   EXPECT_STREQ("0", Con::callScriptMethod(Sim::guiGroup(), 1, "getCount"));

   const std::string id = std::to_string(object->getId());
   // The method call runs the method named in its first argument, which sits in the third slot,
   // and hands back that method's result.
   const char* call[] = {"call", "", "getId"};
   EXPECT_EQ(id, Con::execute(object, 3, call));
   const char* callWithArgument[] = {"call", "", "isMemberOfClass", "simobject"};
   EXPECT_STREQ("1", Con::execute(object, 4, callWithArgument));

   // An unknown method yields nothing and says nothing.
   OutputCapture capture;
   EXPECT_STREQ("", Con::callScriptMethod(object, 1, "noSuchMethod"));
   EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ObjectConsoleCalls, ExecuteOnAnUnregisteredObjectHasNoNamespace)
{
   SimObject unregistered;
   // Setting an id doesn't register the object; here it makes the number in the expected message
   // known.
   unregistered.setId(4321);
   OutputCapture capture;
   const char* argv[] = {"getName", ""};
   EXPECT_STREQ("", Con::execute(&unregistered, 2, argv));
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("Con::execute - 4321 has no namespace: getName", capture.lines()[0].text);
}
