// Paths stepped by hand in a scene: the curve formulas against hand-worked
// points, the stored stretch lengths and which of them a node edit or a
// resize recomputes, and followers moving along LINEAR, BEZIER and CATMULL
// stretches, across a stretch of length 0, and held while the scene
// suppresses updates.
#include "K2D/paths/k2dPath.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/support/k2dTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct NodeSpec
{
   Point2F position;
   F32 rotation;
   F32 weight;
};

const std::vector<NodeSpec> kSquare = {{{0, 0}, 0, 10}, {{10, 0}, 0, 10}, {{10, 10}, 0, 10}, {{0, 10}, 0, 10}};

// Turns a direction of travel into degrees: (10, 0) gives -90 and (0, 10) gives 0. Followers face
// half a turn from this, so the caller adds 180 before comparing.
F32 facing(F32 dx, F32 dy)
{
   return -std::atan2(dx, dy) * 180.0f / F32(M_PI);
}
} // namespace

class K2DPathTest : public K2DSceneTest
{
protected:
   k2dPath* makePath(const std::vector<NodeSpec>& nodes, S32 type)
   {
      k2dPath* path = join<k2dPath>();
      // Index -1 appends, which keeps node numbers equal to positions in the list. Stretches are
      // measured while the chain is still growing, so a stored length may describe an earlier
      // shape until a resize.
      for (const NodeSpec& node : nodes)
         path->addNode(node.position, node.rotation, node.weight, -1);
      path->setPathType(type);
      return path;
   }
   k2dSceneObject* follow(k2dPath* path, F32 speed, S32 direction = 1, S32 start = 0, S32 end = -1)
   {
      k2dSceneObject* object = join<k2dSceneObject>();
      EXPECT_TRUE(path->attachObject(object, speed, direction, true, start, end, k2dPath::Wrap, 0, true));
      return object;
   }
   void ticks(U32 count)
   {
      for (U32 i = 0; i < count; ++i)
         scene->processTick();
   }
};

TEST_F(K2DPathTest, CurvePointsMatchHandWorkedValues)
{
   const k2dPath* path = makePath(kSquare, k2dPath::Bezier);
   struct Case
   {
      bool bezier;
      S32 stretch;
      F32 t;
      Point2F expected;
   };
   // Bezier 0 -> 1: control points (0, 10) and (10, 10); 1 -> 2, the odd
   // node's side: (10, -10) and (10, 0). Catmull-Rom 0 -> 1 through node 3
   // before and node 2 after.
   const Case cases[] = {
      {true, 0, 0.0f, {0, 0}},     {true, 0, 0.5f, {5, 7.5f}},   {true, 0, 1.0f, {10, 0}},
      {true, 1, 0.5f, {10, -2.5f}}, {true, 3, 1.0f, {0, 0}},      {false, 0, 0.0f, {0, 0}},
      {false, 0, 0.5f, {5, -1.25f}}, {false, 0, 1.0f, {10, 0}},   {false, 3, 0.5f, {-1.25f, 5}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << (c.bezier ? "bezier " : "catmull ") << c.stretch << " at " << c.t);
      EXPECT_POINT_NEAR(c.expected.x, c.expected.y,
                        c.bezier ? path->bezierPoint(c.stretch, c.t) : path->catmullPoint(c.stretch, c.t), 1e-4f);
   }
}

TEST_F(K2DPathTest, AnOddChainFlipsTheLastControlPointToCloseAtNodeZero)
{
   const k2dPath* odd = makePath({{{0, 0}, 0, 10}, {{10, 0}, 0, 10}, {{10, 10}, 0, 10}}, k2dPath::Bezier);
   // 2 -> 0: (10, 20) beside node 2, and beside node 0 the side opposite its
   // own first control point (0, 10).
   EXPECT_POINT_NEAR(5.0f, 5.0f, odd->bezierPoint(2, 0.5f), 1e-4f);
   const k2dPath* even = makePath(kSquare, k2dPath::Bezier);
   // 3 -> 0 on an even chain needs no flip: (0, 0) beside node 3, (0, -10)
   // beside node 0.
   EXPECT_POINT_NEAR(0.0f, -2.5f, even->bezierPoint(3, 0.5f), 1e-4f);
}

TEST_F(K2DPathTest, AStraightBezierStretchMeasuresItsLength)
{
   // Control points 3 along the line from each end.
   const k2dPath* path = makePath({{{0, 0}, -90, 3}, {{10, 0}, 90, 3}}, k2dPath::Bezier);
   EXPECT_NEAR(10.0f, path->getNode(0).bezierLength, 0.01f);
   // With two nodes, the neighbours before and after are the end nodes themselves. The curve's
   // slope is 0 at both ends, so it runs from 0 to 10 without overshooting.
   EXPECT_NEAR(10.0f, path->getNode(0).catmullLength, 0.01f);
}

