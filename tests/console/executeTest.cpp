// Calls on objects and object paths, through a small stand-in object model
// installed in the console's hooks.
#include "consoleTestSupport.h"

#include "console/consoleHooks.h"
#include "console/consoleInternal.h"
#include "console/namespace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
struct FakeObject
{
   U32 id;
   std::string name;
   Namespace* nameSpace;
   std::map<std::string, std::string> fields;
};

std::vector<FakeObject*> gObjects;
std::vector<std::string> gOffered;
std::vector<std::string> gMethodSeen;
SimObject* gThisDuringCall = nullptr;

SimObject* asSim(FakeObject* object) { return reinterpret_cast<SimObject*>(object); }
FakeObject* asFake(SimObject* object) { return reinterpret_cast<FakeObject*>(object); }

SimObject* lookupObject(const char* nameOrId)
{
   for (FakeObject* object : gObjects)
   {
      if (object->name == nameOrId || std::to_string(object->id) == nameOrId)
         return asSim(object);
   }
   return nullptr;
}

const char* fieldValue(SimObject* object, StringEntry field)
{
   auto found = asFake(object)->fields.find(field);
   return found == asFake(object)->fields.end() ? "" : found->second.c_str();
}

// Installs the stand-in object model for one test and removes it afterwards.
class ObjectModel
{
public:
   ObjectModel() : mSaved(Con::hooks)
   {
      Con::hooks.lookupObject = &lookupObject;
      Con::hooks.objectId = [](SimObject* object) { return asFake(object)->id; };
      Con::hooks.objectNamespace = [](SimObject* object) { return asFake(object)->nameSpace; };
      Con::hooks.fieldValue = &fieldValue;
      Con::hooks.offerToComponents = [](SimObject*, S32, const char** argv) { gOffered.push_back(argv[0]); };
      gOffered.clear();
      gMethodSeen.clear();
   }
   ~ObjectModel()
   {
      Con::hooks = mSaved;
      gObjects.clear();
   }
   ObjectModel(const ObjectModel&) = delete;
   ObjectModel& operator=(const ObjectModel&) = delete;

private:
   ConsoleHooks mSaved;
};

Namespace* methodNamespace()
{
   return Namespace::find(StringTable::intern("SimObject"), nullptr);
}
} // namespace

SCRIPT_CLASS_GROUP_BEGIN(SimObject, ExecuteTests, "Methods the console tests call.");

// Records what it sees, calls a second method on another object, and hands
// back its own id argument.
SCRIPT_METHOD(SimObject, testMethodRecord, const char*, 2, 0, "( ... )")
{
   gThisDuringCall = reinterpret_cast<SimObject*>(object);
   for (S32 i = 0; i < argc; ++i)
      gMethodSeen.push_back(argv[i]);
   if (argc > 2 && std::string(argv[2]) == "nest")
   {
      SimObject* other = lookupObject("other");
      const char* nested[] = {"testMethodRecord", "slot"};
      Con::execute(other, 2, nested, true);
   }
   return argv[1];
}

SCRIPT_CLASS_GROUP_END(SimObject, ExecuteTests);

TEST(ConsoleExecute, MethodCallFillsTheIdSlotForTheCallOnly)
{
   ObjectModel model;
   FakeObject player{1500, "player", methodNamespace(), {}};
   FakeObject other{1600, "other", methodNamespace(), {}};
   gObjects = {&player, &other};

   const char* argv[] = {"testMethodRecord", "callerSlot", "nest"};
   const std::string result = Con::execute(asSim(&player), 3, argv);
   EXPECT_EQ("1500", result);
   EXPECT_STREQ("callerSlot", argv[1]);
   EXPECT_EQ((std::vector<std::string>{"testMethodRecord", "1500", "nest", "testMethodRecord", "1600"}), gMethodSeen);
   EXPECT_EQ(std::vector<std::string>{"testMethodRecord"}, gOffered);
   EXPECT_EQ(asSim(&other), gThisDuringCall);
   EXPECT_EQ(nullptr, gEvalState.mThisObject);
}

