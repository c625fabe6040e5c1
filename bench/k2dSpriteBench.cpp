// Korval's own share of drawing sprites, headless, with every GL entry point
// on a function that does nothing:
// - SpriteFrame/N: one frame of the LOVE comparison's scene (N animated 8 x 8
//   sprites at fixed-seed random places and rotations in an 800 x 600 view,
//   one layer, each cycling a 16-frame animation of a 128 x 128 sheet at 16
//   frames per second from a random start): the scene's tick and its
//   renderView, which draws every sprite through the quad batch. Floor: SpriteFrameFloor/N fills the
//   same client arrays with the same quads (corners, texture coordinates,
//   colours) and makes the same stubbed draw calls. Target: at most 2x the
//   floor and 0.3 us per sprite per frame.
// - ControllerUpdates: 100,000 controller updates of a 32 ms tick. Floor:
//   PlayTimeFloor advances as many float play times and picks the frame by
//   one division each. Target: at most 3x the floor, under 50 ns each.
// - ScriptFrameChange: a tick of 5,000 animated sprites raising
//   "onFrameChange" in script, for the cost of the callbacks.
#include "benchStubbedGL.h"
#include "k2dBenchGame.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "math/randomLCG.h"
#include "platform/glBinding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The sheet's map and animation, made once for the run: 16 cells of 32 x 32,
// one animation of all 16 at 16 per second.
k2dBenchGame& world()
{
   static k2dBenchGame made("img/sheet.png", 128, 128, 32, 32,
                            "$pref::K2D::imageMapFixedMaxTextureSize = 1024;"
                            "datablock k2dImageMapDatablock(BenchSheet) { imageName = \"img/sheet\"; cellWidth = 32;"
                            " cellHeight = 32; };"
                            "datablock k2dAnimationDatablock(BenchCycle) { imageMap = BenchSheet; animationTime = 1;"
                            " randomStart = 1; };");
   return made;
}

struct SpritePlacement
{
   Point2F position;
   F32 rotation;
};

std::vector<SpritePlacement> placements(U32 count)
{
   MRandomLCG random(1234);
   std::vector<SpritePlacement> out(count);
   for (SpritePlacement& placement : out)
   {
      placement.position = Point2F(4 + random.nextUnitFloat() * 792, 4 + random.nextUnitFloat() * 592);
      placement.rotation = random.nextUnitFloat() * 360;
   }
   return out;
}

struct SpriteScene
{
   SpriteScene(U32 count, const char* scriptClass = nullptr)
   {
      world();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      for (const SpritePlacement& placement : placements(count))
      {
         auto* sprite = new k2dAnimatedSprite;
         if (scriptClass)
            sprite->assignFieldValue(StringTable::intern("class"), nullptr, scriptClass);
         sprite->addToSimulation();
         sprite->setSize(Point2F(8, 8));
         sprite->setPosition(placement.position);
         sprite->setRotation(placement.rotation);
         scene->addToScene(sprite, false);
         sprite->playAnimation("BenchCycle", false, -1, false);
         sprites.push_back(sprite);
      }
   }
   ~SpriteScene() { scene->deleteSelf(); }

   void tick() { scene->processTick(); }
   void draw()
   {
      k2dDebugStats stats;
      scene->renderView(RectF(0, 0, 800, 600), U32(-1), U32(-1), stats);
   }

   k2dSceneGraph* scene = nullptr;
   std::vector<k2dAnimatedSprite*> sprites;
};

