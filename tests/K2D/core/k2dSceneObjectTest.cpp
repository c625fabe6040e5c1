// The scene object's collision passes per tick, and mounting's safety: a
// child deleted after it dismounted, link points removed under children and
// a camera, and the viewer hooks a camera mounted on an object receives.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneViewer.h"
#include "console/console.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Finds a collision at the start of every step: resolved, overlapping or not.
class CollidingObject : public k2dSceneObject
{
public:
   bool checkCollisionSend(F32, k2dCollisionStatus& status) override
   {
      ++checks;
      // Bounded here so that a pass count without its floor fails the test
      // instead of hanging it.
      if (checks > 100)
         return false;
      status.resolved = true;
      status.collided = true;
      status.overlapped = overlapped;
      status.time = 0;
      return true;
   }
   int checks = 0;
   bool overlapped = false;
};

class FakeViewer : public SimObject, public k2dSceneViewer
{
public:
   void followMount(F32) override { ++follows; }
   void interpolateMount(F32) override { ++interpolations; }
   void dismountMe(k2dSceneObject* object) override
   {
      ++dismounts;
      object->clearCameraMountViewer(this);
   }
   Point2F worldToWindowPoint(const Point2F& world) const override { return world; }
   bool showsScene(const k2dSceneGraph*) const override { return true; }
   void placeAttachedControl(SimObject*, const RectI&) override {}
   void centreAttachedControl(SimObject*, const Point2I&) override {}
   void adoptAttachedControl(SimObject* control) override { adopted = control; }

   int follows = 0;
   int interpolations = 0;
   int dismounts = 0;
   SimObject* adopted = nullptr;
};

class K2DSceneObject : public SimTest
{
public:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = make<k2dSceneGraph>();
   }
   void TearDown() override
   {
      scene->deleteSelf();
      SimTest::TearDown();
   }
   template <class T = k2dSceneObject>
   T* addObject()
   {
      T* object = make<T>();
      scene->addToScene(object, true);
      return object;
   }

   k2dSceneGraph* scene = nullptr;
};

TEST_F(K2DSceneObject, CollisionPassesPerTickHaveAFloorAndACeiling)
{
   struct Case
   {
      U32 maxIterations;
      S32 response;
      bool overlapped;
      int passes;
   };
   const Case cases[] = {
      // A limit of 0 still makes one pass; a collision at time 0 takes no
      // time off, so without that floor the tick would never end.
      {0, k2dPhysics::ResponseClamp, false, 1},
      {5, k2dPhysics::ResponseClamp, false, 5},
      // An overlap with one pass allowed earns a second.
      {1, k2dPhysics::ResponseClamp, true, 2},
      {1, k2dPhysics::ResponseRigid, false, 3},
      {0, k2dPhysics::ResponseRigid, true, 3},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.maxIterations << " iterations, response " << c.response);
      auto* object = addObject<CollidingObject>();
      object->setCollisionActive(true, false);
      object->getPhysics().setCollisionMaxIterations(c.maxIterations);
      object->getPhysics().setCollisionResponse(c.response);
      object->overlapped = c.overlapped;
      scene->processTick();
      EXPECT_EQ(c.passes, object->checks);
      object->deleteSelf();
   }
}

TEST_F(K2DSceneObject, AChildDeletedAfterDismountingIsNeverReadAgain)
{
   k2dSceneObject* parent = addObject();
   k2dSceneObject* child = addObject();
   k2dSceneObject* stays = addObject();
   ASSERT_EQ(1, child->mount(parent, Point2F(0, 0), 0, true, true, true, true));
   ASSERT_EQ(1, stays->mount(parent, Point2F(0, 0), 0, true, true, true, true));
   EXPECT_TRUE(child->dismount());
   child->deleteSelf();

   Vector<k2dSceneObject*> children;
   parent->getMountedChildren(children);
   ASSERT_EQ(1u, children.count());
   EXPECT_EQ(stays, children[0]);
   parent->setPosition(Point2F(10, 0));
   EXPECT_FLOAT_EQ(10, stays->getPhysics().getPosition().x);
   // Leaving the scene tells the remaining child, and only it.
   parent->removeFromScene();
   EXPECT_FALSE(stays->getIsMounted());
   EXPECT_TRUE(stays->getSafeDeletePending());
}

