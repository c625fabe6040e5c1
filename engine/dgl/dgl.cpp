// The drawing helpers over OpenGL 1.x and the colour state they share.
#include "dgl/dgl.h"

#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/platformWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Turns window-pixel points and rectangles into immediate-mode GL calls. Lines, outlines, fills
// and triangles start in startFlatDrawing with a colour of their own, while the blit helpers end
// in blitTexture, which takes its colour from the modulation colour in gDraw. Window pixels land
// one to one only after setDrawClipRect has set the matrices and the viewport. GL counts rows from
// the bottom, so the clip, clear and viewport calls subtract from drawableHeight.
const ColorI White(255, 255, 255, 255);

// The initialisers are also the reset values: resetForTests assigns a fresh DrawState, so a new
// field needs its default here and nothing more.
struct DrawState
{
   ColorI modulation = White;
   ColorI textBase = White;
   ColorI savedText = White;
   RectI clipRect;
   RectI viewport;
};

DrawState gDraw;

// Has to run before glBegin, since GL refuses state changes between glBegin and glEnd. Texturing
// goes off because a texture still bound would tint the shape. The stored modulation colour isn't
// touched.
void startFlatDrawing(const ColorI& colour)
{
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_TEXTURE_2D);
   glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
}

// The colour comes by value, so clamping changes a copy. It must come before the conversion, as a
// channel outside the range wouldn't fit a byte.
ColorI toColorI(ColorF colour)
{
   colour.clamp();
   return ColorI(colour);
}

// Element 3 (row 0, column 3) goes to out[12], where GL keeps the x translation. The output must
// not be the input's own array, or entries would be overwritten before they are read.
void transposed(const Matrix4F& matrix, F32 out[16])
{
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         out[column * 4 + row] = matrix.m[row * 4 + column];
}

// The corner turned by the angle (x' = x cos a + y sin a, y' = -x sin a +
// y cos a) and moved to the centre.
Point2F turn(F32 x, F32 y, F32 cosine, F32 sine, const Point2F& centre)
{
   // With y pointing down, a positive angle turns counter-clockwise on screen: (1, 0) turned by 90
   // degrees becomes (0, -1), which is above the centre.
   return Point2F(x * cosine + y * sine + centre.x, -x * sine + y * cosine + centre.y);
}
} // namespace

namespace DGL
{
S32 drawableHeight()
{
   return drawableSize().y;
}

Point2I drawableSize()
{
   // SDL returns null when no GL context is current. The drawable can have more pixels than the
   // window's own size on high-density displays, so the two sizes can't stand in for each other.
   if (SDL_Window* window = SDL_GL_GetCurrentWindow())
   {
      int width = 0, height = 0;
      SDL_GL_GetDrawableSize(window, &width, &height);
      return Point2I(width, height);
   }
   return Platform::currentWindowSize();
}

void resetForTests()
{
   gDraw = DrawState();
}

void setDrawModulation(const ColorF& colour)
{
   gDraw.modulation = toColorI(colour);
   // This overwrites the text base colour, so a different one must be set after this call, not
   // before it.
   gDraw.textBase = gDraw.modulation;
}

void setTextBaseColor(const ColorF& colour)
{
   gDraw.textBase = toColorI(colour);
}

void getDrawModulation(ColorI* out)
{
   *out = gDraw.modulation;
}

void getDrawModulationF(ColorF* out)
{
   *out = ColorF(gDraw.modulation);
}

void resetDrawModulation()
{
   gDraw.modulation = White;
}

ColorI textBaseColor()
{
   return gDraw.textBase;
}

ColorI savedTextColor()
{
   return gDraw.savedText;
}

void setSavedTextColor(const ColorI& colour)
{
   gDraw.savedText = colour;
}

// Leaves the text base colour alone, which lets drawTextWide switch colours inside a string and
// still return to the base at code 15.
void setModulationColor(const ColorI& colour)
{
   gDraw.modulation = colour;
}

void drawLineXY(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& colour)
{
   startFlatDrawing(colour);
   glBegin(GL_LINES);
   // The half moves each end from a pixel's corner to its centre: x = 3 becomes 3.5. On the
   // corner, rounding could light the neighbouring pixel instead.
   glVertex2f(F32(x1) + 0.5f, F32(y1) + 0.5f);
   glVertex2f(F32(x2) + 0.5f, F32(y2) + 0.5f);
   glEnd();
}

void drawLineBetween(const Point2I& a, const Point2I& b, const ColorI& colour)
{
   drawLineXY(a.x, a.y, b.x, b.y, colour);
}

// Both corners name pixels that belong to the outline, unlike fillRectCorners, whose lower right
// corner lies just outside the fill.
void drawRectOutlineCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& colour)
{
   startFlatDrawing(colour);
   const F32 left = F32(upperLeft.x) + 0.5f;
   const F32 top = F32(upperLeft.y) + 0.5f;
   const F32 right = F32(lowerRight.x) + 0.5f;
   const F32 bottom = F32(lowerRight.y) + 0.5f;
   glBegin(GL_LINE_LOOP);
   glVertex2f(left, top);
   glVertex2f(right, top);
   glVertex2f(right, bottom);
   glVertex2f(left, bottom);
   glEnd();
}

