// The console reaching objects: method calls by name from native code, object
// paths in variable reads and method completion at the prompt.
#include "simTestSupport.h"

#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "console/namespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Calls script methods on simulation objects from native code and compares what the method and the
// component hook saw with what the test passed in. A method registered on SimObject appends its
// call vector to gMethodSeen, and the hook installed by ComponentOffers appends the offered name
// to gOffered. Both lists are globals because neither callback can carry test state, so a test
// that reads them constructs a ComponentOffers first, which empties them. The later tests read
// variables through dotted object paths, complete method names at the prompt and walk the class
// namespace for its group markers.
std::vector<std::string> gOffered;
std::vector<std::string> gMethodSeen;
SimObject* gThisDuringCall = nullptr;

// Records which calls are offered to an object's components.
class ComponentOffers
{
public:
   // The initializer saves the hook before the body replaces it. The destructor then restores that
   // one, even when a test has installed further hooks of its own in between.
   ComponentOffers() : mSaved(Con::hooks.offerToComponents)
   {
      // The name handed along is the method's entry in the string table.
      Con::hooks.offerToComponents = [](SimObject*, StringEntry name, S32, const char** argv) {
         // Both sides are const char*, so this compares addresses: an equal spelling stored
         // elsewhere would fail.
         EXPECT_EQ(name, StringTable::find(argv[0], false));
         gOffered.push_back(argv[0]);
         // True says that a component took the call. The object's own method still runs
         // afterwards, as long as the object is alive.
         return true;
      };
      gOffered.clear();
      gMethodSeen.clear();
   }
   ~ComponentOffers() { Con::hooks.offerToComponents = mSaved; }
   // A copy would restore the saved hook a second time, possibly over one installed since.
   ComponentOffers(const ComponentOffers&) = delete;
   ComponentOffers& operator=(const ComponentOffers&) = delete;

private:
   bool (*mSaved)(SimObject*, StringEntry, S32, const char**);
};

Namespace* methodNamespace()
{
   return Namespace::find(StringTable::intern("SimObject"), nullptr);
}

class ConsoleExecute : public SimTest
{
protected:
   // The field name is interned first because assignFieldValue is given a string table entry, not
   // a bare literal.
   static void setField(SimObject* object, const char* field, const char* value)
   {
      object->assignFieldValue(StringTable::intern(field, false), nullptr, value);
   }
};
} // namespace

// The group test at the end expects this usage text on one of the group's two markers and exactly
// one method between them, so another method added here changes its count.
SCRIPT_CLASS_GROUP_BEGIN(SimObject, ExecuteTests, "Methods the console tests call.");

// Records what it sees, calls a second method on another object, and hands
// back its own id argument.
SCRIPT_METHOD(SimObject, testMethodRecord, const char*, 2, 0, "( ... )")
{
   gThisDuringCall = object;
   // The elements become std::string copies, because the id slot holds the object's id only while
   // the call lasts.
   gMethodSeen.insert(gMethodSeen.end(), args.callVector(), args.callVector() + args.callCount());
   // The nested call below passes nothing after its slot, so this test fails there and the nesting
   // stops after one level.
   if (std::string(args.text(0)) == "nest")
   {
      SimObject* other = Sim::lookupObject("other");
      const char* nested[] = {"testMethodRecord", "slot"};
      // The last argument keeps the call from being offered to components, which is why the caller
      // of a nested call finds a single entry in gOffered.
      Con::execute(other, 2, nested, true);
   }
   // Read only after the nested call, so the result also shows that the inner call left the outer
   // call's id slot alone.
   return args.callVector()[1];
}

SCRIPT_CLASS_GROUP_END(SimObject, ExecuteTests);