TEST_F(K2DSceneObject, RemovingALinkPointLetsGoOfWhatHangsOnIt)
{
   auto* viewer = make<FakeViewer>();
   struct Case
   {
      const char* name;
      void (*remove)(k2dSceneObject* parent, S32 linkId);
   };
   const Case cases[] = {
      {"all points", [](k2dSceneObject* parent, S32) { parent->removeAllLinkPoints(); }},
      {"the last reference", [](k2dSceneObject* parent, S32 linkId) {
          // The creator's reference, the child's and the camera's.
          for (int i = 0; i < 3; ++i)
             parent->removeLinkPoint(linkId);
       }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      k2dSceneObject* parent = addObject();
      k2dSceneObject* child = addObject();
      const S32 linkId = parent->addLinkPoint(Point2F(1, 1));
      ASSERT_EQ(linkId, child->mount(parent, linkId, 0, true, true, true, true));
      ASSERT_EQ(linkId, parent->addLinkPoint(Point2F(1, 1)));
      parent->setCameraMountViewer(viewer, linkId);
      viewer->dismounts = 0;

      c.remove(parent, linkId);

      EXPECT_FALSE(child->getIsMounted());
      EXPECT_EQ(nullptr, parent->findLinkPoint(linkId));
      EXPECT_EQ(1, viewer->dismounts);
      EXPECT_EQ(nullptr, parent->getCameraMountViewer());
      // The next tick finds nothing missing.
      scene->processTick();
      parent->deleteSelf();
      child->deleteSelf();
   }
}

TEST_F(K2DSceneObject, MountingAgainOnAPointOnlyThisMountHeldFindsItGone)
{
   k2dSceneObject* parent = addObject();
   k2dSceneObject* child = addObject();
   const S32 linkId = parent->addLinkPoint(Point2F(1, 0));
   ASSERT_EQ(linkId, child->mount(parent, linkId, 0, true, true, true, true));
   // The creator lets go: the mount holds the point's only reference.
   parent->removeLinkPoint(linkId);
   ASSERT_EQ(1u, parent->getLinkCount());

   // Letting go first takes the point's last reference.
   OutputCapture capture;
   EXPECT_EQ(-1, child->mount(parent, linkId, 0, true, true, true, true));
   EXPECT_EQ(std::vector<std::string>{"k2dSceneObject::mount() - '" + std::to_string(linkId) +
                                      "' is not in a valid mount node!"},
             capture.texts());
   EXPECT_FALSE(child->getIsMounted());
   EXPECT_EQ(0u, parent->getLinkCount());
   Vector<k2dSceneObject*> children;
   parent->getMountedChildren(children);
   EXPECT_EQ(0u, children.count());
}

TEST_F(K2DSceneObject, AMountedCameraFollowsEachTickAndLetsGoWhenItsObjectLeaves)
{
   auto* viewer = make<FakeViewer>();
   k2dSceneObject* object = addObject();
   object->setCameraMountViewer(viewer, object->addLinkPoint(Point2F(0, 0)));
   scene->processTick();
   scene->interpolateTick(0.5f);
   scene->processTick();
   EXPECT_EQ(2, viewer->follows);
   EXPECT_EQ(1, viewer->interpolations);
   object->removeFromScene();
   EXPECT_EQ(1, viewer->dismounts);
   EXPECT_EQ(nullptr, object->getCameraMountViewer());
}
TEST_F(K2DSceneObject, ASceneWrittenAsScriptReadsBackWithItsMounts)
{
   scene->assignName("WrittenScene");
   k2dSceneObject* parent = addObject();
   parent->assignName("WrittenParent");
   parent->setPosition(Point2F(50, 50));
   k2dSceneObject* child = addObject();
   child->assignName("WrittenChild");
   ASSERT_EQ(1, child->mount(parent, Point2F(1, 0), 0, true, true, false, true));
   k2dSceneObject* loose = addObject();
   loose->assignName("WrittenLoose");

   std::vector<char> buffer(1 << 16);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   scene->writeDeclaration(stream, 0, 0);
   const std::string text(buffer.data(), stream.tell());
   EXPECT_EQ(std::string::npos, text.find("scenegraph")) << text;
   EXPECT_EQ(std::string::npos, text.find("mountForce")) << "the unmounted object writes no mount fields";
   EXPECT_NE(std::string::npos, text.find("mountToID")) << text;
   EXPECT_STREQ("", parent->lookupFieldValue(StringTable::intern("mountID"), nullptr));

   scene->deleteSelf();
   Con::evaluateText(text.c_str());
   scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("WrittenScene"));
   ASSERT_NE(nullptr, scene) << text;
   // The three written objects, and the tile map the scene made for itself
   // (its own is never written).
   EXPECT_EQ(std::string::npos, text.find("k2dTileMap")) << text;
   ASSERT_EQ(4u, scene->getSceneObjectCount());
   scene->performPostInit();

   auto* readParent = dynamic_cast<k2dSceneObject*>(Sim::lookupObject("WrittenParent"));
   auto* readChild = dynamic_cast<k2dSceneObject*>(Sim::lookupObject("WrittenChild"));
   auto* readLoose = dynamic_cast<k2dSceneObject*>(Sim::lookupObject("WrittenLoose"));
   ASSERT_TRUE(readParent && readChild && readLoose);
   EXPECT_EQ(readParent, readChild->getMountParent());
   EXPECT_FALSE(readChild->getMountOwned());
   EXPECT_FALSE(readLoose->getIsMounted());
   EXPECT_FLOAT_EQ(55, readChild->getPhysics().getPosition().x);
   EXPECT_FLOAT_EQ(50, readChild->getPhysics().getPosition().y);
   EXPECT_STREQ("", readChild->lookupFieldValue(StringTable::intern("mountToID"), nullptr));
}
} // namespace

