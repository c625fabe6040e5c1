// The scene's tick under deletion and addition from inside its passes: each
// pass walks the ring as it stood when the pass began, skips objects that
// left, visits every remaining object once and leaves newcomers to the next
// tick; the delete queue survives callbacks that delete its other objects;
// and objects are drawn between their last two ticks.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
enum Pass
{
   PreIntegrate,
   Integrate,
   PostIntegrate,
   PassCount
};

// Counts the tick passes it takes (elapsed above 0) and runs a hook in one.
class PassCountingObject : public k2dSceneObject
{
public:
   void preIntegrate(F32 sceneTime, F32 elapsed) override
   {
      k2dSceneObject::preIntegrate(sceneTime, elapsed);
      visit(PreIntegrate, elapsed);
   }
   void integrateObject(F32 sceneTime, F32 elapsed) override
   {
      k2dSceneObject::integrateObject(sceneTime, elapsed);
      visit(Integrate, elapsed);
   }
   void postIntegrate(F32 sceneTime, F32 elapsed) override
   {
      k2dSceneObject::postIntegrate(sceneTime, elapsed);
      visit(PostIntegrate, elapsed);
   }

   int visits[PassCount] = {0, 0, 0};
   Pass hookPass = PassCount;
   std::function<void(PassCountingObject*)> hook;

private:
   void visit(Pass pass, F32 elapsed)
   {
      if (elapsed <= 0)
         return;
      ++visits[pass];
      if (pass == hookPass && hook)
      {
         auto run = std::move(hook);
         run(this);
      }
   }
};

class K2DSceneTick : public SimTest
{
public:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulationWithName("TickTestScene"));
   }
   void TearDown() override
   {
      if (Sim::findObjectById(sceneId()))
         scene->deleteSelf();
      SimTest::TearDown();
   }
   SimId sceneId() const { return scene->getId(); }

   PassCountingObject* addObject()
   {
      auto* object = new PassCountingObject;
      EXPECT_TRUE(object->addToSimulation());
      scene->addToScene(object, true);
      ids.push_back(object->getId());
      return object;
   }
   PassCountingObject* find(SimId id) { return dynamic_cast<PassCountingObject*>(Sim::findObjectById(id)); }
   // The scene's objects besides its tile map, which the scene makes for
   // itself and clearScene deletes with the rest.
   U32 countedObjects() const
   {
      const k2dSceneObject* tileMap = scene->getGlobalTileMap();
      return scene->getSceneObjectCount() - (tileMap && tileMap->getSceneGraph() == scene ? 1u : 0u);
   }

   k2dSceneGraph* scene = nullptr;
   std::vector<SimId> ids;
};

