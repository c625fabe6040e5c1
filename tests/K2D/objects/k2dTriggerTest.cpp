// Triggers: the id set's layout (which is the callback order), the comparison
// of two ticks' sets into the entered, staying and left lists, and the
// "2DTR" block.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/objects/k2dTrigger.h"
#include "K2D/objects/k2dTriggerIdSet.h"
#include "K2D/support/k2dSceneTest.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Gathers the ids in the order forEach visits them, so comparing the result with a list checks the
// order as well as the contents.
std::vector<SimId> walk(const k2dTriggerIdSet& set)
{
   std::vector<SimId> ids;
   set.forEach([&](SimId id) { ids.push_back(id); });
   return ids;
}

// Inserts in the order given and passes repeats through, because a chain's order depends on which
// id came first and the cases also test inserting an id twice.
k2dTriggerIdSet setOf(const std::vector<SimId>& ids)
{
   k2dTriggerIdSet set;
   for (SimId id : ids)
      set.insert(id);
   return set;
}
} // namespace

TEST(K2DTriggerIdSet, WalksBucketsInOrderAndEachChainNewestFirst)
{
   struct Case
   {
      std::vector<SimId> inserted;
      std::vector<SimId> walked;
      U32 buckets;
   };
   // An id's bucket is its remainder by the bucket count. 1, 54 and 107 all leave 1 by 53, so they
   // share a chain and come out newest first. In the next case 1 sits in bucket 1, 55 and 2 in
   // bucket 2, and 60 in bucket 7. 0xFFFFFFFF leaves 41 as an unsigned number, so it comes after
   // 3.
   const Case cases[] = {
      {{}, {}, 0},
      {{1, 54, 107}, {107, 54, 1}, 53},
      {{60, 2, 55, 1}, {1, 55, 2, 60}, 53},
      // A present id keeps its first entry and place.
      {{5, 58, 5, 58}, {58, 5}, 53},
      {{0xFFFFFFFFu, 3}, {3, 0xFFFFFFFFu}, 53},
   };
   for (const Case& c : cases)
   {
      const k2dTriggerIdSet set = setOf(c.inserted);
      EXPECT_EQ(c.walked, walk(set));
      EXPECT_EQ(c.walked.size(), set.count());
      EXPECT_EQ(c.buckets, set.bucketCount());
      for (SimId id : c.inserted)
         EXPECT_TRUE(set.contains(id));
      // The first case asks this of a set with no buckets, where no remainder can be taken.
      EXPECT_FALSE(set.contains(1000));
   }
}

TEST(K2DTriggerIdSet, GrowsToTheNextTablePrimeWhenFullAndClearsToNoBuckets)
{
   k2dTriggerIdSet set;
   for (SimId id = 1; id <= 53; ++id)
      set.insert(id);
   EXPECT_EQ(53u, set.bucketCount());
   // 53 % 53 shares bucket 0 with nothing else, so the walk starts there.
   EXPECT_EQ(53u, walk(set).front());
   // The 54th insertion finds the table full: 97 buckets, where 98 shares
   // bucket 1 with 1 and goes to its head.
   set.insert(98);
   EXPECT_EQ(97u, set.bucketCount());
   // With 97 buckets the id 53 moves from bucket 0 to bucket 53, so the walk now begins at bucket
   // 1 with 98, then 1, and goes on in rising order.
   std::vector<SimId> expected = {98};
   for (SimId id = 1; id <= 53; ++id)
      expected.push_back(id);
   EXPECT_EQ(expected, walk(set));
   // Re-inserting a present id at a full table still keeps one entry each.
   set.insert(98);
   EXPECT_EQ(54u, set.count());

   set.clear();
   EXPECT_EQ(0u, set.bucketCount());
   EXPECT_TRUE(set.empty());
   EXPECT_FALSE(set.contains(98));
   // Clearing gave up the table, so this insertion has to set one up again.
   set.insert(7);
   EXPECT_EQ(std::vector<SimId>{7}, walk(set));
}

class K2DTrigger : public K2DSceneTest
{
};

TEST_F(K2DTrigger, ComparesTwoTicksIntoEnteredStayingAndLeftLists)
{
   struct Case
   {
      std::vector<SimId> previous;
      std::vector<SimId> current;
      bool enter, stay, leave;
      std::vector<SimId> entered, staying, left;
   };
   // The lists follow bucket order too: 60 and 7 both leave 7 by 53, so that chain reads 7, 60,
   // while 54 and 1 share bucket 1 and read 54, 1.
   const Case cases[] = {
      {{}, {5, 6}, true, false, true, {5, 6}, {}, {}},
      {{5, 6}, {6, 7}, true, true, true, {7}, {6}, {5}},
      {{5, 6}, {6, 7}, true, false, true, {7}, {}, {5}},
      {{5, 6}, {6, 7}, false, true, false, {}, {6}, {}},
      // Nothing inside now: everything before has left.
      {{5, 6}, {}, true, true, true, {}, {}, {5, 6}},
      {{5, 6}, {}, true, true, false, {}, {}, {}},
      // Cur's walk order for entered, prev's for staying and left.
      {{60, 7}, {1, 54, 60, 7}, true, true, true, {54, 1}, {7, 60}, {}},
      {{1, 54, 60}, {2}, true, false, true, {2}, {}, {54, 1, 60}},
      {{5}, {5}, false, false, false, {}, {}, {}},
   };
   for (const Case& c : cases)
   {
      // A fresh trigger for each case keeps sets and flags from carrying over. The first tick runs
      // under the flags a new trigger starts with, some of which are on, so the previous set is
      // filled whatever flags the case sets before the second tick.
      k2dTrigger* trigger = join<k2dTrigger>();
      trigger->resetForTick();
      for (SimId id : c.previous)
         trigger->noteObject(id);
      trigger->checkCollisions();
      trigger->setEnterCallback(c.enter);
      trigger->setStayCallback(c.stay);
      trigger->setLeaveCallback(c.leave);
      trigger->resetForTick();
      for (SimId id : c.current)
         trigger->noteObject(id);
      trigger->checkCollisions();
      EXPECT_EQ(c.entered, trigger->enteredList());
      EXPECT_EQ(c.staying, trigger->stayingList());
      EXPECT_EQ(c.left, trigger->leftList());
      // This tick's set is the previous one of the next.
      EXPECT_EQ(c.enter || c.stay || c.leave ? c.current.size() : 0u, trigger->previousSet().count());
      trigger->deleteSelf();
   }
}

