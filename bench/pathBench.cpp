// Path finding at scale. A* from corner to corner of a 512 x 512 layer of
// 1 x 1 tiles whose custom data comes from a seeded generator (a fifth of the
// cells blocked in short walls, three tenths weighted 1 to 9), with diagonal
// moves and no corner cutting: the grid's initialisation alone, korval's
// search alone, the whole createPath, and beside them a plain textbook A*
// over a copy of the same costs (flat arrays, the same moves, costs, corner
// rule and weights, the Euclidean estimate, std::priority_queue with lazy
// deletion and a closed flag, stopping when the destination is popped). Each
// reports the cells it expanded. Then queries along 1,000 paths of 200 nodes
// (getLinearWorld and getSplineAngle at one distance a path) beside a bare
// loop over plain arrays of the same nodes.
#include "benchConsole.h"

#include "K2D/astar/pathAStar2d.h"
#include "K2D/astar/pathGrid2d.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "math/mathScalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>
#include <random>
#include <vector>

namespace
{
constexpr U32 kSide = 512;

// The costs of the generated map: -1 blocked, else the weight.
struct CostMap
{
   std::vector<S32> cost = std::vector<S32>(kSide * kSide, 0);
   S32& at(U32 x, U32 y) { return cost[x + y * kSide]; }
   S32 at(U32 x, U32 y) const { return cost[x + y * kSide]; }
};

// The textbook search over a cost map, from (0, 0) to the far corner.
struct TextbookResult
{
   bool found = false;
   F32 cost = 0;
   U32 expanded = 0;
};

TextbookResult textbookAStar(const CostMap& map)
{
   struct Entry
   {
      F32 f;
      U32 cell;
      bool operator<(const Entry& other) const { return f > other.f; }
   };
   static const S32 moves[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
   const U32 goal = (kSide - 1) + (kSide - 1) * kSide;
   std::vector<F32> g(kSide * kSide, 1e30f);
   std::vector<U8> closed(kSide * kSide, 0);
   std::priority_queue<Entry> open;
   TextbookResult result;
   g[0] = 0;
   open.push({0, 0});
   while (!open.empty())
   {
      const Entry entry = open.top();
      open.pop();
      if (closed[entry.cell])
         continue;
      closed[entry.cell] = 1;
      ++result.expanded;
      if (entry.cell == goal)
      {
         result.found = true;
         result.cost = g[goal];
         return result;
      }
      const S32 x = S32(entry.cell % kSide);
      const S32 y = S32(entry.cell / kSide);
      for (U32 i = 0; i < 8; ++i)
      {
         const S32 nx = x + moves[i][0];
         const S32 ny = y + moves[i][1];
         if (nx < 0 || ny < 0 || nx >= S32(kSide) || ny >= S32(kSide) || map.at(U32(nx), U32(ny)) < 0)
            continue;
         if (i >= 4 && (map.at(U32(nx), U32(y)) < 0 || map.at(U32(x), U32(ny)) < 0))
            continue;
         const U32 next = U32(nx) + U32(ny) * kSide;
         if (closed[next])
            continue;
         const F32 tentative = g[entry.cell] + (i < 4 ? 1.0f : kPathDiagonalCost) + F32(map.at(U32(nx), U32(ny)));
         if (tentative < g[next])
         {
            g[next] = tentative;
            const F32 dx = F32(S32(kSide) - 1 - nx);
            const F32 dy = F32(S32(kSide) - 1 - ny);
            open.push({tentative + std::sqrt(dx * dx + dy * dy), next});
         }
      }
   }
   return result;
}

// Short walls until a fifth of the cells are blocked, weights on three
// tenths of the rest; both corners open. Seeds are tried in turn until the
// corners are joined.
CostMap generateMap()
{
   for (U32 seed = 1;; ++seed)
   {
      CostMap map;
      std::mt19937 random(seed);
      U32 blocked = 0;
      while (blocked < kSide * kSide / 5)
      {
         const U32 x = random() % kSide;
         const U32 y = random() % kSide;
         const bool across = random() % 2 == 0;
         const U32 length = 2 + random() % 5;
         for (U32 i = 0; i < length; ++i)
         {
            const U32 wx = across ? x + i : x;
            const U32 wy = across ? y : y + i;
            if (wx < kSide && wy < kSide && map.at(wx, wy) >= 0)
            {
               map.at(wx, wy) = -1;
               ++blocked;
            }
         }
      }
      for (S32& cost : map.cost)
         if (cost == 0 && random() % 10 < 3)
            cost = S32(1 + random() % 9);
      map.at(0, 0) = 0;
      map.at(kSide - 1, kSide - 1) = 0;
      if (textbookAStar(map).found)
         return map;
   }
}

// A scene holding a layer of countX x countY tiles of 1 x 1 (as large as
// its tiles), whose tiles given a cost carry it as custom data, and a grid
// over the layer.
struct TiledGrid
{
   TiledGrid(U32 countX, U32 countY, const std::function<S32(U32, U32)>& costOf)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      auto* tileMap = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      layer = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(tileMap->createTileLayer(countX, countY, 1, 1))));
      layer->setSize(Point2F(F32(countX), F32(countY)));
      layer->updateSpatialConfig(true);
      char text[4];
      for (U32 y = 0; y < countY; ++y)
         for (U32 x = 0; x < countX; ++x)
            if (const S32 cost = costOf(x, y))
            {
               layer->setActiveTile(S32(x), S32(y), "k2dActiveTile", "");
               std::snprintf(text, sizeof(text), "%d", cost);
               layer->setTileCustomData(S32(x), S32(y), text);
            }
      grid = new pathGrid2d;
      grid->addToSimulation();
      scene->addToScene(grid, false);
      grid->setTileLayer(layer);
   }

   k2dSceneGraph* scene = nullptr;
   k2dTileLayer* layer = nullptr;
   pathGrid2d* grid = nullptr;
};

