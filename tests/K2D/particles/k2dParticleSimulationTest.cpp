// Particles alive: emission by the quantity graphs on the scene's tick, life
// and death, single-particle mode and the pool in steady use; birth places
// and values by emitter type, emission and orientation; motion, turning, the
// matrix and interpolation; and collisions with a wall by the
// effect's response mode.
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/support/k2dTestSupport.h"
#include "console/console.h"
#include "math/processRandom.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One scene tick lasts 0.032 s. Tick numbers and distances expected below are worked from it, so
// another tick length would mean working out the literal ones, such as ticks 4, 7, 10 and 13,
// again.
constexpr F32 tick = k2dSceneGraph::TickSeconds;

void setConstant(k2dGraphField& graph, F32 value)
{
   // Old keys go first, because a leftover key at a later time would bend the graph away from the
   // value wanted.
   graph.clearDataKeys();
   graph.addDataKey(0.0f, value);
}

// Restores the preferences a case changed.
struct PreferenceScope
{
   // Runs as the fixture is destroyed, so the preferences are put back even when an ASSERT ends a
   // case early. It writes fixed values, 1 and false, not ones saved beforehand. A case that
   // changes a further preference needs a line here, or the change leaks into cases run later in
   // the same process.
   ~PreferenceScope()
   {
      Con::writeFloatVariable("$pref::K2D::particleEngineQuantityScale", 1.0f);
      Con::writeBoolVariable("$pref::K2D::disableParticleInterpolation", false);
   }
};
} // namespace

// Each case starts with a 10 x 4 effect at the origin holding one emitter on its default settings,
// not yet playing. A case either plays the effect and lets the scene's ticks drive the emitter, or
// leaves it stopped, makes particles with createParticle() and steps them with update().
class K2DParticleSimulation : public K2DSceneTest
{
protected:
   void SetUp() override
   {
      K2DSceneTest::SetUp();
      effect = join<k2dParticleEffect>(Point2F(0, 0), Point2F(10, 4));
      emitter = effect->addEmitter(nullptr);
      ASSERT_NE(nullptr, emitter);
   }

   // One emitter update outside the scene's tick.
   void update(F32 elapsed = tick)
   {
      k2dDebugStats stats;
      emitter->updateEmitter(0.0f, elapsed, stats);
   }

   k2dParticleEffect* effect = nullptr;
   k2dParticleEmitter* emitter = nullptr;
   PreferenceScope preferences;
};

// Emission follows accumulated time, not a count of ticks. At 10 a second a particle is due every
// 0.1 s: three ticks reach only 0.096 s, the fourth 0.128 s. The remainder carries over, so the
// next ones fall at 0.224 s, 0.32 s and 0.416 s, which are ticks 7, 10 and 13.
TEST_F(K2DParticleSimulation, TenPerSecondEmitOnTicksFourSevenTenAndThirteen)
{
   ASSERT_TRUE(effect->playEffect(true));
   std::vector<int> emittingTicks;
   U32 before = 0;
   for (int i = 1; i <= 14; ++i)
   {
      scene->processTick();
      if (emitter->getLiveCount() != before)
         emittingTicks.push_back(i);
      EXPECT_LE(emitter->getLiveCount(), before + 1) << "tick " << i;
      before = emitter->getLiveCount();
   }
   EXPECT_EQ((std::vector<int>{4, 7, 10, 13}), emittingTicks);
   // The banner's counters: free records and live ones.
   scene->processTick();
   // The extra tick is the 15th, at 0.48 s. The fifth particle is due at 0.5 s, so the count is
   // still 4 whichever of the last two ticks the counters describe.
   EXPECT_EQ(4u, scene->getPreviousDebugStats().usedParticles);
   EXPECT_EQ(emitter->getPoolCapacity() - 4u, scene->getPreviousDebugStats().freeParticles);
}

TEST_F(K2DParticleSimulation, CycleRestartsWithItsParticlesClearedWhenItsTimeIsReached)
{
   effect->setEffectLifeMode(k2dParticleEffect::LifeCycle, 0.5f);
   ASSERT_TRUE(effect->playEffect(true));
   // Age 0.48 after 15 ticks, 0.512 after 16.
   for (int i = 0; i < 15; ++i)
      scene->processTick();
   EXPECT_EQ(4u, emitter->getLiveCount());
   scene->processTick();
   // A fifth particle also falls due on tick 16, as 0.512 s is past 0.5 s. A count of 0 therefore
   // shows that the restart leaves neither the old particles nor a new one behind.
   EXPECT_EQ(0u, emitter->getLiveCount());
   EXPECT_TRUE(effect->getIsEffectPlaying());
   EXPECT_EQ(0.0f, effect->getEffectAge());
}

