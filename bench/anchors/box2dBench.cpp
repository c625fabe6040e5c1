// The Box2D 2.4.1 anchor of the 2-D physics benchmarks: per pair, its time of
// impact and the manifold at that time on the shapes and motions korval's
// side tests; per scene, a whole world step at two body counts; and a step
// of the moving bodies of the 2-D scene's tick with every contact filtered
// out, at three body counts; and the whole world's step of both shared
// scenes at four body counts, timed step by step after a warm-up as the
// 2-D scene's colliding tick is; and the piles of circles, shallow and
// deep, poured once each with the discrete solver and with Box2D's
// defaults. Built only
// by bench/physicsCompare.sh, outside the engine's build; it links nothing of
// the engine.
#include "physicsScenes.h"
#include "triggerScenes.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using PhysicsScenes::Body;
using PhysicsScenes::Shape;

constexpr float Pi = 3.14159265f;

// Box2D's y axis points up, so a rotation turning x towards +y in the
// engine's world turns it towards -y here.
b2Vec2 toMetres(float x, float y)
{
   return b2Vec2(x / PhysicsScenes::UnitsPerMetre, -y / PhysicsScenes::UnitsPerMetre);
}

float toRadians(float degrees)
{
   return -degrees * Pi / 180.0f;
}

struct PairBody
{
   explicit PairBody(const Body& body)
   {
      circle.m_radius = PhysicsScenes::BodySize / 2.0f / PhysicsScenes::UnitsPerMetre;
      box.SetAsBox(circle.m_radius, circle.m_radius);
      shape = body.shape == Shape::Circle ? static_cast<const b2Shape*>(&circle) : &box;
      proxy.Set(shape, 0);
      sweep.localCenter.SetZero();
      sweep.c0 = toMetres(body.x, body.y);
      sweep.c = sweep.c0 + PhysicsScenes::StepSeconds * toMetres(body.velocityX, body.velocityY);
      sweep.a0 = sweep.a = toRadians(body.rotation);
      sweep.alpha0 = 0.0f;
   }

   b2CircleShape circle;
   b2PolygonShape box;
   const b2Shape* shape;
   b2DistanceProxy proxy;
   b2Sweep sweep;
};

// Box2D's manifold functions take the polygon first.
void collide(b2Manifold& manifold, const PairBody& a, const b2Transform& xfA, const PairBody& b, const b2Transform& xfB)
{
   const bool aCircle = a.shape == &a.circle;
   const bool bCircle = b.shape == &b.circle;
   if (aCircle && bCircle)
      b2CollideCircles(&manifold, &a.circle, xfA, &b.circle, xfB);
   else if (aCircle)
      b2CollidePolygonAndCircle(&manifold, &b.box, xfB, &a.circle, xfA);
   else if (bCircle)
      b2CollidePolygonAndCircle(&manifold, &a.box, xfA, &b.circle, xfB);
   else
      b2CollidePolygons(&manifold, &a.box, xfA, &b.box, xfB);
}

void pairBench(benchmark::State& state, const PhysicsScenes::Pair* pair)
{
   const PairBody source(pair->source);
   const PairBody destination(pair->destination);
   b2TOIInput input;
   input.proxyA = source.proxy;
   input.proxyB = destination.proxy;
   input.sweepA = source.sweep;
   input.sweepB = destination.sweep;
   input.tMax = 1.0f;

   bool hit = false;
   bool atStart = false;
   for (auto _ : state)
   {
      b2TOIOutput output;
      b2TimeOfImpact(&output, &input);
      hit = output.state == b2TOIOutput::e_touching || output.state == b2TOIOutput::e_overlapped;
      if (hit)
      {
         atStart = output.t == 0.0f;
         b2Transform xfA, xfB;
         source.sweep.GetTransform(&xfA, output.t);
         destination.sweep.GetTransform(&xfB, output.t);
         b2Manifold manifold;
         collide(manifold, source, xfA, destination, xfB);
         b2WorldManifold world;
         world.Initialize(&manifold, xfA, source.shape->m_radius, xfB, destination.shape->m_radius);
         hit = manifold.pointCount > 0;
         benchmark::DoNotOptimize(world);
      }
      benchmark::ClobberMemory();
   }
   if (hit != pair->hits || (hit && atStart != pair->overlapsAtStart))
      state.SkipWithError("Box2D's result differs from the motion's intent");
}

