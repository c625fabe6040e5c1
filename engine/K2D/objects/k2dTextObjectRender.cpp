// Drawing a text object: the font size nearest the pixels a line takes in the
// window drawing the scene, the projection turned about the object, and one
// textured quad per glyph, batched per glyph sheet, cut at the object's
// bounds when overflow is hidden; and its text cursor, for whoever shows one.
#include "K2D/objects/k2dTextObject.h"

#include "K2D/core/k2dRenderView.h"
#include "dgl/gFont.h"
#include "platform/glBinding.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draws the text as textured quads and the cursor as a line, both from the records that getLayout
// returns. renderObject picks the font and turns the projection, then renderText places each glyph
// from its record, cuts and snaps it, and sends it to OpenGL. Positions are worked out without
// rotation, which the projection adds afterwards. renderCursor sets its own drawing state and
// relies on its caller for the projection.
F32 snapped(F32 value)
{
   // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
   return std::floor(value + 0.5f);
}

// The fractions start as the whole glyph, so a quad that is never clipped shows all of it.
struct GlyphQuad
{
   F32 left, top, right, bottom;
   // The part of the glyph's texture shown, as fractions of its width and
   // height.
   F32 uStart = 0, uEnd = 1, vStart = 0, vEnd = 1;
};

// Cuts the quad to the rectangle, the texture with it; false when nothing
// remains.
bool clipQuad(GlyphQuad& quad, const RectF& clip)
{
   // Measured before the edges move, because the fractions below refer to the uncut glyph.
   const F32 width = quad.right - quad.left;
   const F32 height = quad.bottom - quad.top;
   const F32 left = std::max(quad.left, clip.point.x);
   const F32 right = std::min(quad.right, clip.point.x + clip.extent.x);
   const F32 top = std::max(quad.top, clip.point.y);
   const F32 bottom = std::min(quad.bottom, clip.point.y + clip.extent.y);
   // A quad with no width or height also ends here, so the divisions below never divide by zero.
   if (right <= left || bottom <= top)
      return false;
   // A quad from 10 to 20 cut to 12 to 18 shows the fractions 0.2 to 0.8 of its texture.
   quad.uStart = (left - quad.left) / width;
   quad.uEnd = (right - quad.left) / width;
   quad.vStart = (top - quad.top) / height;
   quad.vEnd = (bottom - quad.top) / height;
   quad.left = left;
   quad.right = right;
   quad.top = top;
   quad.bottom = bottom;
   return true;
}
} // namespace

void k2dTextObject::renderObject(const RectF& view, const RectF& clip)
{
   if (mFontSizes.empty())
   {
      Parent::renderObject(view, clip);
      return;
   }
   PROFILE_SCOPE(K2D_k2dTextObject_renderObject);
   S32 pixels = S32(view.extent.x);
   const k2dSceneGraph* scene = getSceneGraph();
   // The line height divided by the world units per pixel, rounded: 12 units at 0.25 a pixel ask
   // for 48 pixels.
   if (const k2dRenderView* window = scene ? scene->getRenderView() : nullptr)
      pixels = S32(mLineHeight / window->scale.y + 0.5f);
   GFont* font = findFontSize(pixels);

   applyBlendState();
   const Point2F& position = getPhysics().getRenderPosition();
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   // OpenGL applies the last call first: a vertex is moved to the origin, turned, and moved back,
   // so the text turns about the object's position.
   glTranslatef(position.x, position.y, 0);
   glRotatef(getPhysics().getRenderRotation(), 0, 0, 1);
   glTranslatef(-position.x, -position.y, 0);
   if (font && !mText.empty())
      renderText(*font);
   // Restores the projection before the base class draws; it has to match the push above on every
   // path.
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   // What draws next finds the colour white again.
   resetBlendState();
   Parent::renderObject(view, clip);
}

