// The 2-D datablock base: validity, the datablock set, and fields that name a
// 2-D datablock.
#include "K2D/physics/k2dCollisionMaterialDatablock.h"
#include "console/consoleTypes.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <string>
#include <vector>

namespace
{
// A scripted object with a single field of the 2-D datablock pointer type, so text assigned to it
// by name goes through that type's own conversion and checks.
class K2DDatablockHolder : public SimObject
{
   DECLARE_SCRIPT_CLASS(K2DDatablockHolder, SimObject);

public:
   static void declareFields()
   {
      Parent::declareFields();
      registerField("material", Typek2dBaseDatablockPtr, fieldOffset(&K2DDatablockHolder::material));
   }

   k2dBaseDatablockPtr material;
};

class K2DDatablock : public SimTest
{
protected:
   void assign(const char* text) { holder->assignFieldValue(StringTable::intern("material"), nullptr, text); }
   std::string readBack() { return holder->lookupFieldValue(StringTable::intern("material"), nullptr); }

   void SetUp() override
   {
      SimTest::SetUp();
      holder = make<K2DDatablockHolder>("Holder");
   }

   K2DDatablockHolder* holder = nullptr;
};
} // namespace

DEFINE_SCRIPT_CLASS(K2DDatablockHolder);

TEST_F(K2DDatablock, APointerFieldNamesOnlyLiveTwoDimensionalDatablocks)
{
   k2dCollisionMaterialDatablock* rubber = make<k2dCollisionMaterialDatablock>("Rubber", nullptr);
   make<SimDataBlock>("Plain", nullptr);

   assign("Rubber");
   EXPECT_EQ(rubber, holder->material.get());
   // The field reads back as the datablock's id, although it was assigned by name.
   EXPECT_EQ(std::to_string(rubber->getId()), readBack());

   OutputCapture capture;
   // Empty text is a valid way to clear the pointer, so it leaves no message, unlike the wrong
   // class below.
   assign("");
   EXPECT_EQ(nullptr, holder->material.get());
   EXPECT_TRUE(capture.texts().empty());

   assign("Plain");
   EXPECT_EQ(nullptr, holder->material.get());
   EXPECT_EQ(std::vector<std::string>{"Object 'Plain' is not a member of the 'k2dBaseDatablock' data block class"},
             capture.texts());

   // The pointer has to hold something again, so that the refused two-value set below can be seen
   // to leave it alone. The message about Plain is dropped from the capture first.
   assign("Rubber");
   capture.clear();
   const char* two[] = {"Rubber", "Rubber"};
   Con::setTypedValue(Typek2dBaseDatablockPtr, &holder->material, 0, 2, two, nullptr, 0);
   EXPECT_EQ(std::vector<std::string>{"Cannot set multiple args to a single pointer."}, capture.texts());
   EXPECT_EQ(rubber, holder->material.get());

   // The holder isn't told of the deletion. Its pointer goes null by itself, and the field then
   // reads as empty text rather than a stale id.
   rubber->deleteSelf();
   EXPECT_EQ(nullptr, holder->material.get());
   EXPECT_EQ("", readBack());
}

TEST_F(K2DDatablock, TheTypeIsADatablockTypeOfPointerSize)
{
   ConsoleBaseType* type = ConsoleBaseType::typeById(Typek2dBaseDatablockPtr);
   ASSERT_NE(nullptr, type);
   EXPECT_STREQ("Typek2dBaseDatablockPtr", type->registeredName());
   EXPECT_STREQ("k2dBaseDatablock", type->getTypeName());
   EXPECT_TRUE(type->isDatablockType());
   EXPECT_EQ(sizeof(void*), type->elementSize());
}

TEST_F(K2DDatablock, ValidWhileRegisteredAndInTheSetMeanwhile)
{
   SimSet& set = k2dBaseDatablock::datablockSet();
   EXPECT_FALSE(set.isRegistered());
   k2dCollisionMaterialDatablock* first = make<k2dCollisionMaterialDatablock>("First", nullptr);
   k2dCollisionMaterialDatablock* second = make<k2dCollisionMaterialDatablock>("Second", nullptr);
   EXPECT_TRUE(k2dIsDatablockValid(first));
   EXPECT_FALSE(k2dIsDatablockValid(nullptr));
   EXPECT_TRUE(set.isRegistered());
   EXPECT_EQ(2u, set.count());
   const SimId firstId = set.getId();

   // Removal only unregisters the datablock, so the object can still be asked about its validity
   // and must be deleted by hand below. The second datablock keeps the set registered until it
   // goes too.
   first->removeFromSimulation();
   EXPECT_FALSE(k2dIsDatablockValid(first));
   EXPECT_TRUE(set.isRegistered());
   delete first;
   second->deleteSelf();
   EXPECT_FALSE(set.isRegistered());

   make<k2dCollisionMaterialDatablock>("Third", nullptr);
   EXPECT_TRUE(set.isRegistered());
   // The set was unregistered with its last member, and the next datablock registers it again
   // under a new id, so an id kept from before no longer finds it.
   EXPECT_NE(firstId, set.getId());
   EXPECT_EQ(1u, set.count());
}
