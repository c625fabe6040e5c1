// Registering declared objects when scripts delete them on the way: in their
// own "onAdd", or as they join their group, and a refused registration.
#include "simTestSupport.h"

#include "console/objects/simDatablock.h"
#include "console/objects/simObjectDeclarations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Counts destructor calls of both test classes below, which shows that a failed declaration
// destroys its object exactly once.
int gDestroyed = 0;

// Deletes itself in onAdd or in onEnterGroup, as a script callback would.
class Vanishing : public SimObject
{
public:
   enum When
   {
      Never,
      OnAdd,
      OnEnterGroup
   };

   explicit Vanishing(When when) : mWhen(when) {}
   ~Vanishing() override { ++gDestroyed; }

   bool onAdd() override
   {
      SimObject::onAdd();
      // Nothing of the object is touched after this call, since it may already be destroyed. The
      // result stays true, so registration cannot learn of the deletion from it.
      if (mWhen == OnAdd)
         deleteSelf();
      return true;
   }

   void onEnterGroup() override
   {
      if (mWhen == OnEnterGroup)
         deleteSelf();
   }

private:
   When mWhen;
};

// A datablock whose resources never load.
class RefusingDataBlock : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(RefusingDataBlock, SimDataBlock);

public:
   ~RefusingDataBlock() override { ++gDestroyed; }
   bool preload(bool, char* errorText) override
   {
      // The text goes into the caller's buffer and ends up at the end of the "preload failed"
      // message.
      std::strcpy(errorText, "no art");
      return false;
   }
};

// A class scripts can name that is no SimObject.
class DeclaredNonObject : public ConsoleObject
{
   DECLARE_SCRIPT_CLASS(DeclaredNonObject, ConsoleObject);
};

class SimDeclarations : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The counter is global, so objects destroyed by an earlier test would otherwise be
      // included.
      gDestroyed = 0;
   }
};
} // namespace

DEFINE_SCRIPT_CLASS_IN_GROUPS(RefusingDataBlock, 1, AbstractClassRep::DataBlockClass);
DEFINE_SCRIPT_CLASS(DeclaredNonObject);

TEST_F(SimDeclarations, AnObjectGoneOnTheWayFailsTheDeclarationQuietly)
{
   for (Vanishing::When when : {Vanishing::OnAdd, Vanishing::OnEnterGroup})
   {
      gDestroyed = 0;
      OutputCapture capture;
      // The id 0 is the only sign of failure: the script deleted the object itself, so no message
      // is printed.
      EXPECT_EQ(0U, Sim::addDeclaredObject(new Vanishing(when), true, 0, "test.cs (1)")) << when;
      EXPECT_EQ(1, gDestroyed) << when;
      EXPECT_EQ(std::vector<std::string>{}, capture.texts()) << when;
      // Both rounds expect the same count, so neither leaves its object behind in the root group.
      EXPECT_EQ(15U, Sim::rootGroup()->count()) << when;
   }
}

TEST_F(SimDeclarations, ARefusedRegistrationIsReportedAndTheObjectDestroyed)
{
   Vanishing* kept = new Vanishing(Vanishing::Never);
   EXPECT_NE(0U, Sim::addDeclaredObject(kept, true, 0, "test.cs (1)"));
   Vanishing* duplicate = new Vanishing(Vanishing::Never);
   // Taking the id of the registered object provokes the collision; the name is there to be seen
   // in the message.
   duplicate->setId(kept->getId());
   duplicate->assignName("Twin");
   OutputCapture capture;
   EXPECT_EQ(0U, Sim::addDeclaredObject(duplicate, true, 0, "test.cs (2)"));
   // Only the duplicate is gone; the object registered first still lives.
   EXPECT_EQ(1, gDestroyed);
   const std::string inUse = "SimObject::addToSimulation - id " + std::to_string(kept->getId()) + " is already in use.";
   // Registration reports the cause first, then the declaration adds its position. The class reads
   // SimObject because Vanishing declares no script class of its own.
   EXPECT_EQ((std::vector<std::string>{inUse, "test.cs (2): Register object failed for object Twin of class SimObject."}),
             capture.texts());
}

TEST_F(SimDeclarations, ObjectsThatCannotServeAreDroppedWithTheirMessages)
{
   OutputCapture capture;
   // Laid out as a declaration: the keyword, the class name and an empty object name.
   const char* nonObject[] = {"new", "DeclaredNonObject", ""};
   EXPECT_EQ(nullptr, Sim::createDeclaredObject(3, nonObject, nullptr, false, false, false, "test.cs (1)"));

   SimGroup* dataBlocks = Sim::dataBlockGroup();
   // Taken beforehand, so the check below does not depend on what the group already holds.
   const U32 before = dataBlocks->count();
   RefusingDataBlock* refusing = new RefusingDataBlock;
   refusing->assignName("Refuser");
   EXPECT_EQ(0U, Sim::addDeclaredObject(refusing, true, 0, "test.cs (2)"));
   EXPECT_EQ(1, gDestroyed);
   // A block dropped after a failed preload can no longer be found by its name, nor does it stay
   // in the datablock group.
   EXPECT_EQ(nullptr, Sim::lookupObject("Refuser"));
   EXPECT_EQ(before, dataBlocks->count());
   EXPECT_EQ((std::vector<std::string>{"test.cs (1): Unable to instantiate non-SimObject class DeclaredNonObject.",
                                       "test.cs (2): preload failed for Refuser: no art."}),
             capture.texts());
}
