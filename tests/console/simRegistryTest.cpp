// The object registry: start-up objects, ids and names, growing name tables,
// lookups by name, id and path, and the member listing.
#include "simTestSupport.h"

#include "console/objects/simTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Adds nothing to SimTest; it only gives these tests a suite name of their own.
class SimRegistryTest : public SimTest
{
};
} // namespace

TEST_F(SimRegistryTest, StartUpMakesTheRootGroupAndTheNamedSets)
{
   // The order matters: the index of a name gives both its place in the root group and its id.
   const char* names[] = {"ActiveActionMapSet", "GhostAlwaysSet", "LightSet",        "WayPointSet",
                          "fxReplicatorSet",    "fxFoliageSet",   "ActionMapGroup",  "ClientGroup",
                          "GuiGroup",           "GuiDataGroup",   "TCPGroup",        "ClientConnectionGroup",
                          "ChunkFileGroup",     "BehaviorSet",    "DataBlockGroup"};
   SimGroup* root = Sim::rootGroup();
   ASSERT_NE(nullptr, root);
   EXPECT_EQ(SimId(-1), root->getId());
   EXPECT_EQ(root, Sim::lookupObject("RootGroup"));
   ASSERT_EQ(countOf(names), root->count());
   for (U32 i = 0; i < countOf(names); ++i)
   {
      SimObject* named = Sim::lookupObject(names[i]);
      ASSERT_NE(nullptr, named) << names[i];
      // Ids run on from 1091 in creation order, so GuiGroup at index 8 has id 1099, which the path
      // lookup test relies on.
      EXPECT_EQ(1091 + i, named->getId()) << names[i];
      EXPECT_EQ(named, root->at(i));
      EXPECT_EQ(root, named->getGroup());
   }
   EXPECT_STREQ("SimGroup", Sim::dataBlockGroup()->getClassName());
   EXPECT_EQ(Sim::lookupObject("GuiGroup"), Sim::guiGroup());
   EXPECT_EQ(Sim::lookupObject("BehaviorSet"), Sim::behaviorSet());
   // The behavior set is a plain set and no group, so it lists objects without owning them.
   EXPECT_EQ(nullptr, dynamic_cast<SimGroup*>(Sim::behaviorSet()));
   // The 15 start-up objects take 1091 to 1105. The next id is 1106 only if no other object was
   // made since the start, so this must stay the first make in the test.
   EXPECT_EQ(1106U, make<SimObject>()->getId());
}

TEST_F(SimRegistryTest, ShutDownDeletesTheTreeAndClearsItsReferences)
{
   SimGroup* group = make<SimGroup>("RegistryDoomed");
   SimObject* leaf = make<SimObject>(nullptr, group);
   // The leaf is deleted by the shut-down and its raw pointer must not be used afterwards; the
   // watch turns null instead.
   SafeObjectPtr watch(leaf);
   Sim::closeDown();
   EXPECT_EQ(nullptr, watch.get());
   EXPECT_EQ(nullptr, Sim::rootGroup());
   EXPECT_EQ(nullptr, Sim::guiGroup());
   EXPECT_EQ(nullptr, Sim::lookupObject("RootGroup"));
   // A new start must not bring old names back. It also leaves the simulation running at the end
   // of the test, as it was at the beginning.
   Sim::startUp();
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryDoomed"));
}

TEST_F(SimRegistryTest, ShutDownDeletesObjectsRegisteredOutsideEveryGroup)
{
   // Registered alone, as a behavior instance no component took: after the
   // shut-down nothing could reach them, so they go with the tables.
   std::vector<SafeObjectPtr> watches;
   std::vector<std::string> removed;
   for (const char* name : {"LoneA", "LoneB"})
   {
      CallbackObject* lone = make<CallbackObject>(name, nullptr);
      // The callback runs before the object's own clean-up, while the name is still set. The name
      // is copied into a string because the object is gone when the list is compared.
      lone->onRemove = [&removed](SimObject* object) { removed.push_back(object->getName()); };
      watches.emplace_back(lone);
   }
   SimGroup* loneGroup = make<SimGroup>("LoneGroup", nullptr);
   // This member is reachable only through its group, which is itself in no group, so the
   // shut-down has to delete it as well.
   watches.emplace_back(make<SimObject>(nullptr, loneGroup));
   Sim::closeDown();
   for (const SafeObjectPtr& watch : watches)
      EXPECT_EQ(nullptr, watch.get());
   // The order in which lone objects are removed is left open, so the names are sorted before the
   // comparison.
   std::sort(removed.begin(), removed.end());
   EXPECT_EQ((std::vector<std::string>{"LoneA", "LoneB"}), removed);
   Sim::startUp();
}