TEST_F(K2DParticleSimulation, AQueuedSafeDeleteWaitsWhileTheEffectPlays)
{
   ASSERT_TRUE(effect->playEffect(true));
   // The pointer turns false once the effect is destroyed, so the case can ask whether it still
   // exists without touching freed memory. After the last tick, effect and emitter must not be
   // used.
   SafeObjectPtr alive(effect);
   scene->queueSafeDelete(effect);
   for (int i = 0; i < 5; ++i)
      scene->processTick();
   ASSERT_TRUE(alive);
   // It kept ticking while it waited.
   EXPECT_EQ(1u, emitter->getLiveCount());
   effect->stopEffect(false, false);
   scene->processTick();
   EXPECT_FALSE(alive);
}

TEST_F(K2DParticleSimulation, ACopyOfAPlayingEffectInASceneStartsPlaying)
{
   auto* stoppedCopy = join<k2dParticleEffect>();
   auto* playingCopy = join<k2dParticleEffect>();
   // The first copy is taken before playEffect() and the second after it. Both targets are already
   // in the scene, so the playing state at the moment of copying is what sets them apart.
   effect->copyStateTo(stoppedCopy);
   ASSERT_TRUE(effect->playEffect(true));
   effect->copyStateTo(playingCopy);
   EXPECT_FALSE(stoppedCopy->getIsEffectPlaying());
   EXPECT_TRUE(playingCopy->getIsEffectPlaying());
   EXPECT_EQ(1u, playingCopy->getEmitterCount());
}

TEST_F(K2DParticleSimulation, QuantityScalePreferenceAtZeroEmitsNothing)
{
   Con::writeFloatVariable("$pref::K2D::particleEngineQuantityScale", 0.0f);
   ASSERT_TRUE(effect->playEffect(true));
   // 40 ticks are 1.28 s, long enough for 12 births at the default rate of 10 a second, so a count
   // of 0 comes from the scale and not from too short a run.
   for (int i = 0; i < 40; ++i)
      scene->processTick();
   EXPECT_EQ(0u, emitter->getLiveCount());
}

TEST_F(K2DParticleSimulation, ABacklogIsBoundedPerUpdateAndThenCleared)
{
   // A long pause at rate 0 followed by a high rate.
   setConstant(emitter->mQuantity.base, 0.0f);
   effect->playEffect(true);
   update(1.0e6f);
   EXPECT_EQ(0u, emitter->getLiveCount());
   setConstant(emitter->mQuantity.base, 1000.0f);
   // No time passes in this update; everything it emits comes from the time saved up at rate 0. A
   // million seconds at 1000 a second would ask for 1e9 particles. The update stops at its bound
   // and sets the emission time to 0, so the rest is dropped instead of spilling into later
   // updates.
   update(0.0f);
   EXPECT_EQ(k2dParticleEmitter::maxEmissionPerUpdate, emitter->getLiveCount());
   EXPECT_EQ(0.0f, emitter->getEmissionTime());
}

TEST_F(K2DParticleSimulation, AParticleStepsAtTheEndOfItsLifeAndDiesAfter)
{
   emitter->stopEmission();
   emitter->mSizeX.life.addDataKey(1.0f, 3.0f);
   k2dParticleNode* particle = emitter->createParticle();
   // Two updates bring the age to exactly 2 x tick, and adding a tick to itself is exact in
   // floating point, so the equality below can be strict. Death needs an age beyond the lifetime:
   // the particle is still stepped at age = lifetime and goes in the third update.
   particle->lifetime = 2 * tick;
   update();
   update();
   ASSERT_EQ(1u, emitter->getLiveCount());
   EXPECT_EQ(particle->lifetime, particle->age);
   // Life fraction 1: the width is the life graph's last value times the base.
   EXPECT_FLOAT_EQ(3.0f * particle->baseWidth, particle->size.x);
   update();
   EXPECT_EQ(0u, emitter->getLiveCount());

   // With a lifetime of 0 the first update already carries the age past the end, so the particle
   // does not survive a single step.
   emitter->createParticle()->lifetime = 0.0f;
   update();
   EXPECT_EQ(0u, emitter->getLiveCount());
}

