// The particle emitter's data and the effect's ownership of it: the graphs
// and settings an effect gives the emitters it attaches, the quad corners
// from the pivot, the particle pool and the settings that drop or move
// particles; and emitters deleted from outside, copied, cleared and left in
// the root group at shut-down, each destroyed exactly once.
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of expected values, matched by position against the emitter's graph directory. The
// defaultValue is checked twice: as the graph's default and as the value of the single key a fresh
// graph holds.
struct GraphBounds
{
   const char* name;
   F32 maxTime, minValue, maxValue, defaultValue;
};

// An emitter that counts its destructions.
struct CountedEmitter : k2dParticleEmitter
{
   ~CountedEmitter() override { ++destroyed; }
   static int destroyed;
};
int CountedEmitter::destroyed = 0;

// Takes the ids in list order. Ids can still be looked up with Sim::findObjectById after the
// emitters are gone, where stored pointers would dangle.
std::vector<SimId> emitterIds(const k2dParticleEffect& effect)
{
   std::vector<SimId> ids;
   for (U32 i = 0; i < effect.getEmitterCount(); ++i)
      ids.push_back(effect.getEmitterId(S32(i)));
   return ids;
}
} // namespace

class K2DParticleEmitter : public SimTest
{
};

TEST_F(K2DParticleEmitter, AttachGivesTheGraphsTheirBoundsInDirectoryOrder)
{
   // The order of the rows is part of the test, because row i is compared with directory entry i.
   // The "_life" graphs end at time 1, the others at 1000.
   const GraphBounds expected[] = {
      {"particlelife_base", 1000, 0, 1000, 2},     {"particlelife_var", 1000, 0, 2000, 0},
      {"quantity_base", 1000, 0, 1000, 10},        {"quantity_var", 1000, 0, 2000, 0},
      {"sizex_base", 1000, 0, 1000, 2},            {"sizex_var", 1000, 0, 2000, 0},
      {"sizex_life", 1, -100, 100, 1},             {"sizey_base", 1000, 0, 1000, 2},
      {"sizey_var", 1000, 0, 2000, 0},             {"sizey_life", 1, -100, 100, 1},
      {"speed_base", 1000, 0, 1000, 10},           {"speed_var", 1000, 0, 2000, 0},
      {"speed_life", 1, -100, 100, 1},             {"spin_base", 1000, -3600, 3600, 0},
      {"spin_var", 1000, 0, 2000, 0},              {"spin_life", 1, -100, 100, 1},
      {"fixedforce_base", 1000, -1000, 1000, 0},   {"fixedforce_var", 1000, 0, 2000, 0},
      {"fixedforce_life", 1, -100, 100, 1},        {"randommotion_base", 1000, 0, 1000, 0},
      {"randommotion_var", 1000, 0, 2000, 0},      {"randommotion_life", 1, -100, 100, 1},
      {"emissionforce_base", 1000, -1000, 1000, 5}, {"emissionforce_var", 1000, 0, 2000, 0},
      {"emissionangle_base", 1000, -3600, 3600, 0}, {"emissionangle_var", 1000, 0, 720, 0},
      {"emissionarc_base", 1000, 0, 360, 360},     {"emissionarc_var", 1000, 0, 720, 0},
      {"red_life", 1, 0, 1, 1},                    {"green_life", 1, 0, 1, 1},
      {"blue_life", 1, 0, 1, 1},                   {"visibility_life", 1, 0, 1, 1},
   };
   auto* effect = make<k2dParticleEffect>();
   OutputCapture capture;
   k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
   ASSERT_NE(nullptr, emitter);
   EXPECT_TRUE(capture.lines().empty());
   const Vector<k2dGraphDirectory::Entry>& entries = emitter->graphs().entries();
   // Stops the test on a wrong count, since the loop indexes the 32 rows of the table with the
   // directory's own count.
   ASSERT_EQ(32u, entries.count());
   for (U32 i = 0; i < entries.count(); ++i)
   {
      const GraphBounds& want = expected[i];
      const k2dGraphField& graph = *entries[i].graph;
      EXPECT_STREQ(want.name, entries[i].name);
      EXPECT_EQ(want.maxTime, graph.getMaxTime()) << want.name;
      EXPECT_EQ(want.minValue, graph.getMinValue()) << want.name;
      EXPECT_EQ(want.maxValue, graph.getMaxValue()) << want.name;
      EXPECT_EQ(want.defaultValue, graph.getDefaultValue()) << want.name;
      ASSERT_EQ(1u, graph.getDataKeyCount()) << want.name;
      EXPECT_EQ(want.defaultValue, graph.getDataKeyValue(0)) << want.name;
      // Two names bound to one field could pass the value checks: sizex_base and sizey_base have
      // the same bounds and default. Comparing the addresses with the earlier entries catches
      // that.
      for (U32 j = 0; j < i; ++j)
         EXPECT_NE(entries[j].graph, entries[i].graph) << want.name;
   }
   EXPECT_STREQ("Emitter_1", emitter->getEmitterName());
   EXPECT_EQ(effect, emitter->getParentEffect());
   EXPECT_TRUE(emitter->getFixedAspect());
   EXPECT_EQ(k2dParticleEmitter::OrientFixed, emitter->getOrientationMode());
   EXPECT_EQ(k2dParticleEmitter::TypePoint, emitter->getEmitterType());
   EXPECT_EQ(360.0f, emitter->getRandomArc());
   EXPECT_EQ(0.0f, emitter->getFixedForceDirection().x);
   EXPECT_EQ(-1.0f, emitter->getFixedForceDirection().y);
   EXPECT_TRUE(emitter->getBlendingEnabled());
   EXPECT_EQ(0x302, emitter->getSrcBlendFactor());
   EXPECT_EQ(0x303, emitter->getDstBlendFactor());
   EXPECT_TRUE(emitter->getUseEffectEmission());
   EXPECT_TRUE(emitter->getCollisionStatus());
}

