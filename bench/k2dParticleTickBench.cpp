// Particles per tick, headless:
// - ParticleTick/N/graphs: one effect with one emitter held at N live
//   particles (1,000, 10,000, 100,000: rate N per second, lifetime 1 s), the
//   effect's integrateObject per tick; "ns/particle" is the tick's time over
//   the live count. graphs 0: the emitter's default single-key graphs;
//   graphs 1: two-key life graphs on size, speed, spin, colour and
//   visibility, with spin and random motion.
// - ParticleTickFloor/N/graphs: a bare loop over a plain array of as many
//   particles that ages, moves, spins and fades each one with the same
//   per-particle arithmetic, the graph values fixed for the tick.
//   Targets: graphs 0 at most 2x the floor and under 0.2 us a particle;
//   graphs 1 at most 4x and under 0.5 us.
// - ParticleCollisions: the collision pass of 1,000 particles against 100
//   objects; "ns/particle" per particle.
// - ParticleBurst: 50,000 particles made at once from an empty pool.
#include "benchConsole.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "math/mathScalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr F32 tick = k2dSceneGraph::TickSeconds;

void setConstant(k2dGraphField& graph, F32 value)
{
   graph.clearDataKeys();
   graph.addDataKey(0.0f, value);
}

void setLife(k2dGraphField& graph, F32 start, F32 end)
{
   setConstant(graph, start);
   graph.addDataKey(1.0f, end);
}

struct ParticleScene
{
   ParticleScene()
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      effect = new k2dParticleEffect;
      effect->addToSimulation();
      scene->addToScene(effect, false);
      emitter = effect->addEmitter(nullptr);
   }
   ~ParticleScene() { scene->deleteSelf(); }

   void hold(U32 liveCount, bool lifeGraphs)
   {
      // The emitter's own bound stops at 1,000 a second.
      emitter->mQuantity.base.setBounds(1000.0f, 0.0f, 1.0e6f, F32(liveCount));
      setConstant(emitter->mParticleLife.base, 1.0f);
      if (lifeGraphs)
      {
         setLife(emitter->mSizeX.life, 1.0f, 0.5f);
         setLife(emitter->mSpeed.life, 1.0f, 0.2f);
         setLife(emitter->mSpin.life, 1.0f, 2.0f);
         setLife(emitter->mRedLife.graph, 1.0f, 0.3f);
         setLife(emitter->mGreenLife.graph, 0.5f, 1.0f);
         setLife(emitter->mBlueLife.graph, 0.2f, 0.8f);
         setLife(emitter->mVisibilityLife.graph, 1.0f, 0.0f);
         setConstant(emitter->mSpin.base, 90.0f);
         setConstant(emitter->mRandomMotion.base, 20.0f);
      }
      effect->playEffect(true);
      // A little over one lifetime: births and deaths balance.
      for (int i = 0; i < 40; ++i)
         advance();
   }

   void advance()
   {
      time += tick;
      effect->integrateObject(time, tick);
   }

   k2dSceneGraph* scene = nullptr;
   k2dParticleEffect* effect = nullptr;
   k2dParticleEmitter* emitter = nullptr;
   F32 time = 0;
};

