// Fonts: drawing, glyph creation, cache loading and measuring, each against
// its anchor. Fonts are pinned to DejaVu (build/tests/fonts/fonts.conf). With
// a desktop (DISPLAY, e.g. Xvfb with Mesa) drawing and uploads run in the GL
// benchmarks' context (glBenchContext.h).
// - TextDraw: 100 lines of 80 characters per frame from one warm sheet,
//   glyphs/ms (items), against TextDrawAnchor, one glDrawArrays of the same
//   quads built by hand; target at least 80 % of the anchor.
//   TextDrawCpuOnly: the same with no-op GL entry points; target at least
//   10,000 glyphs/ms.
// - GlyphCreation: the 95 printable ASCII characters at 14 into a new font,
//   against GlyphCreationAnchor, FreeType rendering the same glyphs through
//   the rasteriser alone; target within 4x.
// - CacheLoad of a two-sheet ".uft" against CacheLoadAnchor, decoding its two
//   sheet PNGs alone; target within 1.5x.
// - TextWidth of an 80-character line: at least 200 characters per µs.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "core/memStream.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const U32 Lines = 100;
const U32 LineLength = 80;

// The GL benchmarks' window and context, the textures alive in it, the
// resource manager and the fonts pinned (the per-user folder in a scratch
// folder).
class FontBench
{
public:
   FontBench() { mHasContext = GLBench::startTextDrawing(mFolder, mEnvironment); }

   bool hasContext() const { return mHasContext; }

   // A new font of the face (a fresh cache name each call).
   GFont* newFont(U32 size)
   {
      const std::string face = "Arial" + std::to_string(mFonts.size());
      ResourceRef handle;
      GFont::findOrCreate(handle, face.c_str(), size, "", CharsetAnsi);
      mFonts.push_back(handle);
      return handle.as<GFont>();
   }

private:
   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
   bool mHasContext = false;
   std::vector<ResourceRef> mFonts;
};

FontBench& bench()
{
   static FontBench instance;
   return instance;
}

std::vector<UTF16> printableLine(U32 length, U32 shift)
{
   std::vector<UTF16> line;
   for (U32 i = 0; i < length; ++i)
      line.push_back(UTF16(0x21 + (i * 7 + shift) % 94));
   line.push_back(0);
   return line;
}

// The lines of one frame, their glyphs made and uploaded.
GFont* warmFont(std::vector<std::vector<UTF16>>& lines)
{
   static GFont* font = nullptr;
   if (!font)
      font = bench().newFont(14);
   for (U32 i = 0; i < Lines; ++i)
      lines.push_back(printableLine(LineLength, i));
   for (const std::vector<UTF16>& line : lines)
      font->textWidthWideN(line.data(), LineLength);
   font->uploadChangedSheets();
   return font;
}

void drawFrame(GFont* font, const std::vector<std::vector<UTF16>>& lines)
{
   for (U32 i = 0; i < Lines; ++i)
      DGL::drawTextWide(font, Point2I(0, S32(i % 30) * 16), lines[i].data(), LineLength);
}