void drawRectOutline(const RectI& rect, const ColorI& colour)
{
   // The last pixel is one less than point plus extent: a rectangle at 10 with extent 5 covers 10
   // to 14.
   drawRectOutlineCorners(rect.point, rect.point + rect.extent - Point2I(1, 1), colour);
}

void fillRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& colour)
{
   startFlatDrawing(colour);
   // An area is bounded by pixel edges, so no half is added: 10 to 15 fills pixels 10 to 14.
   glRecti(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y);
}

void fillRect(const RectI& rect, const ColorI& colour)
{
   fillRectCorners(rect.point, rect.point + rect.extent, colour);
}

void clearRect(const RectI& rect, const ColorI& colour)
{
   // A clear ignores the viewport but obeys the scissor; without the test the whole colour buffer
   // would be painted.
   glEnable(GL_SCISSOR_TEST);
   // The scissor wants the lower edge counted from the bottom: in a drawable 600 high, y = 10 and
   // height 50 give 600 - 10 - 50 = 540.
   glScissor(rect.point.x, drawableHeight() - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y);
   glClearColor(F32(colour.red) / 255.0f, F32(colour.green) / 255.0f, F32(colour.blue) / 255.0f,
                F32(colour.alpha) / 255.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   glDisable(GL_SCISSOR_TEST);
}

void fillTriangle(const Point2I& a, const Point2I& b, const Point2I& c, const ColorI& colour)
{
   startFlatDrawing(colour);
   glBegin(GL_TRIANGLES);
   glVertex2i(a.x, a.y);
   glVertex2i(b.x, b.y);
   glVertex2i(c.x, c.y);
   glEnd();
}

void setDrawClipRect(const RectI& rect)
{
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // Bottom and top are swapped so that y grows downwards. The translation that follows reaches
   // the vertices first: for y = 30 and height 50, row 30 becomes 0 at the top edge and row 80
   // becomes 50 at the bottom.
   glOrtho(rect.point.x, rect.point.x + rect.extent.x, rect.extent.y, 0, 0, 1);
   glTranslatef(0, F32(-rect.point.y), 0);
   // Modelview stays the selected matrix afterwards, so later matrix calls act on it until another
   // mode is chosen.
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   glViewport(rect.point.x, drawableHeight() - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y);
   gDraw.clipRect = rect;
}

RectI getDrawClipRect()
{
   return gDraw.clipRect;
}

void blitTexture(const TextureEntry* texture, const RectI& destination, const RectI& source, U32 flips,
                 F32 rotation, bool silhouette)
{
   // Returns before any GL state is changed, so a skipped blit leaves blending and texturing as
   // they were.
   if (!texture || destination.extent.x < 1 || destination.extent.y < 1)
      return;
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture->glName);
   if (silhouette)
   {
      const ColorF modulation(gDraw.modulation);
      const GLfloat environment[4] = {modulation.red, modulation.green, modulation.blue, modulation.alpha};
      // This mode mixes the vertex colour and the environment colour by the texel's colour. Both
      // are the modulation colour, so the picture drops out: red 200 gives 200 * (1 - t) + 200 * t
      // = 200. The texture's alpha still shapes the result.
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
   }
   else
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

   // Coordinates are fractions of the texture, not of the bitmap in it: a source 100 wide in a
   // texture 128 wide ends at 0.78125. The minimum of 1 keeps a zero size out of the division.
   const F32 texWidth = F32(std::max(1u, texture->texWidth));
   const F32 texHeight = F32(std::max(1u, texture->texHeight));
   F32 uLeft = F32(source.point.x) / texWidth;
   F32 uRight = F32(source.point.x + source.extent.x) / texWidth;
   F32 vTop = F32(source.point.y) / texHeight;
   F32 vBottom = F32(source.point.y + source.extent.y) / texHeight;
   // Swapping coordinates instead of corners mirrors the picture and leaves the quad's place and
   // rotation alone.
   if (flips & 1)
      std::swap(uLeft, uRight);
   if (flips & 2)
      std::swap(vTop, vBottom);

   const F32 width = F32(destination.extent.x);
   const F32 height = F32(destination.extent.y);
   Point2F upperLeft(F32(destination.point.x), F32(destination.point.y));
   Point2F upperRight(upperLeft.x + width, upperLeft.y);
   Point2F lowerLeft(upperLeft.x, upperLeft.y + height);
   Point2F lowerRight(upperLeft.x + width, upperLeft.y + height);
   if (rotation != 0.0f)
   {
      const F32 angle = rotation * F32(M_PI) / 180.0f;
      const F32 cosine = std::cos(angle);
      const F32 sine = std::sin(angle);
      const Point2F centre(upperLeft.x + width / 2, upperLeft.y + height / 2);
      // Corners are given relative to the centre, because turn rotates about the origin and only
      // then moves the result.
      upperLeft = turn(-width / 2, -height / 2, cosine, sine, centre);
      upperRight = turn(width / 2, -height / 2, cosine, sine, centre);
      lowerLeft = turn(-width / 2, height / 2, cosine, sine, centre);
      lowerRight = turn(width / 2, height / 2, cosine, sine, centre);
   }

   glColor4ub(gDraw.modulation.red, gDraw.modulation.green, gDraw.modulation.blue, gDraw.modulation.alpha);
   // The corners go round the edge of the quad; in a crossing order the fan's two triangles would
   // not cover it.
   glBegin(GL_TRIANGLE_FAN);
   glTexCoord2f(uLeft, vBottom);
   glVertex2f(lowerLeft.x, lowerLeft.y);
   glTexCoord2f(uRight, vBottom);
   glVertex2f(lowerRight.x, lowerRight.y);
   glTexCoord2f(uRight, vTop);
   glVertex2f(upperRight.x, upperRight.y);
   glTexCoord2f(uLeft, vTop);
   glVertex2f(upperLeft.x, upperLeft.y);
   glEnd();

   if (silhouette)
   {
      const GLfloat clear[4] = {0, 0, 0, 0};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, clear);
   }
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void blitTextureAt(const TextureEntry* texture, const Point2I& at, U32 flips)
{
   if (!texture)
      return;
   // The bitmap's size serves as both source and destination, so one texel covers one pixel and
   // texture space beyond the bitmap isn't drawn.
   const Point2I size(S32(texture->bitmapWidth), S32(texture->bitmapHeight));
   blitTexture(texture, RectI(at, size), RectI(Point2I(0, 0), size), flips, 0.0f, false);
}