// The map as a tile layer with custom data, and a grid over it.
struct GridScene
{
   static GridScene& get()
   {
      static GridScene scene;
      return scene;
   }

   Point2F corner(U32 x, U32 y) const { return grid->localToWorld(grid->cellToLocal(x, y)); }

   CostMap map = generateMap();
   TiledGrid tiles{kSide, kSide, [this](U32 x, U32 y) {
                      const S32 cost = map.at(x, y);
                      return cost < 0 ? 10 : cost;
                   }};
   pathGrid2d* grid = tiles.grid;
};

void BM_PathGridInitialise(benchmark::State& state)
{
   pathGrid2d* grid = GridScene::get().grid;
   for (auto _ : state)
   {
      grid->initialise();
      benchmark::ClobberMemory();
   }
}
BENCHMARK(BM_PathGridInitialise)->Unit(benchmark::kMillisecond);

void BM_PathSearchAlone(benchmark::State& state)
{
   pathGrid2d* grid = GridScene::get().grid;
   pathOpenList open;
   U32 expanded = 0;
   bool found = false;
   for (auto _ : state)
   {
      state.PauseTiming();
      grid->initialise();
      open.clear();
      state.ResumeTiming();
      found = grid->cells().search(open, Point2I(0, 0), Point2I(kSide - 1, kSide - 1), false, false, expanded);
   }
   state.counters["expanded"] = expanded;
   state.counters["found"] = found;
}
BENCHMARK(BM_PathSearchAlone)->Unit(benchmark::kMillisecond);

void BM_PathCreatePath(benchmark::State& state)
{
   GridScene& scene = GridScene::get();
   const Point2F start = scene.corner(0, 0);
   const Point2F end = scene.corner(kSide - 1, kSide - 1);
   U32 expanded = 0;
   U32 nodes = 0;
   for (auto _ : state)
   {
      const S32 id = scene.grid->createPath(start, end, false, false);
      state.PauseTiming();
      if (auto* path = dynamic_cast<pathAStar2d*>(Sim::findObjectById(SimId(id))))
      {
         expanded = path->getExpandedCells();
         nodes = U32(path->getNodes().size());
      }
      scene.grid->deleteAllPaths();
      state.ResumeTiming();
   }
   state.counters["expanded"] = expanded;
   state.counters["nodes"] = nodes;
}
BENCHMARK(BM_PathCreatePath)->Unit(benchmark::kMillisecond);

void BM_PathTextbookFloor(benchmark::State& state)
{
   const CostMap& map = GridScene::get().map;
   TextbookResult result;
   for (auto _ : state)
   {
      result = textbookAStar(map);
      benchmark::DoNotOptimize(result);
   }
   state.counters["expanded"] = result.expanded;
   state.counters["cost"] = result.cost;
}
BENCHMARK(BM_PathTextbookFloor)->Unit(benchmark::kMillisecond);

