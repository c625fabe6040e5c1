// Text drawing: the glyphs of a GFont as textured quads built in scratch
// memory and drawn from vertex arrays, one draw call per run of glyphs on one
// sheet, with the inline colour codes acting on the shared colour state.
#include "dgl/dgl.h"

#include "dgl/gFont.h"
#include "dgl/gFontText.h"
#include "platform/frameAllocator.h"
#include "platform/glBinding.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
// Lays glyphs out along a straight pen line and turns each corner about the start point as it is
// stored. The UTF-8 functions convert their text and end in drawTextWide, which gets each glyph
// and its sheet from the font and fills quads handed out by QuadBatch. The batch draws when the
// sheet changes and once more after the loop. That last flush must come while the scratch vertices
// exist and the client arrays are still enabled.
struct TextVertex
{
   F32 x, y;
   F32 u, v;
   U8 red, green, blue, alpha;
};
static_assert(sizeof(TextVertex) == 20, "text vertices are 20 bytes");

// The table entry a colour code selects, -1 for a character that isn't one.
S32 colorTableIndex(UTF16 c)
{
   // The gaps leave out 8, 9, 10 and 13, so tab stays free for its own case. The ranges join up in
   // the table: 7 gives 6, 11 gives 7, 12 gives 8 and 14 gives 9.
   if (c >= 1 && c <= 7)
      return S32(c) - 1;
   if (c == 11 || c == 12)
      return S32(c) - 4;
   if (c == 14)
      return 9;
   return -1;
}

// Holds only the quads since the last flush, starting at the front of the vertex memory each time.
// Reusing that memory works because glDrawArrays has finished with client arrays when it returns.
class QuadBatch
{
public:
   QuadBatch(GFont& font, TextVertex* vertices) : mFont(font), mVertices(vertices) {}

   // The caller must fill the four vertices before the next add or flush. There is no bounds
   // check: the memory has to hold four vertices for each character.
   TextVertex* add(TextureEntry* sheet)
   {
      if (sheet != mSheet)
      {
         // Flush while mSheet is still the old sheet; after the assignment the waiting quads would
         // be drawn with the wrong texture. On the first call there is nothing waiting and nothing
         // is drawn.
         flush();
         mSheet = sheet;
      }
      TextVertex* quad = mVertices + mCount;
      mCount += 4;
      return quad;
   }

   void flush()
   {
      if (mCount && mSheet)
      {
         // Sheets that gained glyphs are uploaded once, before they are drawn.
         mFont.uploadChangedSheets();
         // Bound after the upload, so this sheet is current for the draw whatever the upload
         // binds.
         glBindTexture(GL_TEXTURE_2D, mSheet->glName);
         glDrawArrays(GL_QUADS, 0, GLsizei(mCount));
      }
      mCount = 0;
   }

private:
   GFont& mFont;
   TextVertex* mVertices;
   TextureEntry* mSheet = nullptr;
   U32 mCount = 0;
};
} // namespace

namespace DGL
{
U32 drawTextWide(GFont* font, const Point2I& start, const UTF16* text, U32 count, const ColorI* colorTable,
                 U32 highestIndex, F32 rotation)
{
   if (!font || !text || count == 0)
      return 0;
   PROFILE_SCOPE(DrawText);
   U32 length = 0;
   while (length < count && text[length])
      ++length;

   const F32 angle = rotation * F32(M_PI) / 180.0f;
   // Unrotated text gets exactly 1 and 0, so its corners stay on whole pixels.
   const F32 cosine = rotation != 0.0f ? std::cos(angle) : 1.0f;
   const F32 sine = rotation != 0.0f ? std::sin(angle) : 0.0f;
   ColorI colour;
   getDrawModulation(&colour);

   ScratchFrame<TextVertex> vertices(length * 4);
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_COLOR_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   const GLsizei stride = sizeof(TextVertex);
   // The pointers are set once for all runs, since each flush draws from vertex 0 of the same
   // memory.
   glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
   glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
   glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices[0].red);