void ParticleTick(benchmark::State& state)
{
   ParticleScene particles;
   particles.hold(U32(state.range(0)), state.range(1) != 0);
   U64 particleTicks = 0;
   for (auto _ : state)
   {
      particles.advance();
      particleTicks += particles.emitter->getLiveCount();
   }
   state.SetItemsProcessed(int64_t(particleTicks));
   state.counters["ns/particle"] = benchmark::Counter(
      F64(particleTicks) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   state.counters["live"] = F64(particles.emitter->getLiveCount());
}
BENCHMARK(ParticleTick)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

struct PlainParticle
{
   F32 age, lifetime;
   F32 x, y, vx, vy;
   F32 rotation, spin, baseSpin;
   F32 width, baseWidth, speed, baseSpeed;
   F32 red, green, blue, alpha;
   F32 corners[8];
};

// Lifetime fractions through two-key graphs: value a at 0, b at 1.
inline F32 lerp(F32 a, F32 b, F32 f)
{
   return (1 - f) * a + f * b;
}

void ParticleTickFloor(benchmark::State& state)
{
   const size_t count = size_t(state.range(0));
   const bool lifeGraphs = state.range(1) != 0;
   std::vector<PlainParticle> particles(count);
   for (size_t i = 0; i < count; ++i)
   {
      PlainParticle& p = particles[i];
      p = PlainParticle{};
      p.lifetime = 1.0f;
      p.age = F32(i) / F32(count);
      p.vx = 5.0f;
      p.baseSpin = lifeGraphs ? 90.0f : 0.0f;
      p.baseWidth = 2.0f;
      p.baseSpeed = 10.0f;
   }
   U64 particleTicks = 0;
   for (auto _ : state)
   {
      for (PlainParticle& p : particles)
      {
         p.age += tick;
         if (p.age > p.lifetime)
            p.age -= p.lifetime;
         const F32 f = p.age / p.lifetime;
         const F32 sizeLife = lifeGraphs ? lerp(1.0f, 0.5f, f) : 1.0f;
         p.width = std::min(std::max(sizeLife * p.baseWidth, 0.0f), 1000.0f);
         p.speed = std::min(std::max((lifeGraphs ? lerp(1.0f, 0.2f, f) : 1.0f) * p.baseSpeed, 0.0f), 1000.0f);
         p.spin = (lifeGraphs ? lerp(1.0f, 2.0f, f) : 1.0f) * p.baseSpin;
         p.red = lifeGraphs ? lerp(1.0f, 0.3f, f) : 1.0f;
         p.green = lifeGraphs ? lerp(0.5f, 1.0f, f) : 1.0f;
         p.blue = lifeGraphs ? lerp(0.2f, 0.8f, f) : 1.0f;
         p.alpha = lifeGraphs ? lerp(1.0f, 0.0f, f) : 1.0f;
         if (lifeGraphs)
         {
            p.vx += randomRangeF32(-10.0f, 10.0f) * tick;
            p.vy += randomRangeF32(-10.0f, 10.0f) * tick;
         }
         p.x += p.vx * p.speed * tick;
         p.y += p.vy * p.speed * tick;
         p.rotation = std::fmod(p.rotation + p.spin * tick, 360.0f);
         const F32 r = p.rotation * kPiF32 / 180.0f;
         const F32 c = std::cos(r) * p.width;
         const F32 s = std::sin(r) * p.width;
         const F32 half[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
         for (int k = 0; k < 4; ++k)
         {
            p.corners[2 * k] = c * half[k][0] + s * half[k][1] + p.x;
            p.corners[2 * k + 1] = -s * half[k][0] + c * half[k][1] + p.y;
         }
      }
      benchmark::ClobberMemory();
      particleTicks += count;
   }
   state.SetItemsProcessed(int64_t(particleTicks));
   state.counters["ns/particle"] = benchmark::Counter(
      F64(particleTicks) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ParticleTickFloor)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void ParticleCollisions(benchmark::State& state)
{
   ParticleScene particles;
   // 100 objects in a 10 x 10 grid, 20 units apart; particles pass between.
   for (int i = 0; i < 100; ++i)
   {
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setPosition(Point2F(F32(i % 10) * 20.0f - 90.0f, F32(i / 10) * 20.0f - 90.0f));
      object->setSize(Point2F(4, 4));
      particles.scene->addToScene(object, false);
   }
   particles.emitter->setEmitterType(k2dParticleEmitter::TypeArea);
   particles.effect->setSize(Point2F(200, 200));
   particles.effect->getPhysics().setCollisionResponse(k2dPhysics::ResponseBounce);
   particles.scene->processTick();
   particles.emitter->stopEmission();
   for (int i = 0; i < 1000; ++i)
      particles.emitter->createParticle();
   for (auto _ : state)
      benchmark::DoNotOptimize(particles.emitter->processCollisions(*particles.effect, tick));
   const F64 perPass = F64(particles.emitter->getLiveCount());
   state.SetItemsProcessed(int64_t(F64(state.iterations()) * perPass));
   state.counters["ns/particle"] = benchmark::Counter(
      F64(state.iterations()) * perPass * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ParticleCollisions)->Unit(benchmark::kMicrosecond);

void ParticleBurst(benchmark::State& state)
{
   for (auto _ : state)
   {
      state.PauseTiming();
      auto* particles = new ParticleScene;
      particles->emitter->stopEmission();
      state.ResumeTiming();
      for (int i = 0; i < 50000; ++i)
         particles->emitter->createParticle();
      state.PauseTiming();
      delete particles;
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(ParticleBurst)->Unit(benchmark::kMillisecond);
} // namespace