TEST(ConsoleExecute, NeutralResultsWithoutArgumentsNamespaceOrMethod)
{
   ObjectModel model;
   FakeObject orphan{1700, "orphan", nullptr, {}};
   FakeObject player{1500, "player", methodNamespace(), {}};
   gObjects = {&orphan, &player};
   OutputCapture capture;

   const char* one[] = {"testMethodRecord"};
   EXPECT_STREQ("", Con::execute(asSim(&player), 1, one));
   EXPECT_TRUE(gOffered.empty());

   const char* argv[] = {"testMethodRecord", ""};
   EXPECT_STREQ("", Con::execute(asSim(&orphan), 2, argv, true));
   EXPECT_EQ(std::vector<std::string>{"Con::execute - 1700 has no namespace: testMethodRecord"}, capture.texts());
   EXPECT_EQ(ConsoleLogWarning, capture.lines()[0].level);

   capture.clear();
   const char* unknown[] = {"noSuchMethodAnywhere", ""};
   EXPECT_STREQ("", Con::execute(asSim(&player), 2, unknown, true));
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_TRUE(gMethodSeen.empty());
}

TEST(ConsoleExecute, CallScriptMethodBuildsTheVectorForTheCall)
{
   ObjectModel model;
   FakeObject player{1500, "player", methodNamespace(), {}};
   gObjects = {&player};
   EXPECT_STREQ("1500", Con::callScriptMethod(asSim(&player), 3, "testMethodRecord", "a", "b"));
   EXPECT_EQ((std::vector<std::string>{"testMethodRecord", "1500", "a", "b"}), gMethodSeen);
}

TEST(ConsoleExecute, ReadVariableFollowsObjectPaths)
{
   ObjectModel model;
   FakeObject player{1500, "player", methodNamespace(), {{"health", "75"}, {"target", "other"}}};
   FakeObject other{1600, "other", methodNamespace(), {{"name", "Bob"}}};
   gObjects = {&player, &other};
   struct Case
   {
      const char* path;
      const char* expected;
   };
   const Case cases[] = {
      {"player.health", "75"},        {"player.target.name", "Bob"}, {"1600.name", "Bob"},
      {"noSuchObject.x", ""},         {"player.missing", ""},        {"player.missing.name", ""},
      {"player.health.name", ""},
   };
   for (const Case& c : cases)
      EXPECT_STREQ(c.expected, Con::readVariable(c.path)) << c.path;
}

TEST(ConsoleExecute, CompletionOfObjectMethods)
{
   ObjectModel model;
   FakeObject player{1500, "myObj", methodNamespace(), {}};
   gObjects = {&player};
   char input[64] = "myObj.testMethodR";
   const S32 cursor = Con::completeText(input, 17, sizeof(input), true);
   EXPECT_STREQ("myObj.testMethodRecord", input);
   EXPECT_EQ(22, cursor);

   char unknown[64] = "nobody.test";
   EXPECT_EQ(11, Con::completeText(unknown, 11, sizeof(unknown), true));
   EXPECT_STREQ("nobody.test", unknown);
}

TEST(ConsoleExecute, ClassGroupsBracketTheirMethodsInTheClassNamespace)
{
   std::vector<std::string> names;
   const NamespaceEntry* closing = nullptr;
   for (NamespaceEntry* entry = methodNamespace()->ownEntries(); entry; entry = entry->mNext)
   {
      const std::string entryName = entry->mName;
      if (names.empty() && entryName.rfind("ExecuteTests_", 0) != 0)
         continue;
      names.push_back(entryName);
      if (names.size() > 1 && entryName.rfind("ExecuteTests_", 0) == 0)
      {
         closing = entry;
         break;
      }
   }
   ASSERT_EQ(3u, names.size());
   EXPECT_EQ("testMethodRecord", names[1]);
   ASSERT_TRUE(closing);
   EXPECT_STREQ("Methods the console tests call.", closing->mUsage);
   EXPECT_EQ(nullptr, Namespace::globalScope()->findEntry(StringTable::intern("testMethodRecord")));
}
