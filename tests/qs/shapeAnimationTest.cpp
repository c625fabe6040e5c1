// Shape instances animated by threads on writer-made shapes: defaults,
// priorities, scales, blends, parent chains, transitions, triggers, the
// dirty bits and skinning.
#include "support/animationModels.h"
#include "support/instanceFixture.h"

#include "qs/qsThread.h"
#include "support/shapeFixtures.h"

#include <cmath>
#include <limits>

namespace
{
void expectPoint(const Point3F& expected, const Point3F& actual, F32 tolerance = 1e-3f)
{
   EXPECT_NEAR(expected.x, actual.x, tolerance);
   EXPECT_NEAR(expected.y, actual.y, tolerance);
   EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Where the node's transform takes the point.
Point3F place(const QSShapeInstance& instance, S32 node, const Point3F& point)
{
   Point3F out;
   instance.mNodeTransforms[size_t(node)].transformPoint(point, out);
   return out;
}

Point3F column(const QSShapeInstance& instance, S32 node, U32 c)
{
   Point3F out;
   instance.mNodeTransforms[size_t(node)].getColumn(c, out);
   return out;
}
} // namespace

class ShapeAnimation : public ShapeInstanceTest
{
protected:
   // Instances go before the resource manager closes.
   void TearDown() override
   {
      mInstance.reset();
      ShapeInstanceTest::TearDown();
   }
   void SetUp() override
   {
      ShapeInstanceTest::SetUp();
      mInstance = makeInstance(AnimationModels::chain(), false);
      ASSERT_NE(nullptr, mInstance);
   }
   // A thread playing the sequence at the position.
   QSThread* play(S32 sequence, F32 position)
   {
      QSThread* thread = mInstance->addThread();
      EXPECT_TRUE(mInstance->setSequence(thread, sequence, position));
      return thread;
   }