TEST_F(K2DParticleSimulation, SingleParticleModeKeepsExactlyOneThatNeverAgesOut)
{
   emitter->setSingleParticle(true);
   setConstant(emitter->mParticleLife.base, 0.1f);
   ASSERT_TRUE(effect->playEffect(true));
   const k2dParticleNode* first = nullptr;
   for (int i = 0; i < 30; ++i)
   {
      scene->processTick();
      ASSERT_EQ(1u, emitter->getLiveCount()) << "tick " << i;
      // The list's head is not a particle itself; the node behind its older link is the newest
      // one. Remembering it on the first tick lets later ticks show that the same record stays in
      // use.
      if (!first)
         first = emitter->liveHead()->older;
      EXPECT_EQ(first, emitter->liveHead()->older);
   }
   // The same address alone would not prove survival, since a freed record can be handed out
   // again. 30 ticks are 0.96 s against a life of 0.1 s, so an age beyond the lifetime rules out a
   // death and rebirth along the way.
   EXPECT_GT(first->age, first->lifetime);
}

TEST_F(K2DParticleSimulation, AStreamOfBirthsAndDeathsKeepsThePoolAsItIs)
{
   // As many die as are born, so freed records serve the new particles.
   setConstant(emitter->mQuantity.base, 100.0f);
   setConstant(emitter->mParticleLife.base, 0.2f);
   effect->playEffect(true);
   for (int i = 0; i < 50; ++i)
      scene->processTick();
   // Measured after 1.6 s, eight lifetimes of 0.2 s, when births and deaths balance at about 100 x
   // 0.2 = 20 live particles. The next 200 ticks bring about 640 more births, which would force
   // the pool to grow if dead records were not reused.
   const U32 capacity = emitter->getPoolCapacity();
   for (int i = 0; i < 200; ++i)
      scene->processTick();
   EXPECT_EQ(capacity, emitter->getPoolCapacity());
   EXPECT_GT(emitter->getLiveCount(), 10u);
}

TEST_F(K2DParticleSimulation, BirthPlacesByEmitterType)
{
   struct Case
   {
      S32 type;
      F32 rotation;
      Point2F low, high;
   };
   // A 10 x 4 effect at (0, 0); a rotation of 90 turns (x, y) into (-y, x).
   const Case cases[] = {
      {k2dParticleEmitter::TypePoint, 0, {0, 0}, {0, 0}},
      {k2dParticleEmitter::TypeLineX, 0, {-5, 0}, {5, 0}},
      {k2dParticleEmitter::TypeLineY, 0, {0, -2}, {0, 2}},
      {k2dParticleEmitter::TypeArea, 0, {-5, -2}, {5, 2}},
      {k2dParticleEmitter::TypeLineX, 90, {0, -5}, {0, 5}},
   };
   emitter->stopEmission();
   for (const Case& c : cases)
   {
      effect->setRotation(c.rotation);
      scene->processTick();
      emitter->setEmitterType(c.type);
      // The bounds start inside out, so the first position drawn replaces both of them.
      Point2F seenLow(1e9f, 1e9f), seenHigh(-1e9f, -1e9f);
      for (int i = 0; i < 200; ++i)
      {
         const Point2F p = emitter->createParticle()->position;
         seenLow = Point2F(std::min(seenLow.x, p.x), std::min(seenLow.y, p.y));
         seenHigh = Point2F(std::max(seenHigh.x, p.x), std::max(seenHigh.y, p.y));
      }
      emitter->dropAllParticles();
      // A draw must land within 0.5 of each end of the range. On a 10 unit line one draw misses a
      // given end with chance 0.95, and 200 draws all miss it with about 0.00004, so a random
      // failure is very unlikely. Fewer draws or a smaller spread would raise that chance.
      const F32 spread = 0.5f;
      SCOPED_TRACE(testing::Message() << "type " << c.type << " rotation " << c.rotation);
      EXPECT_GE(seenLow.x, c.low.x - 1e-4f);
      EXPECT_GE(seenLow.y, c.low.y - 1e-4f);
      EXPECT_LE(seenHigh.x, c.high.x + 1e-4f);
      EXPECT_LE(seenHigh.y, c.high.y + 1e-4f);
      // The draws fill the range.
      EXPECT_LE(seenLow.x, c.low.x + spread);
      EXPECT_GE(seenHigh.x, c.high.x - spread);
      EXPECT_LE(seenLow.y, c.low.y + spread);
      EXPECT_GE(seenHigh.y, c.high.y - spread);
   }
}

