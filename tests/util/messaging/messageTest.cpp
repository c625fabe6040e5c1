// Messages: the free ids of their range, their script type and their
// reference count.
#include "util/messaging/message.h"

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Runs each test inside a fresh simulation, so ids and registrations of one test never reach the
// next. Objects registered at chosen ids go into the root group; the tests then ask Message for
// free ids or drive its reference count by hand.
class Messages : public ::testing::Test
{
protected:
   void SetUp() override { Sim::startUp(); }
   void TearDown() override { Sim::closeDown(); }

   SimObject* registerAt(SimId id)
   {
      SimObject* object = new SimObject;
      EXPECT_TRUE(object->addToSimulationWithId(id));
      Sim::rootGroup()->addObject(object);
      return object;
   }
};
} // namespace

TEST_F(Messages, FindUnusedIdGivesTheLowestFreeIdOfTheRange)
{
   EXPECT_EQ(1027, Message::findUnusedId());
   registerAt(1027);
   SimObject* second = registerAt(1028);
   registerAt(1030);
   EXPECT_EQ(1029, Message::findUnusedId());
   second->deleteSelf();
   EXPECT_EQ(1028, Message::findUnusedId());

   // Fills the gaps at 1028 and 1029 first, then goes on from 1031. Each id has to be registered
   // before the next question, or the same id would come back and the loop would not end; a
   // negative answer ends it.
   for (S32 id = Message::findUnusedId(); id >= 0; id = Message::findUnusedId())
      registerAt(SimId(id));
   for (SimId id = 1027; id <= 1089; ++id)
      EXPECT_NE(nullptr, Sim::findObjectById(id)) << id;
   EXPECT_EQ(-1, Message::findUnusedId());
}

TEST_F(Messages, TheTypeIsTheScriptClassWhenThereIsOne)
{
   Message message;
   EXPECT_STREQ("Message", message.getType());
   message.setClassField("Hello");
   EXPECT_STREQ("Hello", message.getType());
}

TEST_F(Messages, TheLastReferenceDeletesTheMessage)
{
   Message* registered = new Message;
   ASSERT_TRUE(registered->addToSimulation());
   // Becomes null when its object is deleted, so the test can see the deletion without touching
   // the freed message.
   SafeObjectPtr held(registered);
   registered->addReference();
   registered->addReference();
   registered->freeReference();
   EXPECT_EQ(1, registered->getReferenceCount());
   EXPECT_TRUE(registered->isRegistered());
   registered->freeReference();
   EXPECT_EQ(nullptr, held.get());

   // One never registered is simply destroyed.
   Message* loose = new Message;
   SafeObjectPtr looseHeld(loose);
   loose->addReference();
   loose->freeReference();
   EXPECT_EQ(nullptr, looseHeld.get());
}
