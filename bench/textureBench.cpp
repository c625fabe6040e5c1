// Textures and 2-D drawing in the benchmarks' real context (under Xvfb with
// Mesa's llvmpipe; skipped without a desktop): uploads of decoded bitmaps
// through the texture manager against raw glTexImage2D of the same bytes,
// a mipmapped upload against gluBuild2DMipmaps, a sheet refresh against
// glTexSubImage2D, the look-up of an existing entry, and frames of 640 x 480
// drawn through the helpers against the same GL calls written by hand.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{
// The manager created, brought into the context, once for the run.
bool ensureTextures(benchmark::State& state)
{
   ensureConsoleStarted();
   if (!GLBench::ensureContext())
   {
      state.SkipWithError("no desktop to make a GL context on");
      return false;
   }
   if (!TextureManager::isCreated())
      TextureManager::create();
   TextureManager::resurrect();
   return true;
}

std::unique_ptr<GBitmap> filledBitmap(U32 width, U32 height, GBitmap::BitmapFormat format)
{
   auto bitmap = std::make_unique<GBitmap>(width, height, false, format);
   for (U32 i = 0; i < bitmap->byteSize; ++i)
      bitmap->getBits()[i] = U8(i * 7);
   return bitmap;
}

void countBytes(benchmark::State& state, const GBitmap& bitmap)
{
   state.SetBytesProcessed(S64(state.iterations()) * S64(bitmap.getWidth()) * bitmap.getHeight() *
                           bitmap.bytesPerPixel);
}

// The anchor: a name, the bytes as level 0, the name deleted, as the manager
// does for a texture made and let go.
void TextureUploadRaw(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   const U32 side = U32(state.range(0));
   const std::unique_ptr<GBitmap> bitmap = filledBitmap(side, side, GBitmap::RGBA);
   for (auto _ : state)
   {
      GLuint name = 0;
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(side), GLsizei(side), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   bitmap->getBits());
      glDeleteTextures(1, &name);
   }
   countBytes(state, *bitmap);
}
BENCHMARK(TextureUploadRaw)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain texture made from a decoded bitmap and let go; the borrowed kind
// uploads as kind 0 does and leaves the bitmap for the next round. 1000 is
// padded to 1024 on the way.
void TextureUploadPlain(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   const U32 side = U32(state.range(0));
   const std::unique_ptr<GBitmap> bitmap = filledBitmap(side, side, GBitmap::RGBA);
   for (auto _ : state)
   {
      TextureRef texture(TextureManager::installBitmap(nullptr, bitmap.get(), BorrowedBitmapTexture, false));
      benchmark::DoNotOptimize(texture.glName());
   }
   countBytes(state, *bitmap);
}
BENCHMARK(TextureUploadPlain)->Arg(1024)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor of a mipmapped upload: GLU builds and sends the chain.
void TextureMipmapsByGlu(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   const std::unique_ptr<GBitmap> bitmap = filledBitmap(1024, 1024, GBitmap::RGBA);
   for (auto _ : state)
   {
      GLuint name = 0;
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->getBits());
      glDeleteTextures(1, &name);
   }
   countBytes(state, *bitmap);
}
BENCHMARK(TextureMipmapsByGlu)->Unit(benchmark::kMillisecond)->UseRealTime();

// A held texture: the chain built on the bitmap and every level sent. The
// manager takes the bitmap over, so each round starts from a fresh copy made
// outside the timing.
void TextureUploadHeldMipmapped(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   const std::unique_ptr<GBitmap> source = filledBitmap(1024, 1024, GBitmap::RGBA);
   for (auto _ : state)
   {
      state.PauseTiming();
      GBitmap* bitmap = new GBitmap(1024, 1024, false, GBitmap::RGBA);
      std::memcpy(bitmap->getBits(), source->getBits(), source->byteSize);
      state.ResumeTiming();
      TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, HeldTexture, false));
      texture.release();
      TextureManager::clearHolds();
   }
   countBytes(state, *source);
}
BENCHMARK(TextureUploadHeldMipmapped)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextureSheetSubImage(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   const std::unique_ptr<GBitmap> sheet = filledBitmap(256, 256, GBitmap::Alpha);
   GLuint name = 0;
   glGenTextures(1, &name);
   glBindTexture(GL_TEXTURE_2D, name);
   glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 256, 256, 0, GL_ALPHA, GL_UNSIGNED_BYTE, sheet->getBits());
   for (auto _ : state)
   {
      glBindTexture(GL_TEXTURE_2D, name);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_ALPHA, GL_UNSIGNED_BYTE, sheet->getBits());
   }
   glDeleteTextures(1, &name);
   countBytes(state, *sheet);
}
BENCHMARK(TextureSheetSubImage)->Unit(benchmark::kMicrosecond);

// A font sheet sent again after glyphs were added.
void TextureSheetRefresh(benchmark::State& state)
{
   if (!ensureTextures(state))
      return;
   GBitmap* sheet = filledBitmap(256, 256, GBitmap::Alpha).release();
   TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, sheet, false));
   for (auto _ : state)
      texture.reupload();
   countBytes(state, *sheet);
}
BENCHMARK(TextureSheetRefresh)->Unit(benchmark::kMicrosecond);

