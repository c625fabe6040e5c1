// Datablocks: their id range and its end, explicit and duplicate ids,
// modification numbers, and deleting them all.
#include "simTestSupport.h"

#include "console/objects/simDatablock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SimDatablocks : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The counters outlive a simulation; this starts them over.
      SimDataBlock::deleteAll();
   }

   // Registered through assignId, as a declaration does; null when refused.
   SimDataBlock* declare(SimId explicitId = 0)
   {
      SimDataBlock* block = new SimDataBlock;
      // An id of 0 stands for no explicit id and leaves the choice to assignId.
      block->setId(explicitId);
      // The id is settled before registration, and either step may refuse. The block is then
      // deleted here, so the caller gets null and has nothing to clean up.
      if (!block->assignId() || !block->addToSimulation())
      {
         delete block;
         return nullptr;
      }
      return block;
   }

   // Writes a static field through the regular assignment, which is what moves the modification
   // number; the value itself does not matter.
   void writeStaticField(SimDataBlock* block) { block->assignFieldValue(internalName, nullptr, "x"); }

   StringEntry internalName = StringTable::intern("internalName", false);
};
} // namespace

TEST_F(SimDatablocks, IdsComeFromTheirOwnRangeAndExplicitOnesInsideItAreKept)
{
   SimDataBlock* first = declare();
   SimDataBlock* kept = declare(700);
   // 5000 lies outside the range 3 to 1026, so it is replaced by the next free id. That is 4,
   // since keeping 700 did not move the counter on.
   SimDataBlock* replaced = declare(5000);
   ASSERT_TRUE(first && kept && replaced);
   EXPECT_EQ(3U, first->getId());
   EXPECT_EQ(700U, kept->getId());
   EXPECT_EQ(4U, replaced->getId());
   // The group lists its members in order of registration, not by id.
   EXPECT_EQ("3 700 4", memberIds(Sim::dataBlockGroup()));

   // An id in use is skipped.
   ASSERT_TRUE(declare(5));
   // The counter stands at 5, which the line above has just taken, so the next block gets 6.
   EXPECT_EQ(6U, declare()->getId());

   // Registered without assignId, a datablock still lands in its range.
   SimDataBlock* direct = new SimDataBlock;
   ASSERT_TRUE(direct->addToSimulation());
   EXPECT_EQ(7U, direct->getId());
   EXPECT_EQ(Sim::dataBlockGroup(), direct->getGroup());
}

TEST_F(SimDatablocks, ADuplicateExplicitIdIsRefused)
{
   ASSERT_TRUE(declare(10));
   OutputCapture capture;
   EXPECT_EQ(nullptr, declare(10));
   // The message comes from addToSimulation: assignId keeps a duplicate id, and the refusal
   // follows at registration.
   EXPECT_EQ(std::vector<std::string>{"SimObject::addToSimulation - id 10 is already in use."}, capture.texts());
   EXPECT_EQ(1U, Sim::dataBlockGroup()->count());
}

TEST_F(SimDatablocks, TheRangeEndsAt1026)
{
   // Fills all 1024 ids. The assertions stop at the first mismatch, as the checks below need a
   // full range.
   for (SimId id = 3; id <= 1026; ++id)
   {
      SimDataBlock* block = declare();
      ASSERT_NE(nullptr, block);
      ASSERT_EQ(id, block->getId());
   }
   OutputCapture capture;
   SimDataBlock* refused = new SimDataBlock;
   EXPECT_FALSE(refused->assignId());
   // Registering a block without an id asks for one again, which fails the same way; hence the
   // error is expected twice.
   EXPECT_FALSE(refused->addToSimulation());
   // The block was never registered, so the test still owns it.
   delete refused;
   const std::string error = "SimDataBlock::assignId - no datablock id left (3-1026).";
   EXPECT_EQ((std::vector<std::string>{error, error}), capture.texts());
   EXPECT_EQ(1024U, Sim::dataBlockGroup()->count());
   EXPECT_EQ(nullptr, Sim::findObjectById(1027));
}

TEST_F(SimDatablocks, ModificationNumbersCountRegistrationsAndFieldWrites)
{
   const struct
   {
      int writesBefore;
      int writesAfter;
      U32 expected;
      // The number the next datablock registered then gets.
      U32 nextExpected;
   } cases[] = {
      {0, 0, 1, 2},
      {1, 0, 2, 3},
      {2, 0, 3, 4},
      {0, 1, 1, 3},
      {1, 2, 3, 5},
   };
   for (const auto& test : cases)
   {
      // Each case needs the counter back at its start, because the expected numbers are absolute.
      SimDataBlock::deleteAll();
      SimDataBlock* block = new SimDataBlock;
      for (int i = 0; i < test.writesBefore; ++i)
         writeStaticField(block);
      ASSERT_TRUE(block->assignId() && block->addToSimulation());
      for (int i = 0; i < test.writesAfter; ++i)
         writeStaticField(block);
      EXPECT_EQ(test.expected, block->getModificationNumber()) << test.writesBefore << " " << test.writesAfter;
      EXPECT_EQ(test.nextExpected, declare()->getModificationNumber())
         << test.writesBefore << " " << test.writesAfter;
   }
}

TEST_F(SimDatablocks, DeletingThemAllStartsBothCountersOver)
{
   // These pointers turn null when their object is destroyed, so they can be checked after the
   // deletion.
   SafeObjectPtr first = declare();
   SafeObjectPtr second = declare();
   // Two registrations and this write bring the counter to 3, so without a restart the next block
   // would get 4 and not 1.
   writeStaticField(static_cast<SimDataBlock*>(second.get()));
   SimDataBlock::deleteAll();
   EXPECT_EQ(nullptr, first.get());
   EXPECT_EQ(nullptr, second.get());
   EXPECT_EQ(0U, Sim::dataBlockGroup()->count());
   SimDataBlock* again = declare();
   EXPECT_EQ(3U, again->getId());
   EXPECT_EQ(1U, again->getModificationNumber());
}
