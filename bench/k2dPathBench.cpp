// Paths at scale: one tick of 10,000 followers on one 16-node path (the
// followers' pass alone, without the scene's own integration) for LINEAR,
// BEZIER and CATMULL, each beside a floor that moves as many bare points over
// the same stretches; and the stored lengths of a 1,000-node BEZIER path,
// measured again by a resize and built up by 1,000 node additions, beside a
// floor that sums as many Bezier samples.
#include "benchConsole.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/paths/k2dPath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr unsigned kFollowers = 10000;
constexpr S32 kPathNodes = 16;
constexpr F32 kTick = k2dSceneGraph::TickSeconds;

// Node i of a ring of the given count: on a wobbling circle, turned and
// weighted unevenly so that no two stretches are alike.
void addRingNode(k2dPath& path, S32 i, S32 count)
{
   const F32 angle = F32(i) * 2.0f * 3.14159265f / F32(count);
   const F32 radius = 400.0f + 60.0f * std::sin(F32(i) * 1.7f);
   path.addNode(Point2F(radius * std::cos(angle), radius * std::sin(angle)), F32((i * 37) % 360),
                30.0f + F32(i % 5) * 10.0f, -1);
}

struct FollowerScene
{
   explicit FollowerScene(S32 type)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      path = new k2dPath;
      path->addToSimulation();
      for (S32 i = 0; i < kPathNodes; ++i)
         addRingNode(*path, i, kPathNodes);
      path->setPathType(type);
      scene->addToScene(path, false);
      for (unsigned i = 0; i < kFollowers; ++i)
      {
         auto* object = new k2dSceneObject;
         object->addToSimulation();
         scene->addToScene(object, false);
         path->attachObject(object, 50.0f + F32(i % 100), 1, true, S32(i % kPathNodes), -1, k2dPath::Wrap, 0, true);
      }
   }
   ~FollowerScene() { scene->deleteSelf(); }

   k2dSceneGraph* scene;
   k2dPath* path;
};

void BM_PathFollowers(benchmark::State& state)
{
   FollowerScene followers(S32(state.range(0)));
   F32 time = 0;
   for (auto _ : state)
   {
      time += kTick;
      followers.path->preIntegrate(time, kTick);
   }
   state.counters["nsPerFollower"] = benchmark::Counter(double(kFollowers) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathFollowers)->Name("BM_PathFollowers/linear")->Arg(k2dPath::Linear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFollowers)->Name("BM_PathFollowers/bezier")->Arg(k2dPath::Bezier)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFollowers)->Name("BM_PathFollowers/catmull")->Arg(k2dPath::Catmull)->Unit(benchmark::kMicrosecond);

// The curve formulas written out, so that the floors inline them.
inline Point2F bareBezier(const k2dPath::CurveControls& c, F32 t)
{
   const F32 u = 1.0f - t;
   const F32 a = u * u * u;
   const F32 b = 3.0f * u * u * t;
   const F32 d = 3.0f * u * t * t;
   const F32 e = t * t * t;
   return Point2F(a * c.p0.x + b * c.p1.x + d * c.p2.x + e * c.p3.x, a * c.p0.y + b * c.p1.y + d * c.p2.y + e * c.p3.y);
}

inline F32 bareCatmullAxis(F32 v0, F32 v1, F32 v2, F32 v3, F32 t)
{
   return 0.5f * (2.0f * v1 + (v2 - v0) * t + (2.0f * v0 - 5.0f * v1 + 4.0f * v2 - v3) * t * t +
                  (-v0 + 3.0f * v1 - 3.0f * v2 + v3) * t * t * t);
}

inline Point2F bareCatmull(const k2dPath::CurveControls& c, F32 t)
{
   return Point2F(bareCatmullAxis(c.p0.x, c.p1.x, c.p2.x, c.p3.x, t), bareCatmullAxis(c.p0.y, c.p1.y, c.p2.y, c.p3.y, t));
}

// The floor: bare points on the same stretches, each stepped as a follower
// is (its distance along its stretch, the curve point, its facing), with
// nothing of the engine in the loop.
struct BarePoint
{
   S32 stretch;
   F32 distance;
   F32 speed;
   F32 x, y, rotation;
};

