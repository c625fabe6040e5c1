// The scene's picks as C++ callers (particle collisions, mouse events) use
// them: pickLine's results nearest first with each hit's time, point and
// normal kept on the object, and the area picks deciding by each object's own
// shape rather than its bounds.
#include "K2D/support/k2dSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class K2DPick : public K2DSceneTest
{
};

TEST_F(K2DPick, LineHitsKeepTimePointAndNormalNearestFirst)
{
   k2dSceneObject* far = join<k2dSceneObject>(Point2F(300, 100));
   k2dSceneObject* circle = join<k2dSceneObject>(Point2F(100, 100));
   circle->getPhysics().setCollisionDetection(k2dPhysics::DetectCircle);
   circle->getPhysics().setCollisionCircleSuperscribed(false);
   circle->updateSpatialConfig(false);

   // The segment runs from 400 towards 0, so the object at 300 comes first
   // however the container walks its bins.
   ASSERT_TRUE(scene->pickLine(Point2F(400, 100), Point2F(0, 100), ~0u, ~0u, false, nullptr));
   const std::vector<k2dSceneObject*>& results = scene->getPickResults();
   ASSERT_EQ(2u, results.size());
   EXPECT_EQ(far, results[0]);
   EXPECT_EQ(circle, results[1]);

   const k2dContainerEntry& farHit = far->getContainerEntry();
   EXPECT_NEAR(95.0f / 400.0f, farHit.lineHitTime, 1e-5f);
   EXPECT_NEAR(305.0f, farHit.lineHitPoint.x, 1e-3f);
   EXPECT_NEAR(1.0f, farHit.lineHitNormal.x, 1e-5f);
   EXPECT_NEAR(0.0f, farHit.lineHitNormal.y, 1e-5f);

   // A circle reports the segment's closest approach to its centre, with
   // the segment's normal.
   const k2dContainerEntry& circleHit = circle->getContainerEntry();
   EXPECT_NEAR(300.0f / 400.0f, circleHit.lineHitTime, 1e-5f);
   EXPECT_NEAR(100.0f, circleHit.lineHitPoint.x, 1e-3f);
   EXPECT_NEAR(0.0f, circleHit.lineHitNormal.x, 1e-5f);
   EXPECT_NEAR(1.0f, std::fabs(circleHit.lineHitNormal.y), 1e-5f);

   scene->clearPickLists();
   EXPECT_EQ(0u, scene->getPickResults().size());
}

TEST_F(K2DPick, AreaPicksTestTheShapeNotTheBounds)
{
   // A diamond: a box turned 45 degrees, whose bounds reach its corners.
   k2dSceneObject* diamond = join<k2dSceneObject>(Point2F(0, 0));
   diamond->setRotation(45);
   diamond->updateSpatialConfig(false);
   const F32 reach = 5 * std::sqrt(2.0f);

   // The bounds' corner region lies outside the diamond.
   EXPECT_EQ(0u, scene->pickRect(Point2F(reach - 2, reach - 2), Point2F(reach, reach), ~0u, ~0u, false, nullptr));
   EXPECT_EQ(0u, scene->pickPoint(Point2F(reach - 1.5f, reach - 1.5f), ~0u, ~0u, false, nullptr));
   EXPECT_EQ(0u, scene->pickRadius(Point2F(reach, reach), 2, ~0u, ~0u, false, nullptr));
   // Towards its tip the shape itself is met.
   EXPECT_EQ(1u, scene->pickRect(Point2F(reach - 2, -1), Point2F(reach + 2, 1), ~0u, ~0u, false, nullptr));
   EXPECT_EQ(1u, scene->pickPoint(Point2F(reach - 1.5f, 0), ~0u, ~0u, false, nullptr));
   EXPECT_EQ(1u, scene->pickRadius(Point2F(reach + 1, 0), 2, ~0u, ~0u, false, nullptr));
   EXPECT_EQ(diamond, scene->getPickResults()[0]);
}

TEST_F(K2DPick, CustomDetectionIsNeverPicked)
{
   k2dSceneObject* custom = join<k2dSceneObject>(Point2F(0, 0));
   custom->getPhysics().setCollisionDetection(k2dPhysics::DetectCustom);
   EXPECT_EQ(0u, scene->pickPoint(Point2F(0, 0), ~0u, ~0u, false, nullptr));
   EXPECT_EQ(0u, scene->pickRect(Point2F(-2, -2), Point2F(2, 2), ~0u, ~0u, false, nullptr));
   EXPECT_FALSE(scene->pickLine(Point2F(-20, 0), Point2F(20, 0), ~0u, ~0u, false, nullptr));
}
} // namespace