TEST_F(K2DParticleSimulation, AreaDrawsYBeforeX)
{
   emitter->setEmitterType(k2dParticleEmitter::TypeArea);
   generalRandom().setSeedValue(1234);
   // A second generator with the same seed foretells the draws without using any up. The case
   // holds only while the position takes the first two draws of a birth; another random value
   // drawn ahead of it, or x drawn before y, would change what a given seed produces.
   MRandomLCG replay(1234);
   const F32 firstDraw = replay.nextUnitFloat();
   const F32 secondDraw = replay.nextUnitFloat();
   const Point2F p = emitter->createParticle()->position;
   EXPECT_FLOAT_EQ(-2.0f + firstDraw * 4.0f, p.y);
   EXPECT_FLOAT_EQ(-5.0f + secondDraw * 10.0f, p.x);
}

TEST_F(K2DParticleSimulation, PointBirthIsAtTheEffectOrAtTheOriginWhenAttached)
{
   effect->setPosition(Point2F(3, 4));
   EXPECT_POINT_NEAR(3, 4, emitter->createParticle()->position, 1e-5f);
   emitter->setAttachPositionToEmitter(true);
   EXPECT_POINT_NEAR(0, 0, emitter->createParticle()->position, 1e-5f);
}

TEST_F(K2DParticleSimulation, EmissionAngleAndRotationByOrientationMode)
{
   struct Case
   {
      F32 emissionAngle;
      S32 orientation;
      Point2F velocity;
      F32 rotation;
   };
   // Force 5, no arc; the align offset 30, the fixed offset 400, the random
   // offset 10 with no arc.
   const Case cases[] = {
      {0, k2dParticleEmitter::OrientFixed, {0, -5}, 40},
      {90, k2dParticleEmitter::OrientFixed, {5, 0}, 40},
      {180, k2dParticleEmitter::OrientAligned, {0, 5}, 150},
      {90, k2dParticleEmitter::OrientAligned, {5, 0}, 60},
      {-90, k2dParticleEmitter::OrientRandom, {-5, 0}, 10},
   };
   emitter->stopEmission();
   setConstant(effect->mEmissionArc.base, 0.0f);
   emitter->setAlignAngleOffset(30);
   emitter->setFixedAngleOffset(400);
   emitter->setRandomAngleOffset(10);
   emitter->setRandomArc(0);
   for (const Case& c : cases)
   {
      setConstant(effect->mEmissionAngle.base, c.emissionAngle);
      emitter->setOrientationMode(c.orientation);
      const k2dParticleNode* particle = emitter->createParticle();
      SCOPED_TRACE(testing::Message() << "angle " << c.emissionAngle << " mode " << c.orientation);
      EXPECT_POINT_NEAR(c.velocity.x, c.velocity.y, particle->velocity, 1e-4f);
      EXPECT_NEAR(c.rotation, particle->rotation, 1e-3f);
   }
}

TEST_F(K2DParticleSimulation, KeptAlignedParticlesTurnWithTheirVelocity)
{
   emitter->stopEmission();
   emitter->setOrientationMode(k2dParticleEmitter::OrientAligned);
   emitter->setKeepAligned(true);
   emitter->setAlignAngleOffset(10);
   k2dParticleNode* particle = emitter->createParticle();
   // Set by hand before each update, the velocity alone decides the turn. Counting its direction
   // as an emission angle (0, 90, 180, 270), the rotation expected is minus that angle less the
   // offset of 10, so 90 gives -100. It is not wrapped, and its sign differs from the rotation
   // given at birth.
   const struct
   {
      Point2F velocity;
      F32 rotation;
   } cases[] = {{{0, -5}, -10}, {{5, 0}, -100}, {{0, 5}, -190}, {{-5, 0}, -280}};
   for (const auto& c : cases)
   {
      particle->velocity = c.velocity;
      update();
      EXPECT_NEAR(c.rotation, particle->rotation, 1e-3f);
   }
}