TEST_F(ConsoleExecute, MethodCallFillsTheIdSlotForTheCallOnly)
{
   ComponentOffers offers;
   SimObject* player = make<SimObject>("player");
   SimObject* other = make<SimObject>("other");
   const std::string playerId = std::to_string(player->getId());

   // Element 1 is the slot that receives the object's id; the method's own arguments start at
   // element 2. "callerSlot" is a marker that shows whether the caller's value was put back.
   const char* argv[] = {"testMethodRecord", "callerSlot", "nest"};
   const std::string result = Con::execute(player, 3, argv);
   EXPECT_EQ(playerId, result);
   EXPECT_STREQ("callerSlot", argv[1]);
   // Three strings come from the outer call and two from the nested one, each with its own
   // object's id in second place.
   EXPECT_EQ((std::vector<std::string>{"testMethodRecord", playerId, "nest", "testMethodRecord",
                                       std::to_string(other->getId())}),
             gMethodSeen);
   EXPECT_EQ(std::vector<std::string>{"testMethodRecord"}, gOffered);
   // The nested call wrote this last, so it holds other and not player.
   EXPECT_EQ(other, gThisDuringCall);
   EXPECT_EQ(nullptr, gEvalState.mThisObject);
}

// A method name interned in any letter case is the table's one entry for it.
TEST_F(ConsoleExecute, AnInternedMethodNameCallsTheMethodWithoutALookUp)
{
   ComponentOffers offers;
   SimObject* player = make<SimObject>("player");
   // The table already holds the name as it was registered, so interning the capitals returns
   // "testMethodRecord", the spelling expected in both records below.
   const char* argv[] = {StringTable::intern("TESTMETHODRECORD"), "callerSlot", "plain"};
   EXPECT_EQ(std::to_string(player->getId()), std::string(Con::executeInterned(player, 3, argv)));
   EXPECT_STREQ("callerSlot", argv[1]);
   EXPECT_EQ((std::vector<std::string>{"testMethodRecord", std::to_string(player->getId()), "plain"}), gMethodSeen);
   EXPECT_EQ(std::vector<std::string>{"testMethodRecord"}, gOffered);
}

// Only a call some component took can have lost its object there: the
// object's own method runs unless an offer was taken and deleted it.
TEST_F(ConsoleExecute, AComponentThatDeletesTheObjectEndsTheCall)
{
   ComponentOffers offers;
   SimObject* player = make<SimObject>("player");
   const char* argv[] = {"testMethodRecord", "", "plain"};

   // A refused offer leaves the object's own method to run, here with three vector elements: the
   // name, the id and "plain".
   Con::hooks.offerToComponents = [](SimObject*, StringEntry, S32, const char**) { return false; };
   EXPECT_EQ(std::to_string(player->getId()), std::string(Con::execute(player, 3, argv)));
   EXPECT_EQ(3u, gMethodSeen.size());

   // Emptied so that the check after the deleting hook can tell that the method did not run again.
   gMethodSeen.clear();
   Con::hooks.offerToComponents = [](SimObject* object, StringEntry, S32, const char**) {
      object->deleteSelf();
      return true;
   };
   // The object is gone once the hook returns, so the call must end with an empty string and not
   // touch the object.
   EXPECT_STREQ("", Con::execute(player, 3, argv));
   EXPECT_TRUE(gMethodSeen.empty());
   EXPECT_EQ(nullptr, Sim::lookupObject("player"));
}

// An object whose components are offered every method first.
class RoutedObject : public SimObject
{
public:
   bool findMethodRoute(StringEntry, S32& route) override
   {
      route = -2;
      return true;
   }
};

// A method offered to components first, whose components run script deep
// enough to move the value stacks (each call holds sixteen values while it
// calls the next), and then run by the caller's loop: the call and the
// expression it stands in go on from where the stacks are now.
TEST_F(ConsoleExecute, AMethodWhoseComponentsMovedTheValueStacksRunsOnTheMovedStacks)
{
   ComponentOffers offers;
   make<RoutedObject>("router");
   // deepSum(n) adds 2n + 1 for each step, which makes n * n + 2n: 811800 for 900 and 8 for 2. The
   // zeros leave the sum alone and only raise the number of values held. callRouter(8) is then
   // 0.25 + (1.5 + 16 + 8) * 2 = 51.25, and the 0.25 and 1.5 come out wrong if they are read from
   // the old stack.
   Con::evaluateText("function deepSum(%n)\n"
                     "{\n"
                     "   if (%n <= 0) return 0;\n"
                     "   return deepSum(%n - 1) + %n + %n + 1 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0;\n"
                     "}\n"
                     "function router::twice(%this, %n) { return %n * 2 + deepSum(2); }\n"
                     "function callRouter(%n) { return 0.25 + (1.5 + router.twice(%n)) * 2; }\n");
   Con::hooks.offerToComponents = [](SimObject*, StringEntry, S32, const char**) {
      EXPECT_STREQ("811800", Con::evaluateText("return deepSum(900);"));
      return true;
   };
   // The second round repeats the call after the first has already driven the stacks deep.
   for (int round = 0; round < 2; ++round)
      EXPECT_STREQ("51.25", Con::evaluateText("return callRouter(8);"));
}