TEST_F(SimRegistryTest, NameTablesGrowAndStillFindEveryName)
{
   // The table goes from 29 to 59 to 119 buckets, each step twice the old count plus one. It grows
   // when entries outnumber buckets: the 30th entry makes 59, the 60th makes 119.
   SimNameTable* names = Sim::objectNameTable();
   EXPECT_EQ(29U, names->bucketCount());
   std::vector<SimObject*> objects;
   const U32 bucketsAfter[] = {59, 119};
   for (U32 bucketCount : bucketsAfter)
   {
      // Start-up names already count as entries, so the number of objects made here is smaller
      // than the entry count. The loop therefore watches the table and not the number of objects.
      while (names->bucketCount() < bucketCount)
         objects.push_back(make<SimObject>(("RegistryName" + std::to_string(objects.size())).c_str()));
      EXPECT_EQ(bucketCount, names->bucketCount());
      EXPECT_EQ(bucketCount == 59 ? 30U : 60U, names->entryCount());
   }
   // Asking in capitals also checks that entries moved by a rebuild are still found without regard
   // to case.
   for (size_t i = 0; i < objects.size(); ++i)
      EXPECT_EQ(objects[i], Sim::lookupObject(("REGISTRYNAME" + std::to_string(i)).c_str()));
   EXPECT_EQ(Sim::guiGroup(), Sim::lookupObject("GuiGroup"));

   // A group's own table grows the same way.
   SimGroup* group = make<SimGroup>();
   // A group has no buckets until it gets a named member. The 30 members added below take it past
   // 29 buckets to 59; enough objects exist, since the second round above alone made 30.
   EXPECT_EQ(0U, group->memberNames().bucketCount());
   for (size_t i = 0; i < 30; ++i)
      group->addObject(objects[i]);
   EXPECT_EQ(59U, group->memberNames().bucketCount());
   for (size_t i = 0; i < 30; ++i)
      EXPECT_EQ(objects[i], group->findChildByPath(("RegistryName" + std::to_string(i)).c_str()));
}

TEST_F(SimRegistryTest, ASharedNameFindsTheObjectNamedLast)
{
   SimObject* first = make<SimObject>("RegistryTwin");
   SimObject* second = make<SimObject>("RegistryTwin");
   EXPECT_EQ(second, Sim::lookupObject("RegistryTwin"));
   // The order holds across a rebuild of the table.
   for (int i = 0; i < 40; ++i)
      make<SimObject>(("RegistryFiller" + std::to_string(i)).c_str());
   // The 16 start-up names, the two twins and the 40 fillers make 58 entries, so the table has
   // grown from 29 to 59 buckets since the first lookup.
   EXPECT_EQ(second, Sim::lookupObject("RegistryTwin"));
   second->deleteSelf();
   // The earlier object kept its entry while it was hidden, so it is found again once the later
   // one is gone.
   EXPECT_EQ(first, Sim::lookupObject("RegistryTwin"));
}