TEST_F(K2DParticleSimulation, TheMatrixIsRebuiltOnlyOnSpinOrSizeChange)
{
   struct Case
   {
      const char* what;
      F32 spin;
      F32 sizeAtEnd;
      bool rebuilt;
   };
   const Case cases[] = {
      {"still", 0, 1, false},
      {"spinning", 90, 1, true},
      {"growing", 0, 2, true},
   };
   emitter->stopEmission();
   for (const Case& c : cases)
   {
      setConstant(emitter->mSpin.base, c.spin);
      emitter->mSizeX.life.clearDataKeys();
      emitter->mSizeX.life.addDataKey(1.0f, c.sizeAtEnd);
      k2dParticleNode* particle = emitter->createParticle();
      // Written after the birth, so only the update can replace it. If the marker survives, the
      // update skipped the rebuild.
      const Matrix2F marker(7, 7, 7, 7);
      particle->matrix = marker;
      update();
      EXPECT_EQ(c.rebuilt, particle->matrix != marker) << c.what;
      emitter->dropAllParticles();
   }
}

TEST_F(K2DParticleSimulation, MotionAddsVelocityTimesSpeedAndFixedForce)
{
   emitter->stopEmission();
   setConstant(effect->mEmissionAngle.base, 90.0f);
   setConstant(effect->mEmissionArc.base, 0.0f);
   setConstant(emitter->mFixedForce.base, 100.0f);
   emitter->setFixedForceAngle(180.0f);
   k2dParticleNode* particle = emitter->createParticle();
   update();
   // velocity (5, 0) + direction (0, 1) x 100 x tick, moved by speed 10.
   EXPECT_POINT_NEAR(5.0f, 100.0f * tick, particle->velocity, 1e-4f);
   // The force is added to the velocity before the move: y velocity becomes 100 x 0.032 = 3.2, and
   // y moves 3.2 x 10 x 0.032 = 1.024 in the same tick. Moving first would leave y at 0. Speed
   // scales the distance covered, not the stored velocity.
   EXPECT_POINT_NEAR(5.0f * 10.0f * tick, 100.0f * tick * 10.0f * tick, particle->position, 1e-4f);
}

TEST_F(K2DParticleSimulation, InterpolationBlendsThePreviousAndCurrentTick)
{
   setConstant(effect->mEmissionAngle.base, 90.0f);
   setConstant(effect->mEmissionArc.base, 0.0f);
   ASSERT_TRUE(effect->playEffect(true));
   emitter->stopEmission();
   k2dParticleNode* particle = emitter->createParticle();
   scene->processTick();
   const Point2F previous = particle->previousTickPosition;
   const Point2F current = particle->currentTickPosition;
   // The tick moves the particle 5 x 10 x 0.032 = 1.6 units. Without a clear gap between the two
   // positions, the blends below would pass whatever their weights.
   ASSERT_GT(current.x - previous.x, 1.0f);

   // The argument is the share of the previous tick, not of the current one: 0.25 gives 0 x 0.25 +
   // 1.6 x 0.75 = 1.2.
   effect->interpolateTick(0.25f);
   EXPECT_POINT_NEAR(previous.x * 0.25f + current.x * 0.75f, 0.0f, particle->renderPosition, 1e-4f);
   // The corners follow the render position.
   EXPECT_NEAR(particle->renderPosition.x - particle->size.x * 0.5f, particle->worldCorners[0].x, 1e-4f);

   Con::writeBoolVariable("$pref::K2D::disableParticleInterpolation", true);
   effect->interpolateTick(0.75f);
   // With interpolation off, the call leaves the render position from the earlier call at 1.2. A
   // blend at 0.75 would have moved it back to 0.4.
   EXPECT_POINT_NEAR(previous.x * 0.25f + current.x * 0.75f, 0.0f, particle->renderPosition, 1e-4f);
}

class K2DParticleCollisions : public K2DParticleSimulation
{
protected:
   void SetUp() override
   {
      K2DParticleSimulation::SetUp();
      // A wall whose left face is at x = 10.
      wall = join<k2dSceneObject>(Point2F(11, 0), Point2F(2, 40));
      effect->setUseEffectCollisions(false);
      emitter->stopEmission();
   }