// Without contacts, every body's filter lets it meet nothing.
std::unique_ptr<b2World> buildWorld(const PhysicsScenes::Scene& scene, bool contacts = true)
{
   const float scale = scene.unitsPerMetre;
   const auto metres = [scale](float x, float y) { return b2Vec2(x / scale, -y / scale); };
   auto world = std::make_unique<b2World>(b2Vec2(0.0f, -scene.gravity / scale));
   world->SetAllowSleeping(false);

   for (const PhysicsScenes::Wall& wall : scene.walls)
   {
      b2BodyDef definition;
      definition.position = metres(wall.x, wall.y);
      b2PolygonShape box;
      box.SetAsBox(wall.halfWidth / scale, wall.halfHeight / scale);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.friction = scene.friction;
      fixture.restitution = scene.restitution;
      world->CreateBody(&definition)->CreateFixture(&fixture);
   }

   const float half = scene.bodySize / 2.0f / scale;
   b2CircleShape circle;
   circle.m_radius = half;
   b2PolygonShape box;
   box.SetAsBox(half, half);
   for (const Body& body : scene.bodies)
   {
      b2BodyDef definition;
      definition.type = b2_dynamicBody;
      definition.position = metres(body.x, body.y);
      definition.angle = toRadians(body.rotation);
      definition.linearVelocity = metres(body.velocityX, body.velocityY);
      b2FixtureDef fixture;
      fixture.shape = body.shape == Shape::Circle ? static_cast<const b2Shape*>(&circle) : &box;
      // One unit of mass per square metre, as korval's 0.01 per square unit.
      fixture.density = 1.0f;
      fixture.friction = scene.friction;
      fixture.restitution = scene.restitution;
      if (!contacts)
         fixture.filter.maskBits = 0;
      world->CreateBody(&definition)->CreateFixture(&fixture);
   }
   return world;
}

// Every run steps a freshly built world the same number of times, so the
// figures for a scene and count always cover the same stretch of its motion.
void sceneStepBench(benchmark::State& state, PhysicsScenes::Scene (*makeScene)(unsigned))
{
   const std::unique_ptr<b2World> world = buildWorld(makeScene(unsigned(state.range(0))));
   for (auto _ : state)
      world->Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                  PhysicsScenes::Box2DPositionIterations);
   state.counters["bodies"] = double(world->GetBodyCount());
   state.counters["contacts"] = double(world->GetContactCount());
}

// The scene core's tick of N moving bodies with every contact filtered out:
// the arena's bodies and velocities, without its walls or gravity.
void movingBodiesStepBench(benchmark::State& state)
{
   PhysicsScenes::Scene scene = PhysicsScenes::arenaScene(unsigned(state.range(0)));
   scene.walls.clear();
   const std::unique_ptr<b2World> world = buildWorld(scene, false);
   for (int i = 0; i < 8; ++i)
      world->Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                  PhysicsScenes::Box2DPositionIterations);
   for (auto _ : state)
      world->Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                  PhysicsScenes::Box2DPositionIterations);
   state.counters["contacts"] = double(world->GetContactCount());
}

constexpr int SceneSteps = 150;
constexpr int WarmUpSteps = 60;
constexpr int TimedSteps = 300;