void blitTextureStretched(const TextureEntry* texture, const RectI& destination, U32 flips, F32 rotation,
                          bool silhouette)
{
   if (!texture)
      return;
   blitTexture(texture, destination, RectI(0, 0, S32(texture->bitmapWidth), S32(texture->bitmapHeight)), flips,
               rotation, silhouette);
}

void blitTextureRegion(const TextureEntry* texture, const Point2I& at, const RectI& source, U32 flips)
{
   blitTexture(texture, RectI(at, source.extent), source, flips, 0.0f, false);
}

// The corners and the coordinate table share one order: upper left, lower left, lower right, upper
// right. Change both together or the picture turns.
void drawRotatedSquare(const Point2F& centre, F32 width, F32 angle)
{
   const F32 cosine = std::cos(angle);
   const F32 sine = std::sin(angle);
   const F32 half = width / 2;
   const Point2F corners[4] = {turn(-half, -half, cosine, sine, centre), turn(-half, half, cosine, sine, centre),
                               turn(half, half, cosine, sine, centre), turn(half, -half, cosine, sine, centre)};
   const F32 coordinates[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
   glBegin(GL_TRIANGLE_FAN);
   for (U32 i = 0; i < 4; ++i)
   {
      glTexCoord2f(coordinates[i][0], coordinates[i][1]);
      glVertex2f(corners[i].x, corners[i].y);
   }
   glEnd();
}

// Replaces the top of whichever matrix stack is selected, so the caller chooses the mode first.
void setCurrentMatrix(const Matrix4F* matrix)
{
   F32 columns[16];
   transposed(*matrix, columns);
   glLoadMatrixf(columns);
}

// GL multiplies on the right, so this matrix reaches the vertices before the one already there.
void multiplyCurrentMatrix(const Matrix4F* matrix)
{
   F32 columns[16];
   transposed(*matrix, columns);
   glMultMatrixf(columns);
}

void readModelviewMatrix(Matrix4F* out)
{
   // Reads into a temporary because transposed can't work in place. The modelview matrix is read
   // whatever mode is selected.
   Matrix4F columns;
   glGetFloatv(GL_MODELVIEW_MATRIX, columns.m);
   transposed(columns, out->m);
}

void setProjection(F64 left, F64 right, F64 bottom, F64 top, F64 nearDistance, F64 farDistance, bool ortho)
{
   // Both calls multiply the current matrix, so the caller must have selected the projection and
   // loaded a starting matrix.
   if (ortho)
      glOrtho(left, right, bottom, top, nearDistance, farDistance);
   else
      glFrustum(left, right, bottom, top, nearDistance, farDistance);
   // Sends (x, y, z) to (x, z, -y): a point 5 ahead and 2 up, (0, 5, 2), becomes (0, 2, -5), in
   // front of a GL viewer.
   static const F32 zUpToYUp[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
   glMultMatrixf(zUpToYUp);
}

// Kept apart from the clip rectangle: the projection isn't changed, and getDrawClipRect still
// returns the earlier rectangle.
void setRenderViewport(const RectI& rect)
{
   gDraw.viewport = rect;
   glViewport(rect.point.x, drawableHeight() - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y);
}

void getRenderViewport(RectI* out)
{
   *out = gDraw.viewport;
}

bool isMultitextureAvailable()
{
   return gGLCapabilities.arbMultitexture;
}
} // namespace DGL
