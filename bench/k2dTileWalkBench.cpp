// The aligned tile walk alone, headless: the camera rectangle of the tile
// drawing case (25 x 18.75 units over 1 x 1 tiles, panned by a fraction of a
// tile each step) over wrapped grids of 32 x 32 and 1,024 x 1,024. The cells
// visited per walk are counted beside the cells the rectangle shows, so the
// cost follows the view, not the grid; the time per cell is reported.
#include "K2D/tiles/k2dTileWalk.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
void tileWalk(benchmark::State& state)
{
   const U32 count = U32(state.range(0));
   k2dTileGridShape grid;
   grid.countX = grid.countY = count;
   grid.sizeX = grid.sizeY = 1.0f;
   grid.wrapX = grid.wrapY = true;
   grid.corners[1] = Point2F(F32(count), 0);
   grid.corners[2] = Point2F(F32(count), F32(count));
   grid.corners[3] = Point2F(0, F32(count));
   const RectF view(Point2F(3.0f, 5.0f), Point2F(25.0f, 18.75f));
   U64 visited = 0;
   U64 shown = 0;
   U64 checksum = 0;
   F32 pan = 0;
   for (auto _ : state)
   {
      pan += 0.37f;
      k2dTileWalk walk;
      walk.setAligned(grid, view, Point2F(pan, pan * 0.5f));
      walk.forEachCell([&](const k2dTileCell& cell) {
         checksum += cell.tileX ^ (cell.tileY << 11);
         ++visited;
      });
      // The cells the rectangle touches, counted from its own edges.
      const F32 startX = view.point.x + pan;
      const F32 startY = view.point.y + pan * 0.5f;
      shown += U64(std::ceil(startX + view.extent.x) - std::floor(startX)) *
               U64(std::ceil(startY + view.extent.y) - std::floor(startY));
   }
   benchmark::DoNotOptimize(checksum);
   state.counters["cellsVisited"] = benchmark::Counter(F64(visited) / F64(state.iterations()));
   state.counters["cellsShown"] = benchmark::Counter(F64(shown) / F64(state.iterations()));
   state.counters["timePerCell"] =
      benchmark::Counter(F64(visited), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(tileWalk)->Arg(32)->Arg(1024);
