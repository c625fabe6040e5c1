// The immediate-mode 2-D drawing helpers in window pixels (origin at the upper
// left, y down): lines, rectangles, textured quads, the clip rectangle that is
// also the pixel coordinate system, and moving matrices in and out of GL. The
// colour state they share lives in this module alone, with a reset for tests.
// Each operation leaves the GL state it states.
#pragma once

#include "math/color.h"
#include "math/matrix4.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

struct TextureEntry;
class GFont;

namespace DGL
{
// Modulation colour, text base colour and saved text colour back to white;
// clip rectangle and viewport empty.
void resetForTests();

// Clamped, then stored as modulation colour and as text base colour.
void setDrawModulation(const ColorF& colour);
void setTextBaseColor(const ColorF& colour);
void getDrawModulation(ColorI* out);
void getDrawModulationF(ColorF* out);
void resetDrawModulation();
ColorI textBaseColor();
ColorI savedTextColor();
void setSavedTextColor(const ColorI& colour);
void setModulationColor(const ColorI& colour);

// Blending on (and left on), 2-D texturing off.
void drawLineXY(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& colour);
void drawLineBetween(const Point2I& a, const Point2I& b, const ColorI& colour);
void drawRectOutlineCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& colour);
void drawRectOutline(const RectI& rect, const ColorI& colour);
void fillRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& colour);
void fillRect(const RectI& rect, const ColorI& colour);
void fillTriangle(const Point2I& a, const Point2I& b, const Point2I& c, const ColorI& colour);
// The rectangle's pixels set to the colour, alpha included, as an opaque
// fill sets them, by a clear through the scissor: a renderer that works in
// software clears far faster than it draws. The scissor test is off
// afterwards; the other states stay as they were.
void clearRect(const RectI& rect, const ColorI& colour);

// The height in pixels of the drawable the current context draws to (the
// window's client height without a context): window rows count from its top.
S32 drawableHeight();
// Width and height of that drawable.
Point2I drawableSize();
// Window pixels inside the rectangle map one to one afterwards.
void setDrawClipRect(const RectI& rect);
RectI getDrawClipRect();

// Flip bits: 1 mirrors left-right, 2 top-bottom. Rotation in degrees. Blending
// and 2-D texturing are off afterwards.
void blitTexture(const TextureEntry* texture, const RectI& destination, const RectI& source, U32 flips,
                 F32 rotation, bool silhouette);
void blitTextureAt(const TextureEntry* texture, const Point2I& at, U32 flips);
void blitTextureStretched(const TextureEntry* texture, const RectI& destination, U32 flips, F32 rotation,
                          bool silhouette);
void blitTextureRegion(const TextureEntry* texture, const Point2I& at, const RectI& source, U32 flips);
// With whatever texture and states are current; the angle in radians.
void drawRotatedSquare(const Point2F& centre, F32 width, F32 angle);

// Text in a font from its upper left corner, turned by the rotation (degrees)
// about that point; returns the pen's advance in pixels. Colour codes pick
// from the table (entries 0 to highestIndex; codes 1-7, 11, 12 and 14 are
// entries 0-9), 15 the text base colour, 16 saves and 17 restores the colour;
// the colour picked stays the modulation colour. A tab advances three spaces.
// One draw call per run of glyphs on one sheet; blending and 2-D texturing
// are off afterwards.
U32 drawTextWide(GFont* font, const Point2I& start, const UTF16* text, U32 count, const ColorI* colorTable = nullptr,
                 U32 highestIndex = 9, F32 rotation = 0.0f);
// The whole code points of the first `count` bytes (stopping at a 0).
U32 drawTextUtf8N(GFont* font, const Point2I& start, const char* text, U32 count, const ColorI* colorTable = nullptr,
                  U32 highestIndex = 9, F32 rotation = 0.0f);
U32 drawTextUtf8(GFont* font, const Point2I& start, const char* text, const ColorI* colorTable = nullptr,
                 U32 highestIndex = 9, F32 rotation = 0.0f);

// Matrix4F is row-major, GL wants columns.
void setCurrentMatrix(const Matrix4F* matrix);
void multiplyCurrentMatrix(const Matrix4F* matrix);
void readModelviewMatrix(Matrix4F* out);
// glOrtho or glFrustum, then the turn from the engine's z-up world into GL's
// y-up view space.
void setProjection(F64 left, F64 right, F64 bottom, F64 top, F64 nearDistance, F64 farDistance, bool ortho);
void setRenderViewport(const RectI& rect);
void getRenderViewport(RectI* out);
bool isMultitextureAvailable();
} // namespace DGL