void k2dTextObject::renderText(GFont& font)
{
   mLastRenderFontSize = S32(font.getSize());
   const std::vector<LayoutRecord>& layout = getLayout();
   // Every glyph exists, and its sheet is uploaded, before the batch begins.
   for (UTF16 character : mText)
      font.lookupGlyph(character);
   font.uploadChangedSheets();

   const Scale scale = scaleFor(font);
   const Point2F& position = getPhysics().getRenderPosition();
   const F32 baseline = F32(font.getBaseline());
   const RectF& bounds = getWorldClip();
   const GLint filter = mBilinearFilter ? GL_LINEAR : GL_NEAREST;

   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glBegin(GL_QUADS);
   const TextureEntry* bound = nullptr;
   for (size_t i = 0; i < mText.size(); ++i)
   {
      const UTF16 character = mText[i];
      // These characters have a layout record but no quad. Skipping them inside the loop keeps i
      // in step with the layout.
      if (character == '\t' || character == '\n' || !font.isCharRenderable(character))
         continue;
      const GlyphRecord& glyph = font.lookupGlyph(character);
      TextureEntry* sheet = glyph.sheet == GlyphRecord::NoSheet ? nullptr : font.sheetEntry(glyph.sheet);
      if (!sheet || glyph.width == 0 || glyph.height == 0)
         continue;
      const LayoutRecord& record = layout[i];
      GlyphQuad quad;
      quad.left = record.x + position.x + F32(glyph.xOrigin) * scale.x;
      // The glyph's origin is measured up from the baseline: with a baseline of 20, an origin of
      // 16 and a scale of 0.5, the quad starts 2 units below the record's top.
      quad.top = record.y + position.y + (baseline - F32(glyph.yOrigin)) * scale.y;
      quad.right = quad.left + F32(glyph.width) * scale.x;
      quad.bottom = quad.top + F32(glyph.height) * scale.y;
      if (mHideOverflow && !clipQuad(quad, bounds))
         continue;
      // Comes after the clipping, so the texture fractions belong to the exact edges and only the
      // corners move.
      if (mSnapToInteger)
      {
         quad.left = snapped(quad.left);
         quad.top = snapped(quad.top);
         quad.right = snapped(quad.right);
         quad.bottom = snapped(quad.bottom);
      }
      if (sheet != bound)
      {
         // A texture cannot be bound between glBegin and glEnd, so a change of sheet closes the
         // batch and opens another. For the first glyph this closes the empty batch begun before
         // the loop.
         glEnd();
         glBindTexture(GL_TEXTURE_2D, sheet->glName);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
         glBegin(GL_QUADS);
         bound = sheet;
      }
      const F32 sheetWidth = F32(sheet->texWidth);
      const F32 sheetHeight = F32(sheet->texHeight);
      // With the glyph at 64 in a sheet 256 wide, a width of 16 and a start of 0.25, this is (64 +
      // 4) / 256 = 0.265625.
      const F32 u0 = (F32(glyph.xOffset) + quad.uStart * F32(glyph.width)) / sheetWidth;
      const F32 u1 = (F32(glyph.xOffset) + quad.uEnd * F32(glyph.width)) / sheetWidth;
      const F32 v0 = (F32(glyph.yOffset) + quad.vStart * F32(glyph.height)) / sheetHeight;
      const F32 v1 = (F32(glyph.yOffset) + quad.vEnd * F32(glyph.height)) / sheetHeight;
      glTexCoord2f(u0, v0);
      glVertex2f(quad.left, quad.top);
      glTexCoord2f(u1, v0);
      glVertex2f(quad.right, quad.top);
      glTexCoord2f(u1, v1);
      glVertex2f(quad.right, quad.bottom);
      glTexCoord2f(u0, v1);
      glVertex2f(quad.left, quad.bottom);
   }
   glEnd();
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void k2dTextObject::renderCursor(GFont& font)
{
   // The blink in integrateObject switches the alpha between 0 and 1; at 0 the cursor is hidden.
   if (mCursorColour.alpha <= 0)
      return;
   // The index may equal the text's length, which is why the layout keeps a record for the end.
   const LayoutRecord& record = getLayout()[mCursorIndex];
   const Point2F& position = getPhysics().getRenderPosition();
   const F32 x = record.x + position.x;
   const F32 top = record.y + position.y;
   glDisable(GL_LIGHTING);
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4f(mCursorColour.red, mCursorColour.green, mCursorColour.blue, mCursorColour.alpha);
   glBegin(GL_LINES);
   glVertex2f(x, top);
   glVertex2f(x, top + scaleFor(font).lineHeight);
   glEnd();
   glDisable(GL_BLEND);
}