TEST_F(K2DSceneTick, PassesSkipWhatLeftAndLeaveNewcomersToTheNextTick)
{
   struct Case
   {
      const char* name;
      Pass pass;
      // What the hook of the second of three objects does.
      std::function<void(K2DSceneTick&, PassCountingObject*)> act;
      // Which of the three objects remain, and whether the hook added one.
      bool remains[3];
      bool added;
   };
   const Case cases[] = {
      {"deletes itself in integrate", Integrate, [](K2DSceneTick&, PassCountingObject* self) { self->deleteSelf(); },
       {true, false, true}, false},
      {"deletes the next one in preIntegrate", PreIntegrate,
       [](K2DSceneTick& test, PassCountingObject*) { test.find(test.ids[2])->deleteSelf(); }, {true, true, false}, false},
      {"deletes the first one in postIntegrate", PostIntegrate,
       [](K2DSceneTick& test, PassCountingObject*) { test.find(test.ids[0])->deleteSelf(); }, {false, true, true}, false},
      {"clears the scene in integrate", Integrate,
       [](K2DSceneTick& test, PassCountingObject*) { test.scene->clearScene(true); }, {false, false, false}, false},
      {"adds an object in preIntegrate", PreIntegrate, [](K2DSceneTick& test, PassCountingObject*) { test.addObject(); },
       {true, true, true}, true},
      {"safe-deletes itself in postIntegrate", PostIntegrate,
       [](K2DSceneTick&, PassCountingObject* self) { self->safeDelete(); }, {true, true, true}, false},
      // Mounting moves the child in the ring to just after its parent; the
      // pass still visits every object once.
      {"mounts the first one on itself in preIntegrate", PreIntegrate,
       [](K2DSceneTick& test, PassCountingObject* self) {
          EXPECT_EQ(1, test.find(test.ids[0])->mount(self, Point2F(0, 0), 0, true, true, true, true));
       },
       {true, true, true}, false},
      {"mounts itself on the third in integrate", Integrate,
       [](K2DSceneTick& test, PassCountingObject* self) {
          EXPECT_EQ(1, self->mount(test.find(test.ids[2]), Point2F(1, 0), 2, true, true, true, true));
       },
       {true, true, true}, false},
      {"mounts the third on itself and deletes itself in postIntegrate", PostIntegrate,
       [](K2DSceneTick& test, PassCountingObject* self) {
          test.find(test.ids[2])->mount(self, Point2F(0, 0), 0, true, true, false, true);
          self->deleteSelf();
       },
       {true, false, true}, false},
      {"adds an object and mounts it on itself in integrate", Integrate,
       [](K2DSceneTick& test, PassCountingObject* self) {
          test.addObject()->mount(self, Point2F(0, 0), 0, true, true, true, true);
       },
       {true, true, true}, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      ids.clear();
      for (int i = 0; i < 3; ++i)
         addObject();
      PassCountingObject* second = find(ids[1]);
      second->hookPass = c.pass;
      second->hook = [this, &c](PassCountingObject* self) { c.act(*this, self); };

      scene->processTick();

      for (int i = 0; i < 3; ++i)
      {
         PassCountingObject* object = find(ids[i]);
         ASSERT_EQ(c.remains[i], object != nullptr) << "object " << i;
         if (!object)
            continue;
         // Every object still here was visited once by every pass.
         for (int pass = 0; pass < PassCount; ++pass)
            EXPECT_EQ(1, object->visits[pass]) << "object " << i << " pass " << pass;
      }
      if (c.added)
      {
         ASSERT_EQ(4u, ids.size());
         PassCountingObject* newcomer = find(ids[3]);
         ASSERT_NE(nullptr, newcomer);
         EXPECT_TRUE(newcomer->getIntegratedOnce());
         for (int pass = 0; pass < PassCount; ++pass)
            EXPECT_EQ(0, newcomer->visits[pass]);
         scene->processTick();
         EXPECT_EQ(1, newcomer->visits[Integrate]);
      }
      scene->clearScene(true);
      scene->processTick();
      EXPECT_EQ(0u, scene->getSceneObjectCount());
   }
}

TEST_F(K2DSceneTick, ASafeDeleteCallbackThatDeletesAnotherQueuedObjectLeavesNoFreedRequest)
{
   Con::evaluateText("function TickTestScene::onSafeDelete(%this, %id) {"
                     "  $K2DTickTest::calls++; if (isObject($K2DTickTest::victim)) $K2DTickTest::victim.delete(); }");
   Con::writeVariable("$K2DTickTest::calls", "0");
   PassCountingObject* first = addObject();
   PassCountingObject* second = addObject();
   Con::writeVariable("$K2DTickTest::victim", second->idText());
   first->safeDelete();
   second->safeDelete();
   first->safeDelete();

   scene->processTick();

   EXPECT_EQ(nullptr, find(ids[0]));
   EXPECT_EQ(nullptr, find(ids[1]));
   EXPECT_STREQ("1", Con::readVariable("$K2DTickTest::calls"));
   EXPECT_EQ(0u, countedObjects());
}

TEST_F(K2DSceneTick, SafeDeleteCallbacksThatMountAddOrClearLeaveTheBatchWhole)
{
   // Each queued object's "onSafeDelete" runs one of these on the scene.
   Con::evaluateText("function TickTestScene::onSafeDelete(%this, %id) {"
                     "  $K2DTickTest::calls++;"
                     "  if ($K2DTickTest::action $= \"mount\") { if (isObject($K2DTickTest::parent))"
                     "    %id.mount($K2DTickTest::parent); }"
                     "  else if ($K2DTickTest::action $= \"mountOnIt\") { if (isObject($K2DTickTest::parent))"
                     "    $K2DTickTest::parent.mount(%id, \"0 0\", 0, true, true, false); }"
                     "  else if ($K2DTickTest::action $= \"add\") { new k2dSceneObject() { scenegraph = %this; }; }"
                     "  else if ($K2DTickTest::action $= \"clear\") %this.clearScene();"
                     "}");
   struct Case
   {
      const char* action;
      // Objects left in the scene afterwards, of the three plus what was added.
      U32 remaining;
   };
   const Case cases[] = {{"mount", 1}, {"mountOnIt", 1}, {"add", 3}, {"clear", 0}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.action);
      ids.clear();
      Con::writeVariable("$K2DTickTest::calls", "0");
      Con::writeVariable("$K2DTickTest::action", c.action);
      PassCountingObject* keeper = addObject();
      Con::writeVariable("$K2DTickTest::parent", keeper->idText());
      addObject()->safeDelete();
      addObject()->safeDelete();

      scene->processTick();

      EXPECT_EQ(nullptr, find(ids[1]));
      EXPECT_EQ(nullptr, find(ids[2]));
      EXPECT_EQ(c.remaining, countedObjects());
      if (PassCountingObject* left = find(ids[0]))
      {
         // Its children went with the batch: nothing is left mounted on it.
         Vector<k2dSceneObject*> children;
         left->getMountedChildren(children);
         EXPECT_EQ(0u, children.count());
         EXPECT_FALSE(left->getIsMounted());
         EXPECT_EQ(1, left->visits[Integrate]);
      }
      scene->clearScene(true);
      scene->processTick();
   }
}

TEST_F(K2DSceneTick, RenderPositionAndRotationLieBetweenTheLastTwoTicks)
{
   PassCountingObject* object = addObject();
   object->getPhysics().setLinearVelocity(Point2F(100, 0));
   object->setRotation(350);
   // 20 degrees a tick carries the rotation across 360 to 10.
   object->getPhysics().setAngularVelocity(20 / k2dSceneGraph::TickSeconds);
   scene->processTick();
   ASSERT_NEAR(3.2f, object->getPhysics().getPosition().x, 1e-4f);
   ASSERT_NEAR(10.0f, object->getPhysics().getRotation(), 1e-3f);

   scene->interpolateTick(0.25f);
   EXPECT_NEAR(2.4f, object->getPhysics().getRenderPosition().x, 1e-4f);
   EXPECT_NEAR(5.0f, object->getPhysics().getRenderRotation(), 1e-3f);
   scene->interpolateTick(0.5f);
   EXPECT_NEAR(0.0f, object->getPhysics().getRenderRotation(), 1e-3f);
}
} // namespace