TEST_F(SimRegistryTest, NamesMatchIgnoringOnlyTheCaseOfAsciiLetters)
{
   struct Case
   {
      const char* first;
      const char* second;
      bool sameName;
   };
   // In the last three pairs the differing characters are 0x20 apart, just like 'A' and 'a'. A
   // comparison that ignored that bit for every byte would wrongly make them equal.
   const Case cases[] = {
      {"RegistryCaseFold", "REGISTRYCASEFOLD", true},             // all within the first 16 characters
      {"RegistryCaseFoldLong", "registrycasefoldLONG", true},     // the rest compared apart
      {"RegistrySixteenXa", "RegistrySixteenXb", false},          // differ only after 16 characters
      {"RegistryEightA", "RegistryEightAB", false},               // one a start of the other
      {"Registry@At", "Registry`At", false},                      // '@' and '`' are no pair of letters
      {"Registry[Br", "Registry{Br", false},                      // nor '[' and '{'
      {"Registry\xC1Hi", "Registry\xE1Hi", false},                // bytes past ASCII keep their case
   };
   for (const Case& c : cases)
   {
      SimObject* first = make<SimObject>(c.first);
      SimObject* second = make<SimObject>(c.second);
      // If both names count as one, the object named last hides the first; otherwise each name
      // finds its own object.
      EXPECT_EQ(c.sameName ? second : first, Sim::lookupObject(c.first)) << c.first;
      EXPECT_EQ(second, Sim::lookupObject(c.second)) << c.second;
      second->deleteSelf();
      EXPECT_EQ(first, Sim::lookupObject(c.first)) << c.first;
      // With only the first object left, the second spelling finds it if the names match and
      // nothing if they differ.
      EXPECT_EQ(c.sameName ? first : nullptr, Sim::lookupObject(c.second)) << c.second;
      first->deleteSelf();
      EXPECT_EQ(nullptr, Sim::lookupObject(c.first)) << c.first;
   }
}

TEST_F(SimRegistryTest, RemovingNamesInAnyOrderLeavesTheOthersFound)
{
   const U32 count = 3000;
   std::vector<SimObject*> objects;
   for (U32 i = 0; i < count; ++i)
      objects.push_back(make<SimObject>(("RegistryChurn" + std::to_string(i)).c_str()));
   // Every third, in an order unrelated to insertion.
   for (U32 step = 0; step < count; ++step)
   {
      // 1777 and 3000 share no factor, so i takes each value from 0 to 2999 exactly once, in the
      // order 0, 1777, 554, 2331 and so on. Of these, 0 and 2331 are divisible by 3 and their
      // objects are deleted.
      const U32 i = U32((U64(step) * 1777) % count);
      if (i % 3 == 0)
      {
         objects[i]->deleteSelf();
         // The null doubles as the expected result in the next loop, where a deleted name must
         // find nothing.
         objects[i] = nullptr;
      }
   }
   for (U32 i = 0; i < count; ++i)
      ASSERT_EQ(objects[i], Sim::lookupObject(("RegistryChurn" + std::to_string(i)).c_str())) << i;
   // The 1000 deleted names come back in small letters, among entries that stayed. The lookups
   // that follow use capitals, so neither spelling is matched letter for letter.
   for (U32 i = 0; i < count; i += 3)
      objects[i] = make<SimObject>(("registrychurn" + std::to_string(i)).c_str());
   for (U32 i = 0; i < count; ++i)
      ASSERT_EQ(objects[i], Sim::lookupObject(("REGISTRYCHURN" + std::to_string(i)).c_str())) << i;
   // One number past the last name: a search for a missing name must still come to an end after
   // all the removals and additions.
   EXPECT_EQ(nullptr, Sim::lookupObject(("RegistryChurn" + std::to_string(count)).c_str()));
}

TEST_F(SimRegistryTest, RenamingMovesTheObjectInBothTables)
{
   SimGroup* group = make<SimGroup>("RegistryOwner");
   SimObject* object = make<SimObject>("RegistryOld", group);
   // The name is held in the global table and in the owner's member table. Both must drop the old
   // one and take the new one, or the plain lookup and the path lookup would disagree.
   object->assignName("RegistryNew");
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryOld"));
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryOwner/RegistryOld"));
   EXPECT_EQ(object, Sim::lookupObject("RegistryNew"));
   EXPECT_EQ(object, Sim::lookupObject("RegistryOwner/RegistryNew"));
   // An empty name takes the object out of both tables, and getName then gives null and not an
   // empty string.
   object->assignName("");
   EXPECT_EQ(nullptr, object->getName());
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryNew"));
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryOwner/RegistryNew"));
}

