// Image map packing and page building on a 2048 x 2048 RGBA CELL sheet.
// - ImageMapPack/N: cutting N x N cells (the whole sheet, cells of 2048 / N
//   pixels, no padding), the page search and placement at limit 2048, and
//   the page build. Floor: ImageMapFloor/N cuts the same cells and copies
//   them into pages in reading order, with no search. Target: at most 3x the
//   floor, and under 0.5 s for 16,384 frames (N = 128).
// - ImageMapPageBuild: the page build alone for the 16,384 frames of 16 x 16
//   against PlainRowCopy, one memcpy per row of the same bytes. Target: at
//   least half its rate.
#include "K2D/imageMaps/k2dImageMapPacker.h"
#include "K2D/imageMaps/k2dImageMapPageBuild.h"
#include "support/imageSheets.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
const U32 sheetSide = 2048;

const GBitmap& sheet()
{
   static const std::unique_ptr<GBitmap> bitmap = ImageSheets::grid(sheetSide, sheetSide, 16, 16);
   return *bitmap;
}

std::vector<k2dAcquiredFrame> cutCells(U32 cellsPerSide)
{
   const S32 cell = S32(sheetSide / cellsPerSide);
   std::vector<k2dAcquiredFrame> frames;
   frames.reserve(size_t(cellsPerSide) * cellsPerSide);
   for (U32 row = 0; row < cellsPerSide; ++row)
      for (U32 column = 0; column < cellsPerSide; ++column)
      {
         k2dAcquiredFrame frame;
         frame.frame = S32(frames.size());
         frame.sourceX = frame.originalX = S32(column) * cell;
         frame.sourceY = frame.originalY = S32(row) * cell;
         frame.sourceWidth = frame.packedWidth = cell;
         frame.sourceHeight = frame.packedHeight = cell;
         frames.push_back(frame);
      }
   return frames;
}

void ImageMapPack(benchmark::State& state)
{
   const U32 cells = U32(state.range(0));
   const GBitmap& source = sheet();
   k2dImageMapPacker packer;
   for (auto _ : state)
   {
      k2dPackResult result;
      packer.packFrames(cutCells(cells), S32(sheetSide), false, true, result);
      auto pages = k2dBuildPageBitmaps(source, result.pages, result.frames, false);
      benchmark::DoNotOptimize(pages.data());
   }
   state.counters["frames"] = double(cells * cells);
}
BENCHMARK(ImageMapPack)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void ImageMapFloor(benchmark::State& state)
{
   const U32 cells = U32(state.range(0));
   const GBitmap& source = sheet();
   for (auto _ : state)
   {
      const std::vector<k2dAcquiredFrame> frames = cutCells(cells);
      GBitmap page(sheetSide, sheetSide, false, source.format);
      U32 x = 0;
      U32 y = 0;
      for (const k2dAcquiredFrame& frame : frames)
      {
         if (x + U32(frame.sourceWidth) > sheetSide)
         {
            x = 0;
            y += U32(frame.sourceHeight);
         }
         for (S32 i = 0; i < frame.sourceHeight; ++i)
            std::memcpy(page.pixelAddress(x, y + U32(i)),
                        source.pixelAddress(U32(frame.sourceX), U32(frame.sourceY + i)),
                        size_t(frame.sourceWidth) * source.bytesPerPixel);
         x += U32(frame.sourceWidth);
      }
      benchmark::DoNotOptimize(page.getBits());
   }
   state.counters["frames"] = double(cells * cells);
}
BENCHMARK(ImageMapFloor)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void ImageMapPageBuild(benchmark::State& state)
{
   const GBitmap& source = sheet();
   k2dImageMapPacker packer;
   k2dPackResult result;
   packer.packFrames(cutCells(128), S32(sheetSide), false, true, result);
   for (auto _ : state)
   {
      auto pages = k2dBuildPageBitmaps(source, result.pages, result.frames, false);
      benchmark::DoNotOptimize(pages.data());
   }
   state.SetBytesProcessed(S64(state.iterations()) * sheetSide * sheetSide * 4);
}
BENCHMARK(ImageMapPageBuild)->Unit(benchmark::kMillisecond);

void PlainRowCopy(benchmark::State& state)
{
   const GBitmap& source = sheet();
   for (auto _ : state)
   {
      GBitmap page(sheetSide, sheetSide, false, source.format);
      for (U32 y = 0; y < sheetSide; ++y)
         std::memcpy(page.pixelAddress(0, y), source.pixelAddress(0, y), size_t(sheetSide) * 4);
      benchmark::DoNotOptimize(page.getBits());
   }
   state.SetBytesProcessed(S64(state.iterations()) * sheetSide * sheetSide * 4);
}
BENCHMARK(PlainRowCopy)->Unit(benchmark::kMillisecond);
} // namespace
