// Collision processing between scene objects: an object flagged for no
// collision response (as triggers will be) gets callbacks on both sides and
// no response; the tick's collision counters; and script callbacks that
// delete, clear, cast or add while a step's collisions are being processed.
#include "K2D/support/k2dSceneTest.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A scene object that takes part in collisions without any response, and
// counts the collision hooks it receives.
class NoResponseObject : public k2dSceneObject
{
public:
   NoResponseObject() { setNoCollisionResponse(true); }
   void onCollision(const k2dCollisionStatus& status) override
   {
      ++hooks;
      k2dSceneObject::onCollision(status);
   }
   int hooks = 0;
};

class CountingObject : public k2dSceneObject
{
public:
   void onCollision(const k2dCollisionStatus& status) override
   {
      ++hooks;
      k2dSceneObject::onCollision(status);
   }
   int hooks = 0;
};

class K2DCollision : public K2DSceneTest
{
protected:
   // Named before it is registered, so that its name's namespace is linked.
   template <class T>
   T* named(const char* name, const Point2F& position)
   {
      T* object = new T;
      object->assignName(name);
      EXPECT_TRUE(object->addToSimulation());
      object->setPosition(position);
      scene->addToScene(object, false);
      return object;
   }

   template <class T>
   T* mover(const char* name, const Point2F& position, const Point2F& velocity)
   {
      T* object = named<T>(name, position);
      object->setCollisionActive(true, false);
      object->setCollisionCallback(true);
      object->getPhysics().setLinearVelocity(velocity);
      return object;
   }

   template <class T>
   T* receiver(const char* name, const Point2F& position)
   {
      T* object = named<T>(name, position);
      object->setCollisionActive(false, true);
      object->setCollisionCallback(true);
      return object;
   }

   // Each named object's "onCollision" appends "self>other" to $K2DTest::calls
   // and then runs the body.
   void defineCallbacks(const char* body, std::initializer_list<const char*> names)
   {
      Con::writeVariable("$K2DTest::calls", "");
      for (const char* name : names)
      {
         const std::string script = std::string("function ") + name +
                                    "::onCollision(%this, %other) { $K2DTest::calls = trim($K2DTest::calls SPC "
                                    "%this.getName() @ \">\" @ %other.getName()); " +
                                    body + " }";
         Con::evaluateText(script.c_str());
      }
   }

   std::string calls() { return Con::readVariable("$K2DTest::calls"); }
};

TEST_F(K2DCollision, NoResponseDestinationGetsCallbacksButNoResponse)
{
   defineCallbacks("", {"NrMover", "NrTrigger"});
   auto* moving = mover<CountingObject>("NrMover", Point2F(0, 0), Point2F(100, 0));
   auto* trigger = receiver<NoResponseObject>("NrTrigger", Point2F(11, 0));

   scene->processTick();

   EXPECT_EQ("NrMover>NrTrigger NrTrigger>NrMover", calls());
   EXPECT_EQ(1, moving->hooks);
   EXPECT_EQ(1, trigger->hooks);
   // No response: the mover kept its velocity and the trigger did not move.
   EXPECT_FLOAT_EQ(100.0f, moving->getPhysics().getLinearVelocity().x);
   EXPECT_FLOAT_EQ(11.0f, trigger->getPhysics().getPosition().x);
   const k2dDebugStats& stats = scene->getPreviousDebugStats();
   // The trigger, and the scene's tile map at the origin, which receives
   // nothing.
   EXPECT_EQ(2u, stats.potentialCollisions);
   EXPECT_EQ(0u, stats.actualCollisions);
   EXPECT_GE(stats.contacts, 1u);
}

TEST_F(K2DCollision, NoResponseSenderGetsCallbacksAndMovesTheWholeStep)
{
   defineCallbacks("", {"NrSender", "NrTarget"});
   auto* sender = mover<NoResponseObject>("NrSender", Point2F(0, 0), Point2F(100, 0));
   auto* target = receiver<CountingObject>("NrTarget", Point2F(11, 0));

   scene->processTick();

   EXPECT_EQ("NrSender>NrTarget NrTarget>NrSender", calls());
   EXPECT_EQ(1, sender->hooks);
   EXPECT_EQ(1, target->hooks);
   EXPECT_NEAR(3.2f, sender->getPhysics().getPosition().x, 1e-4f);
   EXPECT_FLOAT_EQ(11.0f, target->getPhysics().getPosition().x);
   EXPECT_EQ(0u, scene->getPreviousDebugStats().actualCollisions);
}

