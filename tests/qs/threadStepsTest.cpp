// The pure steps of animation threads and drawing: keyframe selection,
// wrapping, quaternion blending, cross-fades and detail-map modes.
#include "qs/qsRenderState.h"
#include "qs/qsThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Runs tables of inputs with known answers through the QSThreadSteps and QSRender helpers, without
// loading a shape or drawing anything. The order follows an animation: choosing keyframes, keeping
// or wrapping the position, blending rotations, then the fades and detail-map mode used for
// drawing. The tests share no state, so a case can be added to one table without touching the
// others.
struct KeyframeCase
{
   F32 position;
   S32 keys;
   bool cyclic;
   S32 first, second;
   F32 keyPosition;
};
} // namespace

TEST(ThreadSteps, KeyframesAroundThePosition)
{
   // Without cycling, 5 keys span 4 intervals, so 0.5 lands exactly on key 2 and 1.0 uses the last
   // key twice. With cycling, 4 keys span 4 intervals because the last leads back to the first:
   // 0.9 * 4 = 3.6, which is key 3 towards key 0 at 0.6. The row just below 1.0 checks that
   // rounding never selects a key past the end.
   const KeyframeCase cases[] = {
      {1.0f, 5, false, 4, 4, 0.0f},  {0.5f, 5, false, 2, 3, 0.0f}, {0.9f, 4, true, 3, 0, 0.6f},
      {0.0f, 4, true, 0, 1, 0.0f},   {0.25f, 3, false, 0, 1, 0.5f}, {0.99999994f, 3, true, 2, 0, 1.0f},
      {0.7f, 1, false, 0, 0, 0.0f},
   };
   for (const KeyframeCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.position << " of " << c.keys << (c.cyclic ? " cyclic" : ""));
      const QSThreadSteps::Keyframes k = QSThreadSteps::selectKeyframes(c.position, c.keys, c.cyclic);
      EXPECT_EQ(c.first, k.first);
      EXPECT_EQ(c.second, k.second);
      EXPECT_NEAR(c.keyPosition, k.position, 1e-5);
      EXPECT_LT(k.first, c.keys);
      EXPECT_LT(k.second, c.keys);
   }
}

TEST(ThreadSteps, PositionsStayInsideTheSequence)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   // A cyclic position of 1 or more is expected just short of the end at 0.9999, while a
   // non-cyclic one may rest on exactly 1. NaN must become 0.
   const struct
   {
      F32 in;
      bool cyclic;
      F32 out;
   } cases[] = {{1.0f, true, 0.9999f}, {1.5f, false, 1.0f}, {-0.5f, false, 0.0f},
                {1.5f, true, 0.9999f}, {nan, false, 0.0f},  {0.25f, true, 0.25f}};
   for (const auto& c : cases)
      EXPECT_EQ(c.out, QSThreadSteps::clampPosition(c.in, c.cyclic)) << c.in;
}

TEST(ThreadSteps, CyclicWrapCountsWholeTurns)
{
   // Turns are counted downwards for negative input: -0.2 is -1 turn plus 0.8, and -1.5 is -2
   // turns plus 0.5. Counts too large for S32 are expected to stop at its limits, with position 0.
   const struct
   {
      F32 in;
      F32 out;
      S32 loops;
   } cases[] = {{1.3f, 0.3f, 1},  {-0.2f, 0.8f, -1}, {2.25f, 0.25f, 2}, {-1.5f, 0.5f, -2},
                {0.4f, 0.4f, 0},  {1e12f, 0.0f, 2147483647},            {-1e12f, 0.0f, -2147483647 - 1}};
   for (const auto& c : cases)
   {
      // No row expects 99, so a loop count left unwritten fails the comparison.
      S32 loops = 99;
      EXPECT_NEAR(c.out, QSThreadSteps::wrapCyclic(c.in, &loops), 1e-5) << c.in;
      EXPECT_EQ(c.loops, loops) << c.in;
   }
}