// However a script turns, moves, sizes or mirrors an object, its world box,
// world clip and link points after the next tick are those of an object
// given the same state at once.
TEST_F(K2DSceneObject, TheWorldBoxAndLinkPointsFollowEveryWayOfChangingTheObject)
{
   struct Case
   {
      const char* script;
   };
   const Case cases[] = {
      {"Shaped.setRotation(30);"},
      {"Shaped.rotation = -45;"},
      {"Shaped.setAngularVelocity(600);"},
      {"Shaped.setAutoRotation(-90);"},
      {"Shaped.setPosition(\"5 -3\");"},
      {"Shaped.setLinearVelocity(\"40 0\");"},
      {"Shaped.setSize(\"6 1\");"},
      {"Shaped.setFlip(true, false);"},
      {"Shaped.setFlipY(true);"},
      {"Shaped.setArea(\"-2 -1 4 7\");"},
      {"Shaped.setRotation(30); Shaped.setRotation(10);"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.script);
      k2dSceneObject* shaped = addObject();
      shaped->assignName("Shaped");
      shaped->setSize(Point2F(4, 2));
      shaped->setPosition(Point2F(1, 2));
      shaped->setRotation(10);
      const S32 before = shaped->addLinkPoint(Point2F(1, 1));
      scene->processTick();

      Con::evaluateText(c.script);
      scene->processTick();
      // A point placed after the change turns with it too.
      const S32 after = shaped->addLinkPoint(Point2F(-1, 0.5f));

      k2dSceneObject* fresh = addObject();
      fresh->setSize(shaped->getPhysics().getSize());
      fresh->setFlip(shaped->getFlipX(), shaped->getFlipY());
      fresh->setPosition(shaped->getPhysics().getPosition());
      fresh->setRotation(shaped->getPhysics().getRotation());
      fresh->updateSpatialConfig(true);
      for (U32 i = 0; i < 4; ++i)
      {
         EXPECT_EQ(fresh->getWorldBox()[i].x, shaped->getWorldBox()[i].x) << "corner " << i;
         EXPECT_EQ(fresh->getWorldBox()[i].y, shaped->getWorldBox()[i].y) << "corner " << i;
      }
      EXPECT_EQ(fresh->getWorldClip().point.x, shaped->getWorldClip().point.x);
      EXPECT_EQ(fresh->getWorldClip().point.y, shaped->getWorldClip().point.y);
      EXPECT_EQ(fresh->getWorldClip().extent.x, shaped->getWorldClip().extent.x);
      EXPECT_EQ(fresh->getWorldClip().extent.y, shaped->getWorldClip().extent.y);
      // A point added since the tick stands where the next layout would put
      // it, mirrored by the object's flips.
      const S32 laidOutBefore = fresh->addLinkPoint(Point2F(1, 1));
      const S32 laidOutAfter = fresh->addLinkPoint(Point2F(-1, 0.5f));
      fresh->updateSpatialConfig(true);
      const struct
      {
         S32 id;
         Point2F expected;
      } points[] = {{before, fresh->findLinkPoint(laidOutBefore)->worldPosition},
                    {after, fresh->findLinkPoint(laidOutAfter)->worldPosition}};
      for (const auto& point : points)
      {
         const Point2F placed = shaped->findLinkPoint(point.id)->worldPosition;
         EXPECT_EQ(point.expected.x, placed.x) << "link point " << point.id;
         EXPECT_EQ(point.expected.y, placed.y) << "link point " << point.id;
      }
      shaped->deleteSelf();
      fresh->deleteSelf();
   }
}