// The look-up every control makes for its images: no file is touched.
void TextureObtainExisting(benchmark::State& state)
{
   ensureConsoleStarted();
   if (!TextureManager::isCreated())
      TextureManager::create();
   TextureRef texture(
      TextureManager::installBitmap("ui/buttons/ok", filledBitmap(4, 4, GBitmap::RGB).release(), PlainTexture, false));
   for (auto _ : state)
      benchmark::DoNotOptimize(TextureManager::obtainTexture("ui/buttons/ok", PlainTexture, false, true));
}
BENCHMARK(TextureObtainExisting);

const S32 FrameWidth = 640;
const S32 FrameHeight = 480;

// A frame: the primitives, then glFinish, since llvmpipe draws at the flush.
template <typename Draw>
void drawFrames(benchmark::State& state, Draw draw)
{
   if (!ensureTextures(state))
      return;
   DGL::setDrawClipRect(RectI(0, 0, FrameWidth, FrameHeight));
   for (auto _ : state)
   {
      draw();
      glFinish();
   }
}

Point2I spread(S32 i, S32 size)
{
   return Point2I((i * 37) % (FrameWidth - size), (i * 53) % (FrameHeight - size));
}

const S32 Blits = 1000;
const S32 Rectangles = 5000;
const S32 Lines = 5000;

void DrawBlitsThroughHelpers(benchmark::State& state)
{
   GBitmap* image = filledBitmap(32, 32, GBitmap::RGBA).release();
   TextureRef texture(TextureManager::installBitmap(nullptr, image, PlainTexture, false));
   drawFrames(state, [&] {
      for (S32 i = 0; i < Blits; ++i)
         DGL::blitTextureAt(texture.entry(), spread(i, 32), 0);
   });
}
BENCHMARK(DrawBlitsThroughHelpers)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawBlitsByHand(benchmark::State& state)
{
   GBitmap* image = filledBitmap(32, 32, GBitmap::RGBA).release();
   TextureRef texture(TextureManager::installBitmap(nullptr, image, PlainTexture, false));
   drawFrames(state, [&] {
      for (S32 i = 0; i < Blits; ++i)
      {
         const Point2I at = spread(i, 32);
         const F32 left = F32(at.x), top = F32(at.y), right = left + 32, bottom = top + 32;
         glDisable(GL_LIGHTING);
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, texture.glName());
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glColor4ub(255, 255, 255, 255);
         glBegin(GL_TRIANGLE_FAN);
         glTexCoord2f(0, 1);
         glVertex2f(left, bottom);
         glTexCoord2f(1, 1);
         glVertex2f(right, bottom);
         glTexCoord2f(1, 0);
         glVertex2f(right, top);
         glTexCoord2f(0, 0);
         glVertex2f(left, top);
         glEnd();
         glDisable(GL_BLEND);
         glDisable(GL_TEXTURE_2D);
      }
   });
}
BENCHMARK(DrawBlitsByHand)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawRectanglesThroughHelpers(benchmark::State& state)
{
   drawFrames(state, [] {
      for (S32 i = 0; i < Rectangles; ++i)
         DGL::fillRect(RectI(spread(i, 20), Point2I(20, 20)), ColorI(U8(i), 100, 200, 128));
   });
}
BENCHMARK(DrawRectanglesThroughHelpers)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawRectanglesByHand(benchmark::State& state)
{
   drawFrames(state, [] {
      for (S32 i = 0; i < Rectangles; ++i)
      {
         const Point2I at = spread(i, 20);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glDisable(GL_TEXTURE_2D);
         glColor4ub(GLubyte(i), 100, 200, 128);
         glRecti(at.x, at.y, at.x + 20, at.y + 20);
      }
   });
}
BENCHMARK(DrawRectanglesByHand)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawLinesThroughHelpers(benchmark::State& state)
{
   drawFrames(state, [] {
      for (S32 i = 0; i < Lines; ++i)
      {
         const Point2I from = spread(i, 40);
         DGL::drawLineXY(from.x, from.y, from.x + 40, from.y + 17, ColorI(U8(i), 100, 200, 255));
      }
   });
}
BENCHMARK(DrawLinesThroughHelpers)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawLinesByHand(benchmark::State& state)
{
   drawFrames(state, [] {
      for (S32 i = 0; i < Lines; ++i)
      {
         const Point2I from = spread(i, 40);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glDisable(GL_TEXTURE_2D);
         glColor4ub(GLubyte(i), 100, 200, 255);
         glBegin(GL_LINES);
         glVertex2f(F32(from.x) + 0.5f, F32(from.y) + 0.5f);
         glVertex2f(F32(from.x + 40) + 0.5f, F32(from.y + 17) + 0.5f);
         glEnd();
      }
   });
}
BENCHMARK(DrawLinesByHand)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