   // A particle at (9, 0) moving 50 units a second along (5, 3) x speed 10.
   k2dParticleNode* particleBeforeTheWall()
   {
      // One tick would carry the particle 1.6 units, from x = 9 to 10.6, so it crosses the face at
      // x = 10 within a single sweep. A much lower speed would stop short of the wall and make the
      // collision cases meaningless.
      k2dParticleNode* particle = emitter->createParticle();
      particle->position = Point2F(9, 0);
      particle->velocity = Point2F(5, 3);
      particle->speed = 10.0f;
      return particle;
   }

   k2dSceneObject* wall = nullptr;
};

TEST_F(K2DParticleCollisions, ResponseModesAgainstAWall)
{
   struct Case
   {
      S32 response;
      F32 restitution;
      bool survives;
      Point2F velocity;
   };
   // Bounce takes 2 x restitution x 5 off the velocity into the wall: 5 - 10 = -5 at 1, and 5 - 5
   // = 0 at 0.5. The 3 along the wall is untouched. Rigid keeps the whole velocity, though the
   // particle still stops at the face. The velocity in the Kill row is not read.
   const Case cases[] = {
      {k2dPhysics::ResponseBounce, 1.0f, true, {-5, 3}},
      {k2dPhysics::ResponseBounce, 0.5f, true, {0, 3}},
      {k2dPhysics::ResponseClamp, 1.0f, true, {0, 3}},
      {k2dPhysics::ResponseSticky, 1.0f, true, {0, 0}},
      {k2dPhysics::ResponseRigid, 1.0f, true, {5, 3}},
      {k2dPhysics::ResponseKill, 1.0f, false, {0, 0}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "response " << c.response << " restitution " << c.restitution);
      effect->getPhysics().setCollisionResponse(c.response);
      effect->getPhysics().setRestitution(c.restitution);
      k2dParticleNode* particle = particleBeforeTheWall();
      EXPECT_TRUE(emitter->processCollisions(*effect, tick));
      ASSERT_EQ(c.survives ? 1u : 0u, emitter->getLiveCount());
      // A killed particle has gone back to the pool, so its pointer must not be read past this
      // point.
      if (!c.survives)
         continue;
      EXPECT_TRUE(particle->collided);
      // Stopped where the sweep met the wall's face.
      EXPECT_NEAR(10.0f, particle->position.x, 1e-3f);
      EXPECT_POINT_NEAR(c.velocity.x, c.velocity.y, particle->velocity, 1e-4f);
      // The next step does not move a particle that collided.
      const Point2F atHit = particle->position;
      update();
      EXPECT_POINT_NEAR(atHit.x, atHit.y, particle->position, 1e-6f);
      emitter->dropAllParticles();
   }
}

TEST_F(K2DParticleCollisions, AParticleThatMissesIsNotMarked)
{
   k2dParticleNode* particle = particleBeforeTheWall();
   particle->velocity = Point2F(-5, 0);
   EXPECT_FALSE(emitter->processCollisions(*effect, tick));
   EXPECT_FALSE(particle->collided);
   // The collision pass leaves a particle that hits nothing where it is; moving it is the work of
   // the emitter's update.
   EXPECT_POINT_NEAR(9, 0, particle->position, 1e-6f);
}

TEST_F(K2DParticleCollisions, TheTickRunsTheParticlePassOnlyWithoutEffectCollisions)
{
   effect->setCollisionActive(true, false);
   ASSERT_TRUE(effect->playEffect(true));
   emitter->stopEmission();
   for (bool effectCollisions : {true, false})
   {
      effect->setUseEffectCollisions(effectCollisions);
      k2dParticleNode* particle = particleBeforeTheWall();
      // The particle crosses the wall's face during this tick in both rounds. The effect's own box
      // ends at x = 5, well short of the wall, so the mark can come only from the particle pass.
      scene->processTick();
      EXPECT_EQ(!effectCollisions, particle->collided) << effectCollisions;
      emitter->dropAllParticles();
   }
}