   std::unique_ptr<QSShapeInstance> mInstance;
};

TEST_F(ShapeAnimation, UnanimatedNodesKeepTheirDefaultsAlongTheChain)
{
   expectPoint(Point3F(0, 0, 2), place(*mInstance, 2, Point3F()));
   play(0, 0.0f);
   mInstance->animate();
   // "high" keys node 1 only: its first key moves it nowhere new, node 2
   // follows its parent.
   expectPoint(Point3F(0, 0, 1), place(*mInstance, 1, Point3F()));
   expectPoint(Point3F(0, 0, 2), place(*mInstance, 2, Point3F()));
}

TEST_F(ShapeAnimation, TheFirstThreadInPriorityOrderWinsANode)
{
   play(1, 0.0f);
   play(0, 1.0f);
   mInstance->animate();
   // "high" (priority 5) turns node 1 a quarter about z (x onto -y) and
   // lifts it to 3; "low" still turns node 2, which it alone animates.
   expectPoint(Point3F(0, -1, 0), column(*mInstance, 1, 0));
   expectPoint(Point3F(0, 0, 3), place(*mInstance, 1, Point3F()));
   expectPoint(Point3F(0, 0, 4), place(*mInstance, 2, Point3F()));
   // Node 2 = node 1 x a half turn about x: its y axis points down node 1's.
   expectPoint(Point3F(-1, 0, 0), column(*mInstance, 2, 1));
}

TEST_F(ShapeAnimation, AThreadOfEqualPriorityAddsNothing)
{
   play(0, 1.0f);
   play(2, 0.0f);
   mInstance->animate();
   // The first of the two (stable order) sets node 1 alone: no half turn
   // about y on top of the quarter turn.
   expectPoint(Point3F(0, -1, 0), column(*mInstance, 1, 0));
   expectPoint(Point3F(0, 0, 1), column(*mInstance, 1, 2));
}

TEST_F(ShapeAnimation, ScaleKindsConvertUpward)
{
   play(4, 1.0f);
   play(5, 0.0f);
   EXPECT_TRUE(mInstance->isScaleAnimated());
   mInstance->animate();
   // The shape's kind is arbitrary: aligned (1,3,1) on node 1, uniform 2 on
   // node 2 (on top of node 1's scale).
   expectPoint(Point3F(0, 3, 0), column(*mInstance, 1, 1));
   expectPoint(Point3F(2, 0, 0), column(*mInstance, 2, 0));
   expectPoint(Point3F(0, 6, 0), column(*mInstance, 2, 1));
}

TEST_F(ShapeAnimation, ArbitraryScaleIsTurnedScaleTurnedBack)
{
   play(6, 0.0f);
   mInstance->animate();
   // Factor (2,1,1) under a quarter turn about z stretches y by 2.
   expectPoint(Point3F(1, 0, 0), column(*mInstance, 1, 0));
   expectPoint(Point3F(0, 2, 0), column(*mInstance, 1, 1));
   expectPoint(Point3F(0, 0, 1), column(*mInstance, 1, 2));
}

TEST_F(ShapeAnimation, ABlendThreadMovesOnlyItsNodesOnTopOfThePose)
{
   play(3, 0.0f);
   play(0, 1.0f);
   mInstance->animate();
   // Node 1: turned a quarter by "high", then nudged 1 along its own x,
   // which now points along world -y.
   expectPoint(Point3F(0, -1, 3), place(*mInstance, 1, Point3F()));
   expectPoint(Point3F(0, -1, 4), place(*mInstance, 2, Point3F()));
   expectPoint(Point3F(0, 0, 0), place(*mInstance, 0, Point3F()));
}

TEST_F(ShapeAnimation, ASecondAnimateWithoutChangesDoesNothing)
{
   QSThread* thread = play(0, 0.0f);
   mInstance->animate();
   Matrix4F marker;
   marker.setColumn(3, Point3F(9, 9, 9));
   mInstance->mNodeTransforms[1] = marker;
   mInstance->animate();
   EXPECT_EQ(marker, mInstance->mNodeTransforms[1]);
   mInstance->advanceTime(0.5f, thread);
   mInstance->animate();
   expectPoint(Point3F(0, 0, 2), place(*mInstance, 1, Point3F()));
}

TEST_F(ShapeAnimation, ATransitionFadesFromTheSavedPose)
{
   QSThread* thread = play(0, 1.0f);
   mInstance->animate();
   ASSERT_TRUE(mInstance->transitionToSequence(thread, 7, 0.0f, 1.0f, true));
   EXPECT_TRUE(thread->isInTransition());
   mInstance->animate();
   expectPoint(Point3F(0, -1, 0), column(*mInstance, 1, 0));
   mInstance->advanceTime(0.5f, thread);
   mInstance->animate();
   const F32 half = std::sqrt(0.5f);
   expectPoint(Point3F(half, -half, 0), column(*mInstance, 1, 0));
   mInstance->advanceTime(0.6f, thread);
   EXPECT_FALSE(thread->isInTransition());
   mInstance->animate();
   expectPoint(Point3F(1, 0, 0), column(*mInstance, 1, 0));
}

TEST_F(ShapeAnimation, ATransitionRunBackwardsReturnsToThePreviousSequence)
{
   QSThread* thread = play(0, 0.75f);
   thread->setTimeScale(-1.0f);
   mInstance->transitionToSequence(thread, 7, 0.5f, 1.0f, false);
   mInstance->advanceTime(0.25f, thread);
   EXPECT_TRUE(thread->isInTransition());
   EXPECT_EQ(7, thread->getSequenceIndex());
   // Time turned round: the transition runs back past its start.
   thread->setTimeScale(1.0f);
   mInstance->advanceTime(0.5f, thread);
   EXPECT_FALSE(thread->isInTransition());
   EXPECT_EQ(0, thread->getSequenceIndex());
   EXPECT_EQ(0.75f, thread->getPos());
}

TEST_F(ShapeAnimation, ATransitionWithoutDurationEndsAtTheNextStep)
{
   QSThread* thread = play(0, 0.0f);
   mInstance->transitionToSequence(thread, 7, 0.25f, 0.0f, true);
   mInstance->advanceTime(0.25f, thread);
   EXPECT_FALSE(thread->isInTransition());
   EXPECT_EQ(7, thread->getSequenceIndex());
   EXPECT_EQ(0.5f, thread->getPos());
}

TEST_F(ShapeAnimation, SequencesOutsideTheShapeChangeNothing)
{
   QSThread* thread = play(0, 0.25f);
   EXPECT_FALSE(mInstance->setSequence(thread, 8, 0.5f));
   EXPECT_FALSE(mInstance->transitionToSequence(thread, 0x1000008, 0.5f, 1.0f, true));
   EXPECT_FALSE(thread->isInTransition());
   EXPECT_EQ(0, thread->getSequenceIndex());
   EXPECT_EQ(0.25f, thread->getPos());
   // Bits above the index's 24 are masked off.
   EXPECT_TRUE(mInstance->setSequence(thread, 0x1000001, 1.5f));
   EXPECT_EQ(1, thread->getSequenceIndex());
   EXPECT_EQ(1.0f, thread->getPos());
}

TEST_F(ShapeAnimation, DestroyedThreadsLeaveTheDefaults)
{
   QSThread* thread = play(4, 1.0f);
   EXPECT_TRUE(mInstance->isScaleAnimated());
   mInstance->destroyThread(thread);
   mInstance->destroyThread(nullptr);
   EXPECT_EQ(0u, mInstance->threadCount());
   EXPECT_FALSE(mInstance->isScaleAnimated());
   mInstance->animate();
   expectPoint(Point3F(0, 1, 0), column(*mInstance, 1, 1));
}

class ShapeTriggers : public ShapeInstanceTest
{
protected:
   // Instances go before the resource manager closes.
   void TearDown() override
   {
      mInstance.reset();
      ShapeInstanceTest::TearDown();
   }
   void SetUp() override
   {
      ShapeInstanceTest::SetUp();
      mInstance = makeInstance(AnimationModels::triggers(), false);
      ASSERT_NE(nullptr, mInstance);
      mThread = mInstance->addThread();
      ASSERT_NE(nullptr, mThread);
   }
   std::unique_ptr<QSShapeInstance> mInstance;
   QSThread* mThread = nullptr;
};

TEST_F(ShapeTriggers, AWrapFiresTheEndOfTheLoopThenItsStart)
{
   mInstance->setSequence(mThread, 0, 0.8f);
   mThread->advancePos(0.5f);
   EXPECT_NEAR(0.3f, mThread->getPos(), 1e-5);
   EXPECT_EQ(1, mThread->mPath.loop);
   // 0.9 sets 1, 0.95 sets 2, then 0.1 clears 1.
   EXPECT_EQ(2u, mInstance->getTriggerStateWord());
}

TEST_F(ShapeTriggers, GoingBackwardsInvertsTriggersThatAskForIt)
{
   mInstance->setSequence(mThread, 0, 0.4f);
   mThread->advancePos(0.2f);
   EXPECT_EQ(4u, mInstance->getTriggerStateWord());
   mThread->advancePos(-0.2f);
   EXPECT_EQ(0u, mInstance->getTriggerStateWord());
}

TEST_F(ShapeTriggers, LoopCountsPickTheirRanges)
{
   const struct
   {
      F32 from, delta;
      U32 before;
      S32 loops;
      U32 word;
   } cases[] = {
      {0.3f, 0.3f, 0, 0, 4},    {0.3f, 1.3f, 0, 1, 6},    {0.3f, 2.3f, 0, 2, 6},
      {0.3f, -0.45f, 4, -1, 7}, {0.3f, -1.45f, 4, -2, 3},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.from << " + " << c.delta);
      mInstance->setSequence(mThread, 0, c.from);
      mInstance->setTriggerStateBit(0xFFFFFFFF, false);
      mInstance->setTriggerStateBit(c.before, true);
      mThread->advancePos(c.delta);
      EXPECT_EQ(c.loops, mThread->mPath.loop);
      EXPECT_EQ(c.word, mInstance->getTriggerStateWord());
   }
}