TEST_F(K2DParticleEmitter, QuadCornersAndForceDirectionFollowTheirSettings)
{
   auto* effect = make<k2dParticleEffect>();
   k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
   struct Case
   {
      Point2F pivot;
      Point2F corners[4];
   };
   // A corner is the unit square's corner minus the pivot. With the pivot (0.25, 1), corner 0 is
   // (0 - 0.25, 0 - 1) = (-0.25, -1) and corner 2 is (1 - 0.25, 1 - 1) = (0.75, 0). These
   // fractions are exact in binary, which lets the loop compare with EXPECT_EQ.
   const Case cases[] = {
      {{0.5f, 0.5f}, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
      {{0, 0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {{0.25f, 1}, {{-0.25f, -1}, {0.75f, -1}, {0.75f, 0}, {-0.25f, 0}}},
   };
   for (const Case& c : cases)
   {
      emitter->setPivotPoint(c.pivot);
      for (int i = 0; i < 4; ++i)
      {
         EXPECT_EQ(c.corners[i].x, emitter->getQuadCorners()[i].x) << c.pivot.x << " corner " << i;
         EXPECT_EQ(c.corners[i].y, emitter->getQuadCorners()[i].y) << c.pivot.x << " corner " << i;
      }
   }
   struct Direction
   {
      F32 angle, x, y;
   };
   // The expected direction is (sin angle, -cos angle), so 90 degrees gives (1, 0) and 180 gives
   // (0, 1). Sine and cosine of a rounded radian value miss zero slightly, hence the tolerance,
   // while the angle must come back exactly.
   for (const Direction& d : {Direction{90, 1, 0}, Direction{180, 0, 1}, Direction{270, -1, 0}})
   {
      emitter->setFixedForceAngle(d.angle);
      EXPECT_NEAR(d.x, emitter->getFixedForceDirection().x, 1e-6f) << d.angle;
      EXPECT_NEAR(d.y, emitter->getFixedForceDirection().y, 1e-6f) << d.angle;
      EXPECT_EQ(d.angle, emitter->getFixedForceAngle());
   }
}

TEST_F(K2DParticleEmitter, PoolGrowsByBlocksAndRecyclesDroppedRecords)
{
   auto* effect = make<k2dParticleEffect>();
   k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
   std::vector<k2dParticleNode*> taken;
   for (int i = 0; i < 17; ++i)
      taken.push_back(emitter->takeParticle());
   EXPECT_EQ(17u, emitter->getLiveCount());
   EXPECT_EQ(32u, emitter->getPoolCapacity());
   // A block's records come off the free stack in block order.
   EXPECT_EQ(taken[0] + 1, taken[1]);
   // The live list runs from the oldest to the newest.
   std::vector<k2dParticleNode*> walked;
   // The list is a ring through the head node: head->newer is the oldest particle, head->older the
   // newest, and the walk ends on reaching the head again.
   for (const k2dParticleNode* node = emitter->liveHead()->newer; node != emitter->liveHead(); node = node->newer)
      walked.push_back(const_cast<k2dParticleNode*>(node));
   EXPECT_EQ(taken, walked);

   // The dropped record lands on top of the free stack, so the next take returns the same address.
   // It rejoins the live list as the newest, not in its old place.
   emitter->dropParticle(taken[5]);
   EXPECT_EQ(16u, emitter->getLiveCount());
   EXPECT_EQ(taken[5], emitter->takeParticle());
   EXPECT_EQ(taken[5], emitter->liveHead()->older);

   // Settings that clear the particles, and one that keeps them.
   struct Clearing
   {
      const char* what;
      void (*apply)(k2dParticleEmitter&);
      bool clears;
   };
   // The rows run in this order on one emitter and their settings stay in force, so "shown" starts
   // from the hidden state that the row before it left.
   const Clearing settings[] = {
      {"hidden", [](k2dParticleEmitter& e) { e.setVisible(false); }, true},
      {"shown", [](k2dParticleEmitter& e) { e.setVisible(true); }, false},
      {"single particle", [](k2dParticleEmitter& e) { e.setSingleParticle(true); }, true},
      {"fixed aspect", [](k2dParticleEmitter& e) { e.setFixedAspect(false); }, false},
   };
   for (const Clearing& setting : settings)
   {
      while (emitter->getLiveCount() < 3)
         emitter->takeParticle();
      setting.apply(*emitter);
      EXPECT_EQ(setting.clears ? 0u : 3u, emitter->getLiveCount()) << setting.what;
   }
   // Clearing hands the records back to the pool without giving up its memory.
   EXPECT_EQ(32u, emitter->getPoolCapacity());
}

TEST_F(K2DParticleEmitter, AttachingPositionsMovesParticlesIntoTheEffectsFrameAndBack)
{
   auto* effect = make<k2dParticleEffect>();
   effect->setPosition(Point2F(10, -4));
   k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
   k2dParticleNode* particle = emitter->takeParticle();
   // With the effect at (10, -4), the world position (12, 1) becomes (12 - 10, 1 + 4) = (2, 5) in
   // the effect's frame, and detaching adds the effect's position back.
   particle->position = Point2F(12, 1);
   emitter->setAttachPositionToEmitter(true);
   EXPECT_EQ(2.0f, particle->position.x);
   EXPECT_EQ(5.0f, particle->position.y);
   // Setting the value it already has must not convert again; a second subtraction would give x =
   // -8.
   emitter->setAttachPositionToEmitter(true);
   EXPECT_EQ(2.0f, particle->position.x);
   emitter->setAttachPositionToEmitter(false);
   EXPECT_EQ(12.0f, particle->position.x);
   EXPECT_EQ(1.0f, particle->position.y);
}

TEST_F(K2DParticleEmitter, EmittersDeletedFromOutsideLeaveTheListBeforeCopiesAndClears)
{
   auto* effect = make<k2dParticleEffect>();
   std::vector<k2dParticleEmitter*> emitters;
   for (int i = 0; i < 3; ++i)
      emitters.push_back(effect->addEmitter(nullptr));
   const SimId goneId = emitters[1]->getId();
   emitters[1]->deleteSelf();
   EXPECT_EQ((std::vector<SimId>{emitters[0]->getId(), emitters[2]->getId()}), emitterIds(*effect));
   // Names follow the order of attaching, so the deleted middle emitter was Emitter_2; -1 means
   // that no listed emitter has the name.
   EXPECT_EQ(-1, effect->findEmitterObject("Emitter_2"));

   auto* copy = static_cast<k2dParticleEffect*>(effect->cloneWithBehaviors(false));
   ASSERT_NE(nullptr, copy);
   ASSERT_EQ(2u, copy->getEmitterCount());
   for (SimId id : emitterIds(*copy))
      EXPECT_NE(goneId, id);

   // Both lists are taken while the emitters exist. Clearing and deleting the original must
   // destroy its own emitters and leave the copy's, which go with the copy.
   const std::vector<SimId> copied = emitterIds(*copy);
   const std::vector<SimId> listed = emitterIds(*effect);
   effect->clearEmitters();
   EXPECT_EQ(0u, effect->getEmitterCount());
   for (SimId id : listed)
      EXPECT_EQ(nullptr, Sim::findObjectById(id));
   effect->deleteSelf();
   for (SimId id : copied)
      EXPECT_NE(nullptr, Sim::findObjectById(id));
   copy->deleteSelf();
   for (SimId id : copied)
      EXPECT_EQ(nullptr, Sim::findObjectById(id));
}

TEST_F(K2DParticleEmitter, AnEmitterLetGoOutlivesItsEffectWithoutAParent)
{
   auto* effect = make<k2dParticleEffect>();
   k2dParticleEmitter* kept = effect->addEmitter(nullptr);
   effect->addEmitter(nullptr);
   // The false argument detaches the emitter without destroying it. Its parent has to be reset as
   // well, or it would point at the effect deleted next.
   ASSERT_TRUE(effect->removeEmitter(kept->getId(), false));
   EXPECT_EQ(nullptr, kept->getParentEffect());
   effect->deleteSelf();
   EXPECT_TRUE(kept->isRegistered());
   EXPECT_EQ(nullptr, kept->getParentEffect());

   auto* other = make<k2dParticleEffect>();
   ASSERT_EQ(kept, other->addEmitter(kept));
   EXPECT_STREQ("Emitter_1", kept->getEmitterName());
   EXPECT_EQ(other, kept->getParentEffect());
   OutputCapture capture;
   auto* third = make<k2dParticleEffect>();
   EXPECT_EQ(nullptr, third->addEmitter(kept));
   EXPECT_EQ(std::vector<std::string>{"k2dParticleEffect::addEmitter() - Emitter (" +
                                      std::to_string(kept->getId()) + ") already belongs to an effect!"},
             capture.texts());
   EXPECT_EQ(0u, third->getEmitterCount());
}

// Uses the plain gtest base because the test body starts and closes the simulation itself.
class K2DParticleShutDown : public ::testing::Test
{
};

TEST_F(K2DParticleShutDown, EffectsAndEmittersInTheRootGroupGoOnceEach)
{
   Sim::startUp();
   CountedEmitter::destroyed = 0;
   auto* effect = new k2dParticleEffect;
   ASSERT_TRUE(effect->addToSimulation());
   Sim::rootGroup()->addObject(effect);
   effect->addEmitter(nullptr);
   std::vector<CountedEmitter*> counted;
   for (int i = 0; i < 3; ++i)
   {
      auto* emitter = new CountedEmitter;
      ASSERT_TRUE(emitter->addToSimulation());
      Sim::rootGroup()->addObject(emitter);
      // From here the emitter has two holders, the root group and the effect, and shutting down
      // reaches it through both.
      ASSERT_EQ(emitter, effect->addEmitter(emitter));
      counted.push_back(emitter);
   }
   // One let go stays in the root group alone; the others are listed by the
   // effect and members of the root group as well.
   ASSERT_TRUE(effect->removeEmitter(counted[0]->getId(), false));
   // The uncounted emitter attached first took Emitter_1, so this one was Emitter_2 and keeps the
   // name after leaving.
   EXPECT_STREQ("Emitter_2", counted[0]->getEmitterName());
   EXPECT_EQ(3u, effect->getEmitterCount());
   Sim::closeDown();
   // Two listed emitters and the one let go make 3. A double destruction would raise the count and
   // a leak would lower it. The pointers in counted are stale by now.
   EXPECT_EQ(3, CountedEmitter::destroyed);
}