// The same scenes, warm-up and per-step figures as korval's BM_SceneCollide.
void sceneCollideBench(benchmark::State& state, PhysicsScenes::Scene (*makeScene)(unsigned))
{
   const std::unique_ptr<b2World> world = buildWorld(makeScene(unsigned(state.range(0))));
   const auto step = [&world] {
      world->Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                  PhysicsScenes::Box2DPositionIterations);
   };
   for (int i = 0; i < WarmUpSteps; ++i)
      step();
   std::vector<double> stepMicroseconds;
   stepMicroseconds.reserve(size_t(state.max_iterations));
   for (auto _ : state)
   {
      const auto start = std::chrono::steady_clock::now();
      step();
      const auto end = std::chrono::steady_clock::now();
      stepMicroseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
   }
   std::vector<double> sorted = stepMicroseconds;
   std::sort(sorted.begin(), sorted.end());
   double total = 0;
   for (double micros : stepMicroseconds)
      total += micros;
   state.counters["meanUs"] = total / double(stepMicroseconds.size());
   state.counters["p50Us"] = sorted[sorted.size() / 2];
   state.counters["p99Us"] = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
   state.counters["contacts"] = double(world->GetContactCount());
}

// Where every moving body of the world ended, in the scene's units.
std::vector<PhysicsScenes::BodyEnd> bodyEnds(const PhysicsScenes::Scene& scene, const b2World& world)
{
   std::vector<PhysicsScenes::BodyEnd> ends;
   const float scale = scene.unitsPerMetre;
   for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
      if (body->GetType() == b2_dynamicBody)
      {
         const b2Vec2 position = body->GetPosition();
         const b2Vec2 velocity = body->GetLinearVelocity();
         ends.push_back({position.x * scale, -position.y * scale, velocity.x * scale, -velocity.y * scale});
      }
   return ends;
}

// Steps a pile's world for the ticks given with the discrete solver
// (continuous collision off, every body awake each step, as korval's tick)
// or with Box2D's defaults (continuous collision on, resting bodies put to
// sleep): the steps' processor time in microseconds, and the bodies' ends
// handed to judge after the tick given.
template <class Judge>
double pourPile(benchmark::State& state, const PhysicsScenes::Scene& scene, bool defaults, int ticks,
                int judgedAfter, Judge&& judge, std::vector<PhysicsScenes::BodyEnd>& ends)
{
   const std::unique_ptr<b2World> world = buildWorld(scene);
   world->SetAllowSleeping(defaults);
   world->SetContinuousPhysics(defaults);
   double cpu = 0;
   for (auto _ : state)
      for (int tick = 0; tick < ticks; ++tick)
      {
         const double start = PhysicsScenes::threadCpuMicroseconds();
         world->Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                     PhysicsScenes::Box2DPositionIterations);
         cpu += PhysicsScenes::threadCpuMicroseconds() - start;
         if (tick + 1 == judgedAfter)
            judge(bodyEnds(scene, *world));
      }
   ends = bodyEnds(scene, *world);
   return cpu;
}

// The pile poured into its box for the whole of its ticks, once: the step's
// processor time and where the bodies ended.
void pileBench(benchmark::State& state, bool defaults)
{
   const PhysicsScenes::Scene scene = PhysicsScenes::pileScene(unsigned(state.range(0)));
   std::vector<PhysicsScenes::BodyEnd> ends;
   const double cpu = pourPile(state, scene, defaults, PhysicsScenes::PileTicks, 0, [](auto&&) {}, ends);
   PhysicsScenes::countPileEnd(state.counters, scene, ends, cpu);
}

// A deep pile as korval's BM_PhysicsDeepPile pours it.
void deepPileBench(benchmark::State& state, const PhysicsScenes::DeepPile* pile, bool defaults)
{
   const PhysicsScenes::Scene scene = PhysicsScenes::deepPileScene(*pile);
   std::vector<PhysicsScenes::BodyEnd> ends;
   const double cpu = pourPile(state, scene, defaults, PhysicsScenes::DeepPileTicks, PhysicsScenes::DeepPileMidTick,
                               [&](const std::vector<PhysicsScenes::BodyEnd>& halfway) {
                                  PhysicsScenes::countDeepPileState(state.counters, scene, halfway, "Mid");
                               },
                               ends);
   PhysicsScenes::countDeepPileState(state.counters, scene, ends, "");
   state.counters["tickCpuUs"] = cpu / PhysicsScenes::DeepPileTicks;
}

