// Collision processing between scene objects: an object flagged for no
// collision response (as triggers will be) gets callbacks on both sides and
// no response; the tick's collision counters; and script callbacks that
// delete, clear, cast or add while a step's collisions are being processed.
#include "K2D/support/k2dSceneTest.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Boxes stacked at one spot all overlap the mover alike. The step keeps the
// first of equal times and a cast the last: each test after the first
// that can't come earlier stops before its contact points, while the cast
// must finish every test to find the last of its equal times.
class K2DStackedCollision : public K2DCollision
{
protected:
   void SetUp() override
   {
      K2DCollision::SetUp();
      for (U32 i = 0; i < StackSize; ++i)
      {
         auto* object = join<k2dSceneObject>();
         object->setCollisionActive(true, true);
         object->updateSpatialConfig(true);
         stack.push_back(object);
      }
   }

   // The boxes of the stack among the mover's potential colliders, in the
   // order its tests take them.
   std::vector<k2dSceneObject*> candidates(k2dSceneObject* mover)
   {
      std::vector<k2dSceneObject*> found;
      RectF swept;
      scene->getContainer().findPotentialCollisions(
         mover, Tick, [](k2dSceneObject* object, void* data) {
            static_cast<std::vector<k2dSceneObject*>*>(data)->push_back(object);
         },
         &found, swept);
      found.erase(std::remove_if(found.begin(), found.end(),
                                 [this](k2dSceneObject* object) {
                                    return std::find(stack.begin(), stack.end(), object) == stack.end();
                                 }),
                  found.end());
      return found;
   }

   static constexpr U32 StackSize = 24;
   static constexpr F32 Tick = 0.032f;
   std::vector<k2dSceneObject*> stack;
};

TEST_F(K2DStackedCollision, AStepFinishesOnlyTheTestsThatCouldComeEarliest)
{
   k2dSceneObject* mover = stack.front();
   const std::vector<k2dSceneObject*> order = candidates(mover);
   ASSERT_EQ(StackSize - 1, order.size());

   k2dCollisionStatus cast;
   U64 before = k2dPhysics::getContactSearchCount();
   ASSERT_TRUE(mover->castCollision(Tick, cast));
   EXPECT_EQ(StackSize - 1, k2dPhysics::getContactSearchCount() - before);
   EXPECT_EQ(order.back(), cast.destinationObject);

   k2dCollisionStatus step;
   before = k2dPhysics::getContactSearchCount();
   ASSERT_TRUE(mover->checkCollisionSend(Tick, step));
   EXPECT_EQ(1u, k2dPhysics::getContactSearchCount() - before);
   EXPECT_EQ(order.front(), step.destinationObject);
   EXPECT_TRUE(step.overlapped);
}

// Deeper overlaps further down the list: each is earlier than every one
// before it, so every test runs to its end and the deepest is kept.
TEST_F(K2DStackedCollision, ADeeperOverlapFoundLaterIsStillKept)
{
   k2dSceneObject* mover = stack.front();
   std::vector<k2dSceneObject*> order = candidates(mover);
   ASSERT_EQ(StackSize - 1, order.size());
   for (U32 i = 0; i < order.size(); ++i)
   {
      order[i]->setPosition(Point2F(0.2f * F32(order.size() - i), 0.1f));
      order[i]->updateSpatialConfig(false);
   }
   ASSERT_EQ(order, candidates(mover));

   k2dCollisionStatus step;
   const U64 before = k2dPhysics::getContactSearchCount();
   ASSERT_TRUE(mover->checkCollisionSend(Tick, step));
   EXPECT_EQ(order.size(), k2dPhysics::getContactSearchCount() - before);
   EXPECT_EQ(order.back(), step.destinationObject);
}
} // namespace