TEST_F(K2DParticleSimulation, FastForwardsRefuseTimesAndStepsThatAreNotNumbersOrTooManyToCount)
{
   struct Case
   {
      bool peakSearch;
      F32 time;
      F32 step;
      const char* warning;
   };
   const F32 nan = std::nanf("");
   const F32 infinity = HUGE_VALF;
   // Time is checked before the step, so two infinities report the time. Finite values can still
   // fail together: 1e30 / 0.25 is 4e30 steps, far beyond an integer counter, and 3e38 / 0.001
   // overflows F32 to infinity. Both report the step.
   const Case cases[] = {
      {false, nan, 0.5f, "k2dParticleEffect::MoveEffectTo() - Move-Time is invalid!"},
      {false, 1.0f, nan, "k2dParticleEffect::MoveEffectTo() - Time-Step is invalid!"},
      {false, infinity, 0.5f, "k2dParticleEffect::MoveEffectTo() - Move-Time is invalid!"},
      {false, infinity, infinity, "k2dParticleEffect::MoveEffectTo() - Move-Time is invalid!"},
      {false, 1e30f, 0.25f, "k2dParticleEffect::MoveEffectTo() - Time-Step is invalid!"},
      {true, nan, 0.5f, "k2dParticleEffect::findParticlePeak() - Search-Time is invalid!"},
      {true, 1.0f, nan, "k2dParticleEffect::findParticlePeak() - Time-Step is invalid!"},
      {true, infinity, 0.5f, "k2dParticleEffect::findParticlePeak() - Search-Time is invalid!"},
      {true, 3e38f, 0.001f, "k2dParticleEffect::findParticlePeak() - Time-Step is invalid!"},
   };
   // A refused fast-forward leaves the effect playing where it was.
   ASSERT_TRUE(effect->playEffect(true));
   // Waits for the first birth, so age and live count are both above 0 and a refused call that
   // restarted or cleared the effect would show.
   while (emitter->getLiveCount() == 0)
      scene->processTick();
   const U32 liveCount = emitter->getLiveCount();
   const F32 effectAge = effect->getEffectAge();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.warning);
      SCOPED_TRACE(c.time);
      U32 peakCount = 7;
      F32 peakTime = 7.0f;
      OutputCapture capture;
      const bool result = c.peakSearch ? effect->findParticlePeak(c.time, c.step, 5, peakCount, peakTime)
                                       : effect->moveEffectTo(c.time, c.step, peakCount, peakTime);
      EXPECT_FALSE(result);
      EXPECT_EQ(std::vector<std::string>{c.warning}, capture.texts());
      EXPECT_TRUE(effect->getIsEffectPlaying());
      EXPECT_EQ(effectAge, effect->getEffectAge());
      EXPECT_EQ(liveCount, emitter->getLiveCount());
   }
}

TEST_F(K2DParticleSimulation, APeakSearchOfMoreStepsThanThirtyTwoBitsCountStopsAtItsLimit)
{
   // One particle a step of 0.25 s, each living 2 s; 2^30 s makes 2^32 steps.
   setConstant(emitter->mQuantity.base, 4.0f);
   setConstant(emitter->mParticleLife.base, 2.0f);
   U32 peakCount = 0;
   F32 peakTime = 0.0f;
   // 2^32 steps wrap to 0 in a 32-bit counter, and the search would then end with no peak. Counted
   // properly, it stops at the limit of 3 particles after three steps, 0.75 s, before the first of
   // them can die at 2 s.
   ASSERT_TRUE(effect->findParticlePeak(1073741824.0f, 0.25f, 3, peakCount, peakTime));
   EXPECT_EQ(3u, peakCount);
   EXPECT_FLOAT_EQ(0.75f, peakTime);
   EXPECT_FALSE(effect->getIsEffectPlaying());
}

TEST_F(K2DParticleSimulation, AParticleOfATypeNoTableNamesIsBornAtTheEffect)
{
   // A record that held a particle far away is taken again.
   emitter->stopEmission();
   // The far position stays in the freed record. If a birth with an unknown type set no position
   // at all, the new particle would appear at (500, 600).
   emitter->createParticle()->position = Point2F(500, 600);
   emitter->dropAllParticles();
   effect->setPosition(Point2F(3, 4));
   emitter->setEmitterType(9);
   EXPECT_POINT_NEAR(3, 4, emitter->createParticle()->position, 1e-5f);
}