TEST_F(SimRegistryTest, SetIdMovesAnObjectToItsNewBucket)
{
   SimObject* object = make<SimObject>();
   const SimId old = object->getId();
   const SimId moved = old + 4096;
   object->setId(moved);
   EXPECT_EQ(nullptr, Sim::findObjectById(old));
   EXPECT_EQ(object, Sim::findObjectById(moved));
   // Passing 0 gives up the current id. The test does not fix which id follows, only that the
   // object is found under the one it reports.
   object->setId(0);
   EXPECT_EQ(nullptr, Sim::findObjectById(moved));
   EXPECT_EQ(object, Sim::findObjectById(object->getId()));
}

// Scripts reach objects through ids they used a moment before: each use must
// find the object that holds the id now, or none.
TEST_F(SimRegistryTest, ScriptsFindWhicheverObjectHoldsAnIdNow)
{
   // Asks for the field "mark" twice through the id, once as a field and once by a method call,
   // and joins the answers with a slash. "first/first" means both ways reached the object; "/"
   // means both came back empty.
   const auto fieldOf = [](SimId id) {
      const std::string held = "$registryProbe = " + std::to_string(id) + "; return $registryProbe.";
      // Calls on a missing object warn; the answer is what counts here.
      OutputCapture capture;
      // The first answer is copied into a string before the second script runs, so that run cannot
      // change it.
      const std::string field = Con::evaluateText((held + "mark;").c_str());
      return field + "/" + Con::evaluateText((held + "getFieldValue(mark);").c_str());
   };
   const SimId id = 6000;
   SimObject* first = new SimObject;
   ASSERT_TRUE(first->addToSimulationWithId(id));
   first->assignFieldValue(StringTable::intern("mark", false), nullptr, "first");
   EXPECT_EQ("first/first", fieldOf(id));

   first->setId(id + 1);
   // The object still lives, but under 6001. Anything remembered for 6000 from the call before
   // must no longer lead to it.
   EXPECT_EQ("/", fieldOf(id));
   EXPECT_EQ("first/first", fieldOf(id + 1));

   SimObject* second = new SimObject;
   ASSERT_TRUE(second->addToSimulationWithId(id));
   second->assignFieldValue(StringTable::intern("mark", false), nullptr, "second");
   // The id has passed from one living object to another, so an answer of "first" here would be
   // out of date.
   EXPECT_EQ("second/second", fieldOf(id));

   first->deleteSelf();
   EXPECT_EQ("/", fieldOf(id + 1));
   second->deleteSelf();
   // A new object may take the freed memory; the id still finds nothing.
   SimObject* third = make<SimObject>();
   third->assignFieldValue(StringTable::intern("mark", false), nullptr, "third");
   EXPECT_EQ("/", fieldOf(id));

   // A restarted simulation starts from empty tables.
   const SimId thirdId = third->getId();
   EXPECT_EQ("third/third", fieldOf(thirdId));
   Sim::closeDown();
   Sim::startUp();
   SimObject* fourth = new SimObject;
   ASSERT_TRUE(fourth->addToSimulationWithId(thirdId));
   // The fourth object holds the id but has no mark, so both answers are empty. A result kept from
   // before the restart would read "third/third".
   EXPECT_EQ("/", fieldOf(thirdId));
   fourth->deleteSelf();
   EXPECT_EQ("/", fieldOf(thirdId));
}

TEST_F(SimRegistryTest, IdsInUseAreRefusedAndSkipped)
{
   SimObject* holder = make<SimObject>();
   OutputCapture capture;
   SimObject* duplicate = new SimObject;
   EXPECT_FALSE(duplicate->addToSimulationWithId(holder->getId()));
   EXPECT_FALSE(duplicate->isRegistered());
   EXPECT_EQ(holder, Sim::findObjectById(holder->getId()));
   // The refused object was never registered, so it is deleted directly and not through
   // deleteSelf.
   delete duplicate;

   SimObject* other = make<SimObject>();
   const SimId otherId = other->getId();
   // The id is taken, so the object keeps its old one and stays findable under it.
   other->setId(holder->getId());
   EXPECT_EQ(otherId, other->getId());
   EXPECT_EQ(other, Sim::findObjectById(otherId));
   // The whole output is compared, so each refusal must print exactly one line, in this order.
   const std::vector<std::string> expected = {
      "SimObject::addToSimulation - id " + std::to_string(holder->getId()) + " is already in use.",
      "SimObject::setId - id " + std::to_string(holder->getId()) + " is already in use."};
   EXPECT_EQ(expected, capture.texts());

   // The counter passes over ids that objects took for themselves.
   SimObject* ahead = new SimObject;
   EXPECT_TRUE(ahead->addToSimulationWithId(otherId + 1));
   // If other holds 1107, ahead has taken 1108 and the next automatic id is 1109.
   EXPECT_EQ(otherId + 2, make<SimObject>()->getId());
   ahead->deleteSelf();
}