void TextDraw(benchmark::State& state)
{
   std::vector<std::vector<UTF16>> lines;
   GFont* font = warmFont(lines);
   if (!bench().hasContext())
      state.SkipWithError("no desktop: DISPLAY is not set");
   for (auto _ : state)
   {
      drawFrame(font, lines);
      glFinish();
   }
   state.SetItemsProcessed(state.iterations() * Lines * LineLength);
}
BENCHMARK(TextDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same quads as TextDraw's, built once by hand and drawn in one call.
void TextDrawAnchor(benchmark::State& state)
{
   std::vector<std::vector<UTF16>> lines;
   GFont* font = warmFont(lines);
   if (!bench().hasContext())
      state.SkipWithError("no desktop: DISPLAY is not set");
   struct Vertex
   {
      F32 x, y, u, v;
      U8 colour[4];
   };
   std::vector<Vertex> vertices;
   for (U32 i = 0; i < Lines; ++i)
   {
      S32 pen = 0;
      const F32 top0 = F32(S32(i % 30) * 16 + S32(font->getBaseline()));
      for (U32 c = 0; c < LineLength; ++c)
      {
         const GlyphRecord& glyph = font->lookupGlyph(lines[i][c]);
         const F32 left = F32(pen + glyph.xOrigin);
         const F32 top = top0 - F32(glyph.yOrigin);
         const F32 u0 = glyph.xOffset / 256.0f, u1 = (glyph.xOffset + glyph.width) / 256.0f;
         const F32 v0 = glyph.yOffset / 256.0f, v1 = (glyph.yOffset + glyph.height) / 256.0f;
         const F32 w = F32(glyph.width), h = F32(glyph.height);
         vertices.push_back({left, top + h, u0, v1, {255, 255, 255, 255}});
         vertices.push_back({left + w, top + h, u1, v1, {255, 255, 255, 255}});
         vertices.push_back({left + w, top, u1, v0, {255, 255, 255, 255}});
         vertices.push_back({left, top, u0, v0, {255, 255, 255, 255}});
         pen += glyph.xIncrement;
      }
   }
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, font->sheetEntry(0)->glName);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_COLOR_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
   glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
   glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices[0].colour);
   for (auto _ : state)
   {
      glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
      glFinish();
   }
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_COLOR_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   state.SetItemsProcessed(state.iterations() * Lines * LineLength);
}
BENCHMARK(TextDrawAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's side alone: GL entry points that do nothing.
void TextDrawCpuOnly(benchmark::State& state)
{
   std::vector<std::vector<UTF16>> lines;
   GFont* font = warmFont(lines);
   GLBinding::unload();
   for (auto _ : state)
      drawFrame(font, lines);
   GLBinding::load("libGL.so.1", "libGLU.so.1");
   state.SetItemsProcessed(state.iterations() * Lines * LineLength);
}
BENCHMARK(TextDrawCpuOnly)->Unit(benchmark::kMillisecond);

void GlyphCreation(benchmark::State& state)
{
   bench();
   for (auto _ : state)
   {
      state.PauseTiming();
      GFont* font = bench().newFont(14);
      state.ResumeTiming();
      for (UTF16 c = 0x20; c < 0x7F; ++c)
         font->lookupGlyph(c);
      font->uploadChangedSheets();
      if (bench().hasContext())
         glFinish();
   }
   state.SetItemsProcessed(state.iterations() * 95);
}
BENCHMARK(GlyphCreation)->Unit(benchmark::kMillisecond)->UseRealTime();

void GlyphCreationAnchor(benchmark::State& state)
{
   bench();
   std::unique_ptr<PlatformFont> font = createSystemFont("Arial", 14, CharsetAnsi);
   for (auto _ : state)
      for (UTF16 c = 0x20; c < 0x7F; ++c)
         benchmark::DoNotOptimize(font->renderGlyph(c));
   state.SetItemsProcessed(state.iterations() * 95);
}
BENCHMARK(GlyphCreationAnchor)->Unit(benchmark::kMillisecond);

// A two-sheet cache: glyphs of size 40 from U+0021 on.
std::vector<U8>& twoSheetCache()
{
   static std::vector<U8> bytes;
   if (bytes.empty())
   {
      GFont* font = bench().newFont(40);
      for (UTF16 c = 0x21; font->sheetCount() < 2; ++c)
         font->lookupGlyph(c);
      bytes.resize(4 << 20);
      MemStream stream(U32(bytes.size()), bytes.data());
      font->write(stream);
      bytes.resize(stream.tell());
   }
   return bytes;
}

void CacheLoad(benchmark::State& state)
{
   std::vector<U8>& bytes = twoSheetCache();
   for (auto _ : state)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      GFont font;
      if (!font.read(stream))
         state.SkipWithError("the cache doesn't read");
   }
}
BENCHMARK(CacheLoad)->Unit(benchmark::kMicrosecond);

void CacheLoadAnchor(benchmark::State& state)
{
   std::vector<U8>& bytes = twoSheetCache();
   // The two PNGs start after the glyph records.
   MemStream probe(U32(bytes.size()), bytes.data(), true, false);
   GFont font;
   font.read(probe);
   const U32 sheetsAt = 4 + 1 + U32(std::strlen(font.getFaceName())) + 6 * 4 + 4 + font.glyphCount() * 30 + 4;
   for (auto _ : state)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      stream.seek(sheetsAt);
      for (int sheet = 0; sheet < 2; ++sheet)
      {
         GBitmap bitmap;
         if (!bitmap.readPng(stream))
            state.SkipWithError("the sheet doesn't decode");
      }
   }
}
BENCHMARK(CacheLoadAnchor)->Unit(benchmark::kMicrosecond);

void TextWidth(benchmark::State& state)
{
   std::vector<std::vector<UTF16>> lines;
   GFont* font = warmFont(lines);
   std::string line;
   for (U32 i = 0; i < LineLength; ++i)
      line += char(lines[0][i]);
   for (auto _ : state)
      benchmark::DoNotOptimize(font->textWidth(line.c_str()));
   state.SetItemsProcessed(state.iterations() * LineLength);
}
BENCHMARK(TextWidth);
} // namespace