TEST_F(K2DCollision, ResolvedCollisionFillsTheCounters)
{
   mover<k2dSceneObject>("CountMover", Point2F(0, 0), Point2F(100, 0));
   receiver<k2dSceneObject>("CountTarget", Point2F(11, 0));
   receiver<k2dSceneObject>("CountFar", Point2F(100, 0));

   scene->processTick();

   const k2dDebugStats& stats = scene->getPreviousDebugStats();
   EXPECT_EQ(1u, stats.actualCollisions);
   EXPECT_GE(stats.potentialCollisions, stats.actualCollisions);
   // Two boxes meeting face to face touch at two points.
   EXPECT_EQ(2u, stats.contacts);
   EXPECT_GT(stats.binCollisions, 0u);
}

// What an "onCollision" body does while the mover, without physics send,
// meets First (after 0.01 s) and then Second (after 0.02 s), with dual
// callbacks on; and the callbacks that still ran.
struct CallbackCase
{
   const char* name;
   const char* body;
   const char* expectedCalls;
   bool moverRemains;
};

class K2DCollisionCallbacks : public K2DCollision, public ::testing::WithParamInterface<CallbackCase>
{
};

TEST_P(K2DCollisionCallbacks, LaterRecordsSkipWhatHasGone)
{
   const CallbackCase& c = GetParam();
   defineCallbacks(c.body, {"K16Mover", "K16First", "K16Second"});
   Con::writeVariable("$K2DTest::added", "0");
   Con::writeVariable("$K2DTest::scene", scene->idText());
   auto* moving = mover<k2dSceneObject>("K16Mover", Point2F(0, 0), Point2F(100, 0));
   moving->setCollisionPhysics(false, true);
   receiver<k2dSceneObject>("K16Second", Point2F(12, 0))->setCollisionPhysics(true, false);
   receiver<k2dSceneObject>("K16First", Point2F(11, 0))->setCollisionPhysics(true, false);

   scene->processTick();
   EXPECT_EQ(c.expectedCalls, calls());
   EXPECT_EQ(c.moverRemains, Sim::lookupObject("K16Mover") != nullptr);
   // The next tick runs over whatever is left.
   scene->processTick();
}

const CallbackCase callbackCases[] = {
   {"nothing", "", "K16Mover>K16First K16First>K16Mover K16Mover>K16Second K16Second>K16Mover", true},
   {"deleteSource", "if (%this.getName() $= \"K16Mover\") %this.delete();", "K16Mover>K16First", false},
   {"deleteDestination", "if (%this.getName() $= \"K16Mover\") %other.delete();",
    "K16Mover>K16First K16Mover>K16Second", true},
   {"deleteBoth", "%other.delete(); %this.delete();", "K16Mover>K16First", false},
   {"deleteFromDestination", "if (%this.getName() $= \"K16First\") { %other.delete(); %this.delete(); }",
    "K16Mover>K16First K16First>K16Mover", false},
   {"castList", "K16Mover.castCollisionList(0.032);",
    "K16Mover>K16First K16First>K16Mover K16Mover>K16Second K16Second>K16Mover", true},
   // The cast finds more objects than the step's own list held.
   {"castLongerList",
    "if ($K2DTest::added < 1) { $K2DTest::added++; for (%i = 0; %i < 16; %i++) new k2dSceneObject() { "
    "scenegraph = $K2DTest::scene; Position = \"11 0\"; CollisionActiveReceive = true; }; "
    "K16Mover.castCollisionList(0.032); }",
    "K16Mover>K16First K16First>K16Mover K16Mover>K16Second K16Second>K16Mover", true},
   {"clearScene", "$K2DTest::scene.clearScene();", "K16Mover>K16First", false},
   {"addObjects",
    "if ($K2DTest::added < 20) { $K2DTest::added++; new k2dSceneObject() { scenegraph = $K2DTest::scene; "
    "Position = \"11 0\"; CollisionActiveReceive = true; CollisionActiveSend = true; "
    "LinearVelocity = \"-100 0\"; }; }",
    "K16Mover>K16First K16First>K16Mover K16Mover>K16Second K16Second>K16Mover", true},
};

INSTANTIATE_TEST_SUITE_P(Bodies, K2DCollisionCallbacks, ::testing::ValuesIn(callbackCases),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) { return info.param.name; });

TEST_F(K2DCollision, SenderDeletedByItsOwnCallbackStopsItsStep)
{
   defineCallbacks("%this.delete();", {"GoneMover"});
   mover<k2dSceneObject>("GoneMover", Point2F(0, 0), Point2F(100, 0));
   receiver<k2dSceneObject>("GoneTarget", Point2F(11, 0));
   scene->processTick();
   EXPECT_EQ("GoneMover>GoneTarget", calls());
   EXPECT_EQ(nullptr, Sim::lookupObject("GoneMover"));
   scene->processTick();
}
} // namespace