void SpriteFrame(benchmark::State& state)
{
   SpriteScene sprites(U32(state.range(0)));
   StubbedGL gl;
   for (auto _ : state)
   {
      sprites.tick();
      sprites.draw();
   }
   state.counters["s/sprite"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(SpriteFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same quads straight into client arrays: per sprite its four rotated
// corners, the coordinates of its frame, a white colour; a draw call per 228.
void SpriteFrameFloor(benchmark::State& state)
{
   const U32 count = U32(state.range(0));
   // The corners stand still, as the sprites do.
   std::vector<Point2F> corners;
   for (const SpritePlacement& place : placements(count))
   {
      const F32 radians = place.rotation * 0.0174533f;
      const F32 c = std::cos(radians) * 4;
      const F32 s = std::sin(radians) * 4;
      const Point2F& p = place.position;
      corners.insert(corners.end(), {Point2F(p.x - c + s, p.y - s - c), Point2F(p.x + c + s, p.y + s - c),
                                     Point2F(p.x + c - s, p.y + s + c), Point2F(p.x - c - s, p.y - s + c)});
   }
   std::vector<F32> playTimes(count);
   MRandomLCG random(99);
   for (F32& time : playTimes)
      time = random.nextUnitFloat();
   std::vector<k2dQuadBatch::Vertex> vertices(1023 * 4);
   std::vector<k2dQuadBatch::VertexColour> colours(1023 * 4);
   StubbedGL gl;
   for (auto _ : state)
   {
      U32 filled = 0;
      auto drawFilled = [&]() {
         glEnableClientState(GL_VERTEX_ARRAY);
         glBindTexture(GL_TEXTURE_2D, 1);
         for (U32 done = 0; done < filled; done += 228)
         {
            glVertexPointer(2, GL_FLOAT, 16, &vertices[done * 4].x);
            glTexCoordPointer(2, GL_FLOAT, 16, &vertices[done * 4].u);
            glColorPointer(4, GL_FLOAT, 16, &colours[done * 4].red);
            glDrawElements(GL_TRIANGLES, GLsizei(std::min(filled - done, 228u) * 6), GL_UNSIGNED_SHORT,
                           k2dQuadBatch::indexTable());
         }
         glDisableClientState(GL_VERTEX_ARRAY);
         filled = 0;
      };
      for (U32 i = 0; i < count; ++i)
      {
         playTimes[i] += 0.032f;
         const U32 frame = U32(std::fmod(playTimes[i], 1.0f) / 0.0625f) & 15;
         const F32 left = F32(frame & 3) * 0.25f;
         const F32 top = F32(frame >> 2) * 0.25f;
         const Point2F* q = &corners[i * 4];
         k2dQuadBatch::Vertex* v = &vertices[filled * 4];
         v[0] = {q[0].x, q[0].y, left, top};
         v[1] = {q[3].x, q[3].y, left, top + 0.25f};
         v[2] = {q[1].x, q[1].y, left + 0.25f, top};
         v[3] = {q[2].x, q[2].y, left + 0.25f, top + 0.25f};
         for (U32 k = 0; k < 4; ++k)
            colours[filled * 4 + k] = {1, 1, 1, 1};
         if (++filled == 1023)
            drawFilled();
      }
      drawFilled();
      benchmark::DoNotOptimize(vertices.data());
   }
   state.counters["s/sprite"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
BENCHMARK(SpriteFrameFloor)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

constexpr U32 ControllerCount = 100000;

void ControllerUpdates(benchmark::State& state)
{
   world();
   // In one array, as a particle emitter keeps them.
   std::unique_ptr<k2dAnimationController[]> controllers(new k2dAnimationController[ControllerCount]);
   for (U32 i = 0; i < ControllerCount; ++i)
      controllers[i].playAnimation("BenchCycle", false, -1, false);
   for (auto _ : state)
      for (U32 i = 0; i < ControllerCount; ++i)
         benchmark::DoNotOptimize(controllers[i].updateAnimation(0.032f));
   state.counters["s/update"] = benchmark::Counter(double(ControllerCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(ControllerUpdates)->Unit(benchmark::kMillisecond);

void PlayTimeFloor(benchmark::State& state)
{
   std::vector<F32> playTimes(ControllerCount, 0.0f);
   std::vector<S32> frames(ControllerCount, 0);
   for (auto _ : state)
   {
      for (U32 i = 0; i < ControllerCount; ++i)
      {
         playTimes[i] += 0.032f;
         frames[i] = S32(std::fmod(playTimes[i], 1.0f) / 0.0625f);
      }
      benchmark::DoNotOptimize(frames.data());
   }
   state.counters["s/update"] = benchmark::Counter(double(ControllerCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(PlayTimeFloor)->Unit(benchmark::kMillisecond);

void ScriptFrameChange(benchmark::State& state)
{
   world();
   Con::evaluateText("function BenchChanger::onFrameChange(%this, %index) { $benchFrameChanges++; }");
   SpriteScene sprites(5000, "BenchChanger");
   for (k2dAnimatedSprite* sprite : sprites.sprites)
      sprite->setFrameChangeCallback(true);
   for (auto _ : state)
      sprites.tick();
   state.counters["callbacks/tick"] =
      benchmark::Counter(Con::readFloatVariable("$benchFrameChanges", 0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ScriptFrameChange)->Unit(benchmark::kMillisecond);
} // namespace