   QuadBatch batch(*font, vertices.data());
   const S32 baseline = S32(font->getBaseline());
   // The wide type keeps a long text's summed advances from overflowing; the result is brought
   // into 32 bits only at the end.
   S64 pen = 0;
   for (U32 i = 0; i < length; ++i)
   {
      const UTF16 c = text[i];
      const S32 tableIndex = colorTableIndex(c);
      if (tableIndex >= 0)
      {
         // Without a table, or with an entry above highestIndex, the code is still swallowed: the
         // colour stays and the pen doesn't move.
         if (colorTable && U32(tableIndex) <= highestIndex)
         {
            colour = colorTable[tableIndex];
            setModulationColor(colour);
         }
         continue;
      }
      switch (c)
      {
      case 15:
         colour = textBaseColor();
         setModulationColor(colour);
         continue;
      case 16:
         // The saved colour lives in the shared state, so a later string can restore it with code
         // 17.
         setSavedTextColor(colour);
         continue;
      case 17:
         colour = savedTextColor();
         setModulationColor(colour);
         continue;
      case '\t':
         pen += 3 * S64(font->lookupGlyph(' ').xIncrement);
         continue;
      default:
         break;
      }
      if (!font->isCharRenderable(c))
         continue;
      const GlyphRecord& glyph = font->lookupGlyph(c);
      // A glyph without a sheet advances by its increment plus its origin; the empty glyphs
      // handled below advance by the increment alone.
      if (glyph.sheet == GlyphRecord::NoSheet)
      {
         pen += glyph.xIncrement + glyph.xOrigin;
         continue;
      }
      TextureEntry* sheet = font->sheetEntry(glyph.sheet);
      if (!glyph.width || !glyph.height || !sheet)
      {
         pen += glyph.xIncrement;
         continue;
      }

      const F32 left = F32(pen + glyph.xOrigin);
      // Offsets count down from the top of the line: baseline 12 and yOrigin 9 put the glyph's top
      // at 3.
      const F32 top = F32(baseline - glyph.yOrigin);
      const F32 right = left + F32(glyph.width);
      const F32 bottom = top + F32(glyph.height);
      const F32 uLeft = F32(glyph.xOffset) / F32(sheet->texWidth);
      const F32 uRight = F32(glyph.xOffset + glyph.width) / F32(sheet->texWidth);
      const F32 vTop = F32(glyph.yOffset) / F32(sheet->texHeight);
      const F32 vBottom = F32(glyph.yOffset + glyph.height) / F32(sheet->texHeight);
      const F32 corners[4][4] = {
         {left, bottom, uLeft, vBottom},
         {right, bottom, uRight, vBottom},
         {right, top, uRight, vTop},
         {left, top, uLeft, vTop},
      };
      TextVertex* quad = batch.add(sheet);
      for (U32 corner = 0; corner < 4; ++corner)
      {
         const F32 x = corners[corner][0];
         const F32 y = corners[corner][1];
         // The same turn as in blitTexture, but about the start point, so glyphs keep their places
         // along the slanted line.
         quad[corner] = TextVertex{F32(start.x) + x * cosine + y * sine, F32(start.y) - x * sine + y * cosine,
                                   corners[corner][2], corners[corner][3], colour.red, colour.green, colour.blue,
                                   colour.alpha};
      }
      pen += glyph.xIncrement;
   }
   batch.flush();

   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_COLOR_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   // A pen that ended left of the start returns 0, as the result has no sign.
   return U32(std::min<S64>(std::max<S64>(pen, 0), S64(0xFFFFFFFF)));
}

U32 drawTextUtf8N(GFont* font, const Point2I& start, const char* text, U32 count, const ColorI* colorTable,
                  U32 highestIndex, F32 rotation)
{
   if (!font || !text || count == 0)
      return 0;
   PROFILE_SCOPE(DrawText_UTF8);
   // Bytes go in and UTF-16 units come out, so the byte count must not be passed on: an e with an
   // acute accent is two bytes but one unit.
   const Utf16Scratch wide(text, count);
   return drawTextWide(font, start, wide.text(), wide.length(), colorTable, highestIndex, rotation);
}

U32 drawTextUtf8(GFont* font, const Point2I& start, const char* text, const ColorI* colorTable, U32 highestIndex,
                 F32 rotation)
{
   return text ? drawTextUtf8N(font, start, text, U32(std::strlen(text)), colorTable, highestIndex, rotation) : 0;
}
} // namespace DGL