void BM_PathFollowersFloor(benchmark::State& state)
{
   const S32 type = S32(state.range(0));
   FollowerScene reference(type);
   const k2dPath& path = *reference.path;
   std::vector<k2dPath::CurveControls> controls;
   std::vector<F32> lengths;
   for (S32 i = 0; i < kPathNodes; ++i)
   {
      controls.push_back(type == k2dPath::Catmull ? path.catmullControls(i) : path.bezierControls(i));
      const k2dPath::Node& node = path.getNode(i);
      lengths.push_back(type == k2dPath::Catmull ? node.catmullLength : node.bezierLength);
   }
   std::vector<BarePoint> points;
   for (unsigned i = 0; i < kFollowers; ++i)
   {
      const Point2F start = path.getNode(S32(i % kPathNodes)).position;
      points.push_back({S32(i % kPathNodes), 0, 50.0f + F32(i % 100), start.x, start.y, 0});
   }
   for (auto _ : state)
   {
      for (BarePoint& point : points)
      {
         const S32 next = (point.stretch + 1) % kPathNodes;
         if (type == k2dPath::Linear)
         {
            const Point2F target = path.getNode(next).position;
            const F32 dx = target.x - point.x;
            const F32 dy = target.y - point.y;
            const F32 length = std::sqrt(dx * dx + dy * dy);
            if (point.speed * kTick > length)
            {
               point.stretch = next;
               continue;
            }
            point.x += dx / length * point.speed * kTick;
            point.y += dy / length * point.speed * kTick;
            point.rotation = -std::atan2(-dx, -dy) * 57.2957795f;
            continue;
         }
         point.distance += point.speed * kTick;
         F32 t = point.distance / lengths[size_t(point.stretch)];
         if (t >= 1.0f)
         {
            point.stretch = next;
            point.distance = 0;
            t = 1.0f;
         }
         const k2dPath::CurveControls& c = controls[size_t(point.stretch)];
         const Point2F at = type == k2dPath::Bezier ? bareBezier(c, t) : bareCatmull(c, t);
         point.rotation = -std::atan2(at.x - point.x, at.y - point.y) * 57.2957795f + 180.0f;
         point.x = at.x;
         point.y = at.y;
      }
      benchmark::DoNotOptimize(points.data());
   }
   state.counters["nsPerFollower"] = benchmark::Counter(double(kFollowers) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathFollowersFloor)->Name("BM_PathFollowersFloor/linear")->Arg(k2dPath::Linear)
   ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFollowersFloor)->Name("BM_PathFollowersFloor/bezier")->Arg(k2dPath::Bezier)
   ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFollowersFloor)->Name("BM_PathFollowersFloor/catmull")->Arg(k2dPath::Catmull)
   ->Unit(benchmark::kMicrosecond);

constexpr S32 kLongPathNodes = 1000;

k2dPath* longPath()
{
   ensureSimulationStarted();
   auto* path = new k2dPath;
   path->addToSimulation();
   path->setPathType(k2dPath::Bezier);
   for (S32 i = 0; i < kLongPathNodes; ++i)
      addRingNode(*path, i, kLongPathNodes);
   return path;
}

void BM_PathSetSize(benchmark::State& state)
{
   k2dPath* path = longPath();
   bool wide = false;
   for (auto _ : state)
   {
      wide = !wide;
      path->setSize(wide ? Point2F(1200, 900) : Point2F(900, 900));
   }
   path->deleteSelf();
}
BENCHMARK(BM_PathSetSize)->Unit(benchmark::kMillisecond);

void BM_PathAddNodes(benchmark::State& state)
{
   for (auto _ : state)
   {
      k2dPath* path = longPath();
      state.PauseTiming();
      path->deleteSelf();
      state.ResumeTiming();
   }
}
BENCHMARK(BM_PathAddNodes)->Name("BM_PathAddNodes/1000")->Unit(benchmark::kMillisecond);

// The floor of a resize: as many Bezier samples as it takes (two measures,
// one per curve kind, of 1,001 samples for each node), summed as distances.
void BM_PathSetSizeFloor(benchmark::State& state)
{
   k2dPath* path = longPath();
   std::vector<k2dPath::CurveControls> controls;
   for (S32 i = 0; i < kLongPathNodes; ++i)
      controls.push_back(path->bezierControls(i));
   path->deleteSelf();
   for (auto _ : state)
   {
      F32 total = 0;
      for (int pass = 0; pass < 2; ++pass)
         for (const k2dPath::CurveControls& c : controls)
         {
            Point2F previous = c.p0;
            for (F32 t = 0; t < 1.001f; t += 0.001f)
            {
               const Point2F at = bareBezier(c, t);
               const F32 dx = at.x - previous.x;
               const F32 dy = at.y - previous.y;
               total += std::sqrt(dx * dx + dy * dy);
               previous = at;
            }
         }
      benchmark::DoNotOptimize(total);
   }
}
BENCHMARK(BM_PathSetSizeFloor)->Unit(benchmark::kMillisecond);
} // namespace