// The caller's this-object comes back after a method call from native code,
// unless the method deleted it.
TEST_F(ConsoleExecute, TheCallersThisObjectComesBackUnlessTheCallDeletedIt)
{
   SimObject* outer = make<SimObject>("outerCaller");
   SimObject* inner = make<SimObject>("innerCallee");
   Con::evaluateText("function innerCallee::keepOuter(%this) {}\n"
                     "function innerCallee::dropOuter(%this) { outerCaller.delete(); }\n");
   // Set by hand to stand for a script method of outer that is calling into native code.
   gEvalState.mThisObject = outer;
   const char* keep[] = {"keepOuter", ""};
   Con::execute(inner, 2, keep);
   EXPECT_EQ(outer, gEvalState.mThisObject);

   const char* drop[] = {"dropOuter", ""};
   Con::execute(inner, 2, drop);
   EXPECT_EQ(nullptr, Sim::lookupObject("outerCaller"));
   // The saved pointer would dangle after the deletion, so null has to come back in its place.
   EXPECT_EQ(nullptr, gEvalState.mThisObject);
   // This state outlives the test, so it is cleared even when the expectation above has failed.
   gEvalState.mThisObject = nullptr;
}

TEST_F(ConsoleExecute, NeutralResultsWithoutArgumentsNamespaceOrMethod)
{
   ComponentOffers offers;
   // Given an id but never registered, so it has no namespace to find a method in.
   SimObject orphan;
   orphan.setId(1700);
   SimObject* player = make<SimObject>("player");
   OutputCapture capture;

   // With one element there is no slot for the id, so the call ends before any component is
   // offered it.
   const char* one[] = {"testMethodRecord"};
   EXPECT_STREQ("", Con::execute(player, 1, one));
   EXPECT_TRUE(gOffered.empty());

   const char* argv[] = {"testMethodRecord", ""};
   EXPECT_STREQ("", Con::execute(&orphan, 2, argv, true));
   EXPECT_EQ(std::vector<std::string>{"Con::execute - 1700 has no namespace: testMethodRecord"}, capture.texts());
   EXPECT_EQ(ConsoleLogWarning, capture.lines()[0].level);

   capture.clear();
   // An unknown method yields an empty string without a warning, unlike a missing namespace.
   const char* unknown[] = {"noSuchMethodAnywhere", ""};
   EXPECT_STREQ("", Con::execute(player, 2, unknown, true));
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_TRUE(gMethodSeen.empty());
}

TEST_F(ConsoleExecute, CallScriptMethodBuildsTheVectorForTheCall)
{
   ComponentOffers offers;
   SimObject* player = make<SimObject>("player");
   const std::string playerId = std::to_string(player->getId());
   // The count covers the name and the arguments but not the id slot: 3 passed here become a
   // vector of four.
   EXPECT_EQ(playerId, Con::callScriptMethod(player, 3, "testMethodRecord", "a", "b"));
   EXPECT_EQ((std::vector<std::string>{"testMethodRecord", playerId, "a", "b"}), gMethodSeen);
   EXPECT_STREQ("player", Con::callScriptMethod(player, 1, "getName"));
   EXPECT_STREQ("0", Con::callScriptMethod(Sim::guiGroup(), 1, "getCount"));
}