// Triggers as sensor fixtures over the same boxes as korval's trigger tick:
// static sensors, dynamic movers without gravity, and a listener counting
// the begin and end contacts a step reports.
class SensorCounter : public b2ContactListener
{
public:
   void BeginContact(b2Contact*) override { ++begins; }
   void EndContact(b2Contact*) override { ++ends; }
   long begins = 0, ends = 0;
};

void triggerStepBench(benchmark::State& state, int triggers, int moversEach)
{
   const TriggerScenes::Scene scene = TriggerScenes::make(triggers, moversEach);
   b2World world(b2Vec2(0.0f, 0.0f));
   world.SetAllowSleeping(false);
   SensorCounter counter;
   world.SetContactListener(&counter);
   for (const TriggerScenes::Box& trigger : scene.triggers)
   {
      b2BodyDef definition;
      definition.position = toMetres(trigger.x, trigger.y);
      b2PolygonShape box;
      const float half = trigger.side / 2 / PhysicsScenes::UnitsPerMetre;
      box.SetAsBox(half, half);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.isSensor = true;
      world.CreateBody(&definition)->CreateFixture(&fixture);
   }
   for (const TriggerScenes::Box& mover : scene.movers)
   {
      b2BodyDef definition;
      definition.type = b2_dynamicBody;
      definition.position = toMetres(mover.x, mover.y);
      definition.linearVelocity = toMetres(mover.velocityX, mover.velocityY);
      b2PolygonShape box;
      const float half = mover.side / 2 / PhysicsScenes::UnitsPerMetre;
      box.SetAsBox(half, half);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.density = 1.0f;
      world.CreateBody(&definition)->CreateFixture(&fixture);
   }
   for (int i = 0; i < 5; ++i)
      world.Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                 PhysicsScenes::Box2DPositionIterations);
   for (auto _ : state)
      world.Step(PhysicsScenes::StepSeconds, PhysicsScenes::Box2DVelocityIterations,
                 PhysicsScenes::Box2DPositionIterations);
   state.counters["objects"] = double(scene.movers.size());
   state.counters["begins"] = double(counter.begins);
   state.counters["ends"] = double(counter.ends);
}

const bool gRegistered = [] {
   for (const PhysicsScenes::Pair& pair : PhysicsScenes::pairs())
      benchmark::RegisterBenchmark(("BM_PhysicsPair/" + pair.name).c_str(), pairBench, &pair);
   benchmark::RegisterBenchmark("BM_PhysicsSceneStep/dropped", sceneStepBench, PhysicsScenes::droppedScene)
      ->Arg(1000)->Arg(4000)->Iterations(SceneSteps)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_PhysicsSceneStep/arena", sceneStepBench, PhysicsScenes::arenaScene)
      ->Arg(1000)->Arg(4000)->Iterations(SceneSteps)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_SceneTick/arena", movingBodiesStepBench)
      ->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
   for (const char* name : {"dropped", "arena"})
      benchmark::RegisterBenchmark((std::string("BM_SceneCollide/") + name).c_str(), sceneCollideBench,
                                   std::strcmp(name, "dropped") == 0 ? PhysicsScenes::droppedScene
                                                                      : PhysicsScenes::arenaScene)
         ->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(TimedSteps)->Unit(benchmark::kMicrosecond);
   benchmark::RegisterBenchmark("BM_PhysicsPile/discrete", pileBench, false)
      ->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_PhysicsPile/defaults", pileBench, true)
      ->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
   for (const PhysicsScenes::DeepPile& pile : PhysicsScenes::deepPiles())
      for (const bool defaults : {false, true})
         benchmark::RegisterBenchmark((std::string("BM_PhysicsDeepPile/") + (defaults ? "defaults/" : "discrete/") +
                                       pile.name).c_str(),
                                      deepPileBench, &pile, defaults)
            ->Iterations(1)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_TriggerTick_OneTriggerFiveThousandObjects", triggerStepBench, 1, 5000)
      ->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_TriggerTick_ThousandTriggersFiveObjectsEach", triggerStepBench, 1000, 5)
      ->Unit(benchmark::kMillisecond);
   return true;
}();
} // namespace