TEST_F(K2DTrigger, KeepsNothingWhileEveryFlagIsOff)
{
   // Stay is off on a new trigger, so turning off the other two leaves no flag on.
   k2dTrigger* trigger = join<k2dTrigger>();
   trigger->setEnterCallback(false);
   trigger->setLeaveCallback(false);
   trigger->resetForTick();
   trigger->noteObject(9);
   trigger->checkCollisions();
   EXPECT_TRUE(trigger->previousSet().empty());
   EXPECT_TRUE(trigger->currentSet().empty());
   // The object was noted in the tick before as well, but nothing was kept then, so it counts as
   // entered now.
   trigger->setEnterCallback(true);
   trigger->resetForTick();
   trigger->noteObject(9);
   trigger->checkCollisions();
   EXPECT_EQ(std::vector<SimId>{9}, trigger->enteredList());
}

namespace
{
std::vector<U8> savedTrigger(k2dTrigger& trigger, U32 pass)
{
   // The buffer is larger than a trigger needs and is cut to what was written. A pass already
   // written gives an empty result, although saveStream still returns true.
   std::vector<U8> bytes(4096, 0);
   MemStream stream(U32(bytes.size()), bytes.data());
   EXPECT_TRUE(trigger.saveStream(stream, pass, 1));
   bytes.resize(stream.tell());
   return bytes;
}

// The bytes come by value, so the stream reads this call's own copy and callers can load the same
// block again.
bool loadTrigger(k2dTrigger& trigger, k2dSceneGraph* scene, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return trigger.loadStream(stream, scene, k2dLoadedObjects(), 1);
}

// The object's other data comes before the trigger's block, so the block is found by its four
// characters, leaving out the literal's closing zero.
size_t tagAt(const std::vector<U8>& bytes)
{
   const char tag[] = "2DTR";
   auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
   EXPECT_NE(bytes.end(), at);
   return size_t(at - bytes.begin());
}
} // namespace

TEST_F(K2DTrigger, StreamsItsFlagsAsVersionThreeAndRefusesOtherVersionsAndShortBlocks)
{
   k2dTrigger* source = join<k2dTrigger>();
   source->setEnterCallback(false);
   source->setStayCallback(true);
   const std::vector<U8> bytes = savedTrigger(*source, 10);
   const size_t tag = tagAt(bytes);
   // Tag, version 3, then the three flags, and nothing after them.
   ASSERT_EQ(tag + 11, bytes.size());
   EXPECT_EQ(3, bytes[tag + 4]);
   // Enter was turned off, stay turned on and leave not touched, which gives 0, 1, 1.
   EXPECT_EQ((std::vector<U8>{0, 1, 1}), std::vector<U8>(bytes.begin() + tag + 8, bytes.end()));
   // Written once per pass.
   EXPECT_TRUE(savedTrigger(*source, 10).empty());

   k2dTrigger* loaded = join<k2dTrigger>();
   ASSERT_TRUE(loadTrigger(*loaded, scene, bytes));
   EXPECT_EQ(false, loaded->getEnterCallback());
   EXPECT_EQ(true, loaded->getStayCallback());
   EXPECT_EQ(true, loaded->getLeaveCallback());

   struct Refusal
   {
      U8 version;
      size_t length;
      const char* message;
   };
   // The last entry keeps version 3 but lacks the final byte, the leave flag, so it gets past the
   // version check and fails on its length.
   const Refusal refusals[] = {
      {2, bytes.size(), "k2dTrigger::loadStream() - Could not find handler for Version 2!"},
      {1, bytes.size(), "k2dTrigger::loadStream() - Could not find handler for Version 1!"},
      {3, bytes.size() - 1, "k2dTrigger::loadStream() - Invalid stream contents!"},
   };
   for (const Refusal& refusal : refusals)
   {
      k2dTrigger* target = join<k2dTrigger>();
      std::vector<U8> patched(bytes.begin(), bytes.begin() + std::ptrdiff_t(refusal.length));
      patched[tag + 4] = refusal.version;
      OutputCapture capture;
      EXPECT_FALSE(loadTrigger(*target, scene, patched));
      const std::vector<std::string> texts = capture.texts();
      EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), refusal.message)) << refusal.message;
      // Nothing of a refused block is applied.
      EXPECT_TRUE(target->getEnterCallback());
      // The block holds enter off and stay on, the reverse of a new trigger, so a flag applied
      // before the refusal would show here.
      EXPECT_FALSE(target->getStayCallback());
   }
}