TEST_F(ShapeTriggers, TriggerStateReadsAndClearsItsBit)
{
   mInstance->setTriggerStateBit(1, true);
   EXPECT_TRUE(mInstance->getTriggerState(1, true));
   EXPECT_EQ(0u, mInstance->getTriggerStateWord());
   mInstance->setTriggerStateBit(0x80000000u, true);
   EXPECT_TRUE(mInstance->getTriggerState(32, false));
   EXPECT_TRUE(mInstance->getTriggerState(0, false));
   EXPECT_FALSE(mInstance->getTriggerState(31, false));
}

TEST_F(ShapeTriggers, DeltasThatAreNotFiniteLeaveThePosition)
{
   mInstance->setSequence(mThread, 0, 0.25f);
   mThread->advancePos(std::numeric_limits<F32>::infinity());
   mThread->advancePos(std::numeric_limits<F32>::quiet_NaN());
   EXPECT_EQ(0.25f, mThread->getPos());
   // A sequence of duration 0 from the file.
   mInstance->setSequence(mThread, 1, 0.5f);
   mInstance->advanceTime(1.0f, mThread);
   EXPECT_EQ(0.5f, mThread->getPos());
   // A huge time scale wraps without leaving 0..1.
   mInstance->setSequence(mThread, 0, 0.5f);
   mThread->setTimeScale(3e38f);
   mInstance->advanceTime(1.0f, mThread);
   EXPECT_GE(mThread->getPos(), 0.0f);
   EXPECT_LT(mThread->getPos(), 1.0f);
}