TEST_F(ConsoleExecute, TheCallMethodForwardsToAnotherMethod)
{
   SimObject* object = make<SimObject>();
   const char* call[] = {"call", "", "getId"};
   EXPECT_EQ(std::to_string(object->getId()), Con::execute(object, 3, call));
   // The class name is matched without regard to letter case.
   const char* callWithArgument[] = {"call", "", "isMemberOfClass", "simobject"};
   EXPECT_STREQ("1", Con::execute(object, 4, callWithArgument));
}

TEST_F(ConsoleExecute, ReadVariableFollowsObjectPaths)
{
   SimObject* player = make<SimObject>("player");
   SimObject* other = make<SimObject>("other");
   setField(player, "health", "75");
   setField(player, "target", "other");
   setField(other, "name", "Bob");
   // Kept in a named string because the table below stores only a pointer into it.
   const std::string byId = std::to_string(other->getId()) + ".name";
   struct Case
   {
      const char* path;
      const char* expected;
   };
   // Each part before the last must name an object. "player.target.name" reads "other" from target
   // and goes on there, while "player.health.name" stops because no object is called 75.
   const Case cases[] = {
      {"player.health", "75"},
      {"player.target.name", "Bob"},
      {byId.c_str(), "Bob"},
      {"noSuchObject.x", ""},
      {"player.missing", ""},
      {"player.missing.name", ""},
      {"player.health.name", ""},
      {"player.canSaveDynamicFields", "1"},
   };
   for (const Case& c : cases)
      EXPECT_STREQ(c.expected, Con::readVariable(c.path)) << c.path;
}

TEST_F(ConsoleExecute, CompletionOfObjectMethods)
{
   make<SimObject>("myObj");
   char input[64] = "myObj.testMethodR";
   // 17 is the length of the typed text, with the cursor at its end; the result is the new cursor
   // position, 6 characters for "myObj." and 16 for the method name.
   const S32 cursor = Con::completeText(input, 17, sizeof(input), true);
   EXPECT_STREQ("myObj.testMethodRecord", input);
   EXPECT_EQ(22, cursor);

   char group[64] = "GuiGroup.listOb";
   Con::completeText(group, S32(std::strlen(group)), sizeof(group), true);
   EXPECT_STREQ("GuiGroup.listObjects", group);

   char unknown[64] = "nobody.test";
   EXPECT_EQ(11, Con::completeText(unknown, 11, sizeof(unknown), true));
   EXPECT_STREQ("nobody.test", unknown);

   // Asked directly, the object gets just the method part and returns the full method name without
   // an object prefix.
   EXPECT_STREQ("isMemberOfClass", Sim::guiGroup()->tabComplete("isMemberOf", 10, true));
   SimObject unregistered;
   EXPECT_EQ(nullptr, unregistered.tabComplete("get", 3, true));
}

TEST(ConsoleExecuteGroups, ClassGroupsBracketTheirMethodsInTheClassNamespace)
{
   std::vector<std::string> names;
   const NamespaceEntry* closing = nullptr;
   // Skips entries up to the first marker, then collects names until the second one, so the list
   // should read marker, method, marker.
   for (NamespaceEntry* entry = methodNamespace()->ownEntries(); entry; entry = entry->mNext)
   {
      const std::string entryName = entry->mName;
      if (names.empty() && entryName.rfind("ExecuteTests_", 0) != 0)
         continue;
      names.push_back(entryName);
      // The first marker has just been added itself, so only a later one may close the group.
      if (names.size() > 1 && entryName.rfind("ExecuteTests_", 0) == 0)
      {
         closing = entry;
         break;
      }
   }
   // Fatal on failure, because names[1] is read next.
   ASSERT_EQ(3u, names.size());
   EXPECT_EQ("testMethodRecord", names[1]);
   ASSERT_TRUE(closing);
   // The marker met last in the list is the one that carries the text given to the group's BEGIN
   // macro.
   EXPECT_STREQ("Methods the console tests call.", closing->mUsage);
   EXPECT_EQ(nullptr, Namespace::globalScope()->findEntry(StringTable::intern("testMethodRecord")));
}