// --- Queries --------------------------------------------------------------------------

constexpr U32 kQueryPaths = 1000;
constexpr U32 kPathNodes = 200;

// 1,000 paths of 200 nodes along a winding row of cells, and the same nodes
// as plain arrays.
struct QueryScene
{
   QueryScene()
   {
      const Point2F start = grid->localToWorld(grid->cellToLocal(0, 0));
      const Point2F end = grid->localToWorld(grid->cellToLocal(kPathNodes - 1, 0));
      for (U32 i = 0; i < kQueryPaths; ++i)
      {
         auto* path = dynamic_cast<pathAStar2d*>(Sim::findObjectById(SimId(grid->createPath(start, end, false, false))));
         paths.push_back(path);
         distances.push_back(path->getDistance() * F32((i * 7919) % 1000) / 1000.0f);
      }
      for (U32 i = 0; i <= paths[0]->getSteps(); ++i)
      {
         const Point2F world = paths[0]->nodeWorld(i);
         xs.push_back(world.x);
         ys.push_back(world.y);
         lengths.push_back(paths[0]->getNodes()[i].length);
      }
   }

   static QueryScene& get()
   {
      static QueryScene scene;
      return scene;
   }

   // Two rows: the paths zigzag between them round the blocked cells.
   TiledGrid tiles{kPathNodes, 2, [](U32 x, U32 y) { return y == 0 && x % 7 == 5 ? 10 : 0; }};
   pathGrid2d* grid = tiles.grid;
   std::vector<pathAStar2d*> paths;
   std::vector<F32> distances;
   std::vector<F32> xs, ys, lengths;
};

void BM_PathQueries(benchmark::State& state)
{
   QueryScene& scene = QueryScene::get();
   for (auto _ : state)
      for (U32 i = 0; i < kQueryPaths; ++i)
      {
         Point2F world;
         F32 degrees = 0;
         scene.paths[i]->getLinearWorld(scene.distances[i], world);
         scene.paths[i]->getSplineAngle(scene.distances[i], degrees);
         benchmark::DoNotOptimize(world);
         benchmark::DoNotOptimize(degrees);
      }
   state.counters["nodes"] = F64(scene.xs.size());
   state.SetItemsProcessed(state.iterations() * kQueryPaths);
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMicrosecond);

// The bare loop: the segment of a distance, a linear point, and the heading
// between two spline points.
Point2F barePoint(const QueryScene& scene, F32 distance, bool spline)
{
   const U32 last = U32(scene.xs.size() - 1);
   F32 before = 0;
   U32 i = 0;
   while (i < last && distance > before + scene.lengths[i])
      before += scene.lengths[i++];
   if (i >= last)
      return Point2F(scene.xs[last], scene.ys[last]);
   const F32 f = scene.lengths[i] > 0 ? (distance - before) / scene.lengths[i] : 0;
   const Point2F p1(scene.xs[i], scene.ys[i]);
   const Point2F p2(scene.xs[i + 1], scene.ys[i + 1]);
   if (!spline)
      return p1 + (p2 - p1) * f;
   const Point2F p0 = i == 0 ? p1 : Point2F(scene.xs[i - 1], scene.ys[i - 1]);
   const Point2F p3 = i + 1 == last ? p2 : Point2F(scene.xs[i + 2], scene.ys[i + 2]);
   return pathAStar2d::catmullRom(p0, p1, p2, p3, f);
}

void BM_PathQueriesFloor(benchmark::State& state)
{
   QueryScene& scene = QueryScene::get();
   const F32 total = scene.paths[0]->getDistance();
   for (auto _ : state)
      for (U32 i = 0; i < kQueryPaths; ++i)
      {
         const F32 distance = scene.distances[i];
         const Point2F world = barePoint(scene, distance, false);
         const bool back = distance + 10 > total;
         const Point2F a = barePoint(scene, back ? distance - 10 : distance, true);
         const Point2F b = barePoint(scene, back ? distance : distance + 10, true);
         const F32 degrees = pathGrid2d::heading(a, b);
         benchmark::DoNotOptimize(world);
         benchmark::DoNotOptimize(degrees);
      }
   state.SetItemsProcessed(state.iterations() * kQueryPaths);
}
BENCHMARK(BM_PathQueriesFloor)->Unit(benchmark::kMicrosecond);
} // namespace