TEST_F(SimRegistryTest, LookupFindsNamesIdsAndPaths)
{
   SimGroup* parent = make<SimGroup>("PG");
   SimObject* leaf = make<SimObject>("Leaf", parent);
   SimGroup* numbered = new SimGroup;
   ASSERT_TRUE(numbered->addToSimulationWithId(12));
   Sim::rootGroup()->addObject(numbered);
   SimObject* label = make<SimObject>("Label", numbered);
   SimSet* set = make<SimSet>("RegistrySet");
   // The set only lists the leaf, which PG owns, so the path "RegistrySet/Leaf" has to work by
   // membership and not by ownership.
   set->addObject(leaf);

   // A number is taken as an id, also as the first part of a path: "12/Label" starts at the group
   // with id 12. A leading slash changes nothing and names ignore case. "-1" finds nothing,
   // although the root group's id is SimId(-1).
   const struct
   {
      const char* text;
      SimObject* expected;
   } lookups[] = {
      {"", nullptr},
      {"0", nullptr},
      {"1099", Sim::guiGroup()},
      {"/GuiGroup", Sim::guiGroup()},
      {"PG/Leaf", leaf},
      {"pg/leaf", leaf},
      {"/PG/Leaf", leaf},
      {"12/Label", label},
      {"12", numbered},
      {"12/Nothing", nullptr},
      {"PG/Nothing", nullptr},
      {"RegistrySet/Leaf", leaf},
      {"99999", nullptr},
      {"-1", nullptr},
   };
   for (const auto& lookup : lookups)
      EXPECT_EQ(lookup.expected, Sim::lookupObject(lookup.text)) << lookup.text;
   EXPECT_EQ(nullptr, Sim::lookupObject(nullptr));

   // This text must not be interned anywhere else in the test program, or the check that lookups
   // leave the string table alone would fail.
   const char* neverSeen = "RegistryNeverInternedName7319";
   EXPECT_EQ(nullptr, Sim::lookupObject(neverSeen));
   EXPECT_EQ(nullptr, Sim::lookupObject("RegistryNeverInternedName7319/Leaf"));
   EXPECT_EQ(nullptr, StringTable::find(neverSeen, false));

   // Both pointers start without a value, so they may be read only after a call that returned
   // true.
   SimGroup* group;
   SimSet* asSet;
   EXPECT_TRUE(Sim::findGroupByName("PG", group));
   EXPECT_EQ(parent, group);
   EXPECT_FALSE(Sim::findGroupByName("RegistrySet", group));
   // A group also counts as a set, but a set does not count as a group.
   EXPECT_TRUE(Sim::findSetByName("PG", asSet));
   EXPECT_FALSE(Sim::findSetByName("Leaf", asSet));
}

TEST_F(SimRegistryTest, ListObjectsPrintsOneLinePerMember)
{
   SimGroup* group = make<SimGroup>();
   SimObject* named = make<SimObject>("RegistryListed", group);
   SimObject* unnamed = make<SimObject>(nullptr, group);
   SimSet* set = make<SimSet>(nullptr, group);
   OutputCapture capture;
   group->listObjects();
   // The quoted name appears only when there is one. A plain object's line ends in a space, and a
   // set shows "(g)" although it is no group.
   const std::vector<std::string> expected = {
      "   " + std::to_string(named->getId()) + ",\"RegistryListed\": SimObject ",
      "   " + std::to_string(unnamed->getId()) + ": SimObject ",
      "   " + std::to_string(set->getId()) + ": SimSet (g)",
   };
   EXPECT_EQ(expected, capture.texts());
}