TEST_F(K2DPathTest, AddNodeRecomputesTheNeighboursAndSetSizeEveryStretch)
{
   const std::vector<NodeSpec> nodes = {{{0, 0}, 20, 6},  {{30, 5}, 70, 12},  {{40, 30}, 10, 4},
                                        {{20, 50}, 45, 9}, {{0, 40}, 100, 15}, {{-10, 20}, 60, 7}};
   // Resized, every stretch is measured as it stands.
   k2dPath* reference = makePath(nodes, k2dPath::Bezier);
   reference->setSize(reference->getPhysics().getSize());
   k2dPath* edited = makePath(std::vector<NodeSpec>(nodes.begin() + 1, nodes.end()), k2dPath::Bezier);
   // This is the stretch leaving nodes[3], which sits at index 2 until the insertion at the front
   // moves it to 3. Its length is noted now to show later that the insertion left it alone.
   const F32 before = edited->getNode(2).bezierLength;
   edited->addNode(nodes[0].position, nodes[0].rotation, nodes[0].weight, 0);
   ASSERT_EQ(6, edited->getNodeCount());
   for (S32 neighbour : {5, 0, 1})
      EXPECT_FLOAT_EQ(reference->getNode(neighbour).bezierLength, edited->getNode(neighbour).bezierLength) << neighbour;
   // Node 3 moved up from 2 and changed sides, but kept its old length.
   EXPECT_FLOAT_EQ(before, edited->getNode(3).bezierLength);
   // Bezier control points alternate sides by node number, so the shift reshapes this stretch.
   // Requiring a real difference from the fresh length proves that the kept value is an old one
   // and not equal by chance.
   EXPECT_GT(std::fabs(reference->getNode(3).bezierLength - before), 0.1f);

   // The size does not change; the call is made for the measuring of all stretches that comes with
   // it.
   edited->setSize(edited->getPhysics().getSize());
   for (S32 i = 0; i < 6; ++i)
   {
      EXPECT_NEAR(reference->getNode(i).bezierLength, edited->getNode(i).bezierLength, 1e-3f) << i;
      EXPECT_NEAR(reference->getNode(i).catmullLength, edited->getNode(i).catmullLength, 1e-3f) << i;
   }
}

TEST_F(K2DPathTest, ALinearFollowerHeadsForItsNodeAndFacesItsTravelLessTheOffset)
{
   k2dPath* path = makePath(kSquare, k2dPath::Linear);
   k2dSceneObject* object = follow(path, 10);
   path->findFollower(object)->rotationOffset = 30;
   ticks(1);
   EXPECT_POINT_NEAR(10.0f, 0.0f, object->getPhysics().getLinearVelocity(), 1e-4f);
   EXPECT_NEAR(90.0f - 30.0f, object->getPhysics().getRotation(), 1e-3f);
   // 41 ticks at speed 10 cover about 13.1 units, past node 1 at 10 and well short of node 2 at
   // 20.
   ticks(40);
   // On its way from node 1 to node 2, heading down the y axis.
   const Point2F velocity = object->getPhysics().getLinearVelocity();
   EXPECT_NEAR(10.0f, std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y), 1e-3f);
   EXPECT_GT(velocity.y, 9.9f);
   EXPECT_EQ(2, path->findFollower(object)->destination);
}

TEST_F(K2DPathTest, CurveFollowersSitOnTheCurveAtDistanceOverLength)
{
   for (S32 type : {k2dPath::Bezier, k2dPath::Catmull})
   {
      SCOPED_TRACE(k2dPath::pathTypeName(type));
      k2dPath* path = makePath(kSquare, type);
      k2dSceneObject* object = follow(path, 10);
      ticks(5);
      const k2dPath::Node& source = path->getNode(0);
      const F32 length = type == k2dPath::Bezier ? source.bezierLength : source.catmullLength;
      // The curve parameter is distance over stored length: five ticks at speed 10 make 1.6 units.
      // It is not corrected for uneven speed along the curve, so the expected point uses the same
      // plain ratio.
      const F32 t = 5 * 10 * k2dSceneGraph::TickSeconds / length;
      const Point2F expected = type == k2dPath::Bezier ? path->bezierPoint(0, t) : path->catmullPoint(0, t);
      EXPECT_POINT_NEAR(expected.x, expected.y, object->getPhysics().getPosition(), 1e-4f);
      const F32 earlier = 4 * 10 * k2dSceneGraph::TickSeconds / length;
      const Point2F previous = type == k2dPath::Bezier ? path->bezierPoint(0, earlier) : path->catmullPoint(0, earlier);
      // The follower faces along the chord from its last position to the present one, not along
      // the tangent. Adding 180 makes the angle non-negative, and fmod folds a full 360 back to 0.
      const F32 rotation = std::fmod(facing(expected.x - previous.x, expected.y - previous.y) + 180.0f, 360.0f);
      EXPECT_NEAR(rotation, object->getPhysics().getRotation(), 1e-2f);
   }
}