TEST_F(ShapeInstanceTest, AShapeWithoutSequencesHasNoThreads)
{
   ShapeModel::Shape model = AnimationModels::triggers();
   model.sequences.clear();
   model.triggers.clear();
   std::unique_ptr<QSShapeInstance> instance = makeInstance(model, false);
   ASSERT_NE(nullptr, instance);
   EXPECT_EQ(nullptr, instance->addThread());
}

TEST_F(ShapeInstanceTest, SkinsLandAtTheWeightedSumOfTheirBones)
{
   std::unique_ptr<QSShapeInstance> instance = makeInstance(ShapeFixtures::skinnedBar(24), false);
   ASSERT_NE(nullptr, instance);
   QSSkinMesh* skin = dynamic_cast<QSSkinMesh*>(instance->getShape()->getMesh(0));
   ASSERT_NE(nullptr, skin);
   instance->updateSkin(skin);
   // Bones at z 0, 1 and 3; vertex 2 (z 2) is a quarter on bone 1, three
   // quarters on bone 2.
   expectPoint(Point3F(0, 0, 0.25f * 3 + 0.75f * 5), skin->mVerts[2], 1e-5f);
   expectPoint(Point3F(0, 1, 1), skin->mVerts[1], 1e-5f);
   for (U32 i = 0; i < 4; ++i)
      EXPECT_NEAR(1.0f, skin->mNorms[i].length(), 1e-3) << i << ": " << skin->mNorms[i].x;
}

TEST(Quat16, ComponentsAreStoredWithinTheUnitRange)
{
   struct Row
   {
      F32 component;
      S16 stored;
   };
   const Row rows[] = {
      {1.0f, 32767},     {-1.0f, -32767},     {0.5f, 16383},  {0.0f, 0},
      {1.00004f, 32767}, {-1.00004f, -32767}, {3e38f, 32767}, {-3e38f, -32767},
      {std::numeric_limits<F32>::infinity(), 32767},           {std::numeric_limits<F32>::quiet_NaN(), 0},
   };
   for (const Row& row : rows)
   {
      Quat16 q;
      q.set(Quat4F(row.component, -row.component, row.component, row.component));
      EXPECT_EQ(row.stored, q.x) << row.component;
      EXPECT_EQ(row.component != row.component ? 0 : -row.stored, q.y) << row.component;
      EXPECT_EQ(row.stored, q.z) << row.component;
      EXPECT_EQ(row.stored, q.w) << row.component;
   }
}

TEST_F(ShapeInstanceTest, ATransitionSavesAPoseARoundingPastOneAtItsLimit)
{
   // The cube's "spin" at its start leaves node 1 at the identity, whose w
   // the pose computes a hair above 1.
   std::unique_ptr<QSShapeInstance> instance = makeInstance(ShapeFixtures::texturedCube(24), false);
   ASSERT_NE(nullptr, instance);
   QSThread* thread = instance->addThread();
   ASSERT_TRUE(instance->setSequence(thread, 0, 0.0f));
   instance->animate();
   ASSERT_TRUE(instance->transitionToSequence(thread, 1, 0.25f, 0.5f, true));
   ASSERT_EQ(2u, instance->mNodeReferenceRotations.size());
   for (const Quat16& saved : instance->mNodeReferenceRotations)
   {
      EXPECT_EQ(0, saved.x);
      EXPECT_EQ(0, saved.y);
      EXPECT_EQ(0, saved.z);
      EXPECT_EQ(32767, saved.w);
   }
}