TEST(ThreadSteps, QuaternionBlendStaysUnitAndTakesTheShortWay)
{
   // A quarter turn about z stores the sine and cosine of half its angle, 45 degrees, and both
   // equal sqrt(0.5).
   const F32 half = std::sqrt(0.5f);
   const Quat4F identity;
   const Quat4F quarterTurn(0, 0, half, half);
   const Quat4F mid = QSThreadSteps::interpolate(identity, quarterTurn, 0.5f);
   const F32 length = std::sqrt(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w);
   EXPECT_NEAR(1.0f, length, 1e-3);
   // z and w hold the sine and cosine of the half angle, so doubling the arctangent gives the
   // whole turn.
   EXPECT_NEAR(M_PI / 4, 2.0 * std::atan2(mid.z, mid.w), 1e-3);
   // The same rotation written negated: the blend still turns by 45 degrees.
   const Quat4F negated(0, 0, 0, -1);
   // The dot product of these two inputs is negative, so a blend that ignored the sign would go
   // the long way round.
   const Quat4F viaNegated = QSThreadSteps::interpolate(negated, quarterTurn, 0.5f);
   EXPECT_NEAR(mid.z, viaNegated.z, 1e-4);
   EXPECT_NEAR(mid.w, viaNegated.w, 1e-4);
}

TEST(ThreadSteps, CrossFadeDrawsAndFades)
{
   struct Case
   {
      F32 a, b, i;
      bool hasNext;
      std::vector<std::pair<bool, F32>> draws;
   };
   // In the first row the next detail fades by (0.15 + 0.1 - 0.2) / 0.15 while the current one
   // stays full; in the second the current one has 0.05 / 0.1 = 0.5. At 0.3, beyond 0.15 + 0.1,
   // only the current one is drawn. Where both are drawn, the next one comes first.
   const Case cases[] = {
      {0.15f, 0.1f, 0.2f, true, {{true, 0.05f / 0.15f}, {false, 1.0f}}},
      {0.15f, 0.1f, 0.05f, true, {{true, 1.0f}, {false, 0.5f}}},
      {0.15f, 0.1f, 0.3f, true, {{false, 1.0f}}},
      {0.15f, 0.1f, 0.05f, false, {{false, 0.5f}}},
      {-1.0f, -1.0f, 0.0f, true, {{false, 1.0f}}},
      {-1.0f, -1.0f, 1.0f, true, {{false, 1.0f}}},
      {0.0f, 0.0f, 0.0f, true, {{true, 1.0f}, {false, 1.0f}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << " at " << c.i);
      QSRender::FadeDraw draws[2];
      const U32 count = QSRender::crossFadeDraws(c.a, c.b, c.i, 1.0f, c.hasNext, draws);
      // ASSERT ends the test on a wrong count, before the loop could index past the expected
      // draws.
      ASSERT_EQ(c.draws.size(), count);
      for (U32 k = 0; k < count; ++k)
      {
         EXPECT_EQ(c.draws[k].first, draws[k].next);
         EXPECT_NEAR(c.draws[k].second, draws[k].fade, 1e-5);
      }
   }
}

TEST(ThreadSteps, DetailMapModeFromCapabilitiesLevelAndFade)
{
   const QSRender::Capabilities none{false, false, 1}, noCombine{true, false, 4}, twoUnits{true, true, 2},
      threeUnits{true, true, 3};
   // At level 1 the expected fade is twice the intra value, at most 1: 0.2 gives 0.4, 0.475 gives
   // 0.95 and 0.8 gives 1. At level 0 the fade is full even with intra 0, and levels above 1 get
   // no detail map.
   const struct
   {
      QSRender::Capabilities caps;
      S32 level;
      F32 intra;
      QSRender::DetailMapMode mode;
      F32 fade;
   } cases[] = {
      {none, 0, 1.0f, QSRender::DetailSeparatePass, 1.0f},  {none, 2, 1.0f, QSRender::NoDetailMap, 1.0f},
      {noCombine, 1, 0.2f, QSRender::DetailSeparatePass, 0.4f},
      {twoUnits, 0, 0.0f, QSRender::DetailOneUnit, 1.0f},   {twoUnits, 1, 0.8f, QSRender::DetailOneUnit, 1.0f},
      {twoUnits, 1, 0.2f, QSRender::DetailSeparatePass, 0.4f},
      {threeUnits, 1, 0.2f, QSRender::DetailTwoUnits, 0.4f},
      {threeUnits, 1, 0.475f, QSRender::DetailSeparatePass, 0.95f},
      {threeUnits, 3, 0.2f, QSRender::NoDetailMap, 1.0f},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.intra << " units " << c.caps.textureUnits);
      F32 fade = -1;
      EXPECT_EQ(c.mode, QSRender::selectDetailMapMode(c.level, 1, c.intra, c.caps, &fade));
      // Without a detail map the fade has no use, so that column is not compared.
      if (c.mode != QSRender::NoDetailMap)
      {
         EXPECT_NEAR(c.fade, fade, 1e-6);
      }
   }
   F32 fade;
   EXPECT_EQ(QSRender::NoDetailMap, QSRender::selectDetailMapMode(0, -1, 1.0f, threeUnits, &fade));
}