TEST_F(K2DPathTest, ABackwardBezierFollowerRunsTheStretchAsTheFormulaGivesIt)
{
   k2dPath* path = makePath({{{0, 0}, 30, 8}, {{10, 0}, 60, 6}, {{10, 10}, 15, 5}, {{0, 10}, 80, 9}}, k2dPath::Bezier);
   k2dSceneObject* object = follow(path, 10, -1);
   ticks(3);
   // From node 0 to node 3, the sign the current direction: -1 beside both.
   const auto offset = [](const k2dPath::Node& node, F32 sign) {
      const F32 angle = (node.rotation + sign * 90.0f) * F32(M_PI) / 180.0f;
      return Point2F(std::cos(angle) * node.weight, std::sin(angle) * node.weight);
   };
   const k2dPath::Node& from = path->getNode(0);
   const k2dPath::Node& to = path->getNode(3);
   // A stretch's length is stored at the node it leaves in forward order, so going back from node
   // 0 to node 3 uses the length of node 3.
   const F32 t = 3 * 10 * k2dSceneGraph::TickSeconds / to.bezierLength;
   const Point2F c0 = from.position + offset(from, -1);
   const Point2F c1 = to.position + offset(to, -1);
   const F32 u = 1 - t;
   const Point2F expected = from.position * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) +
                            to.position * (t * t * t);
   EXPECT_POINT_NEAR(expected.x, expected.y, object->getPhysics().getPosition(), 1e-3f);
}

TEST_F(K2DPathTest, ABackwardBezierFollowerOnAnOddChainKeepsToTheDrawnCurveBesideNodeZero)
{
   k2dPath* path = makePath({{{0, 0}, 30, 8}, {{10, 0}, 60, 6}, {{10, 10}, 15, 5}}, k2dPath::Bezier);
   k2dSceneObject* object = follow(path, 10, -1);
   ticks(3);
   // From node 0 back to node 2: the stretch drawn from node 2 to node 0,
   // run from its end.
   const F32 t = 3 * 10 * k2dSceneGraph::TickSeconds / path->getNode(2).bezierLength;
   // On an odd chain the drawn closing stretch has its control points on opposite sides at nodes 2
   // and 0. Using one side for both, as on an even chain, would take the follower off the drawn
   // curve.
   const Point2F expected = path->bezierPoint(2, 1 - t);
   EXPECT_POINT_NEAR(expected.x, expected.y, object->getPhysics().getPosition(), 1e-3f);
}

TEST_F(K2DPathTest, AStretchOfLengthZeroIsCrossedInOneTick)
{
   k2dPath* path = makePath({{{0, 0}, 0, 0}, {{0, 0}, 0, 0}, {{10, 0}, 0, 0}}, k2dPath::Bezier);
   // The first two nodes coincide and have weight 0, so all four points of the stretch are the
   // same. The check is exact because the case is about a division by precisely 0.
   ASSERT_EQ(0.0f, path->getNode(0).bezierLength);
   k2dSceneObject* mover = follow(path, 10);
   k2dSceneObject* still = follow(path, 0);
   ticks(1);
   EXPECT_EQ(1, path->findFollower(mover)->destination);
   ticks(1);
   EXPECT_EQ(2, path->findFollower(mover)->destination);
   // Standing on the stretch without speed: at its end, not divided by 0.
   const Point2F position = still->getPhysics().getPosition();
   // 0 distance over 0 length would give NaN, so finiteness is checked first for a clear failure.
   EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
   EXPECT_POINT_NEAR(0.0f, 0.0f, position, 1e-6f);
}

TEST_F(K2DPathTest, SuppressedUpdatesHoldFollowersOnTheirStartNodes)
{
   k2dPath* path = makePath(kSquare, k2dPath::Linear);
   // Starting at node 2 puts the follower at (10, 10), away from the origin, and speed 100 would
   // move it 3.2 units a tick, so one missed hold would show at once.
   k2dSceneObject* follower = follow(path, 100, 1, 2, -1);
   k2dSceneObject* drifter = join<k2dSceneObject>(Point2F(50, 50));
   drifter->getPhysics().setLinearVelocity(Point2F(100, 0));
   scene->raiseUpdateSuppression();
   for (int i = 0; i < 5; ++i)
   {
      ticks(1);
      EXPECT_POINT_NEAR(10.0f, 10.0f, follower->getPhysics().getPosition(), 1e-5f);
      EXPECT_EQ(0, path->findFollower(follower)->loopCount);
   }
   EXPECT_POINT_NEAR(50.0f, 50.0f, drifter->getPhysics().getPosition(), 1e-5f);
   scene->lowerUpdateSuppression();
   ticks(3);
   // Both move about 3.2 units a tick once released, the follower towards node 3 at negative x.
   // The loose bounds ask only that movement resumed, not on which tick.
   EXPECT_LT(follower->getPhysics().getPosition().x, 9.5f);
   EXPECT_GT(drifter->getPhysics().getPosition().x, 50.5f);
}
