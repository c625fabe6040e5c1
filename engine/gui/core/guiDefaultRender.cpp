// The standard frames and bitmap borders. Stretched pieces are drawn from
// sources inset by one pixel along the stretch, and a piece whose stretched
// size comes out at or below 0 (a rectangle smaller than its corners) is
// skipped rather than drawn mirrored.
#include "gui/core/guiDefaultRender.h"

#include "dgl/dgl.h"
#include "gui/core/guiControlProfile.h"

namespace
{
// Draws the boxes, frames and borders of controls straight through DGL, either as coloured lines
// over a fill or as pieces of a texture. The line-drawn functions turn the rectangle into its last
// column and row and lay each side as a separate line. The bitmap functions take piece rectangles
// from the profile, check that enough exist, and pass them to one shared routine that places
// corners and stretches edges; only the bar does its own placing. drawProfileBorder picks among
// these by the profile's border number. Nothing is kept between calls.
void line(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& colour)
{
   DGL::drawLineXY(x1, y1, x2, y2, colour);
}

const TextureEntry* borderTexture(const GuiControlProfile& profile)
{
   return profile.getTexture().entry();
}

void drawCorner(const TextureEntry* texture, const RectI& piece, S32 x, S32 y)
{
   DGL::blitTextureRegion(texture, Point2I(x, y), piece, 0);
}

void drawStretched(const TextureEntry* texture, const RectI& destination, const RectI& source)
{
   if (destination.extent.x <= 0 || destination.extent.y <= 0)
      return;
   DGL::blitTexture(texture, destination, source, 0, 0.0f, false);
}

// Only the width is inset, because the piece is stretched along x: a piece 10 wide at x 20 is
// sampled from 21 for 8 pixels, its height untouched.
RectI horizontalSource(const RectI& piece)
{
   return RectI(piece.point.x + 1, piece.point.y, piece.extent.x - 2, piece.extent.y);
}

RectI verticalSource(const RectI& piece)
{
   return RectI(piece.point.x, piece.point.y + 1, piece.extent.x, piece.extent.y - 2);
}

RectI centreSource(const RectI& piece)
{
   return RectI(piece.point.x + 1, piece.point.y + 1, piece.extent.x - 2, piece.extent.y - 2);
}

// The pieces of one border: corners, edges and, when given, the centre.
struct BorderPieces
{
   RectI topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
   // Points into the profile's piece array, so it must not outlive the draw call; null leaves the
   // interior unpainted.
   const RectI* centre = nullptr;
};

// Corners keep their own size and are drawn whatever the rectangle's size, so in a small one they
// overlap. Edges fill what the corners leave: with w 100 and corners 8 wide, the top edge starts
// at x + 8 and is 84 wide.
void drawBorder(const RectI& r, const BorderPieces& p, const TextureEntry* texture)
{
   const S32 x = r.point.x;
   const S32 y = r.point.y;
   const S32 w = r.extent.x;
   const S32 h = r.extent.y;
   drawCorner(texture, p.topLeft, x, y);
   drawCorner(texture, p.topRight, x + w - p.topRight.extent.x, y);
   drawCorner(texture, p.bottomLeft, x, y + h - p.bottomLeft.extent.y);
   drawCorner(texture, p.bottomRight, x + w - p.bottomRight.extent.x, y + h - p.bottomRight.extent.y);
   drawStretched(texture,
                 RectI(x + p.topLeft.extent.x, y, w - p.topLeft.extent.x - p.topRight.extent.x, p.top.extent.y),
                 horizontalSource(p.top));
   drawStretched(texture,
                 RectI(x + p.bottomLeft.extent.x, y + h - p.bottom.extent.y,
                       w - p.bottomLeft.extent.x - p.bottomRight.extent.x, p.bottom.extent.y),
                 horizontalSource(p.bottom));
   drawStretched(texture,
                 RectI(x, y + p.topLeft.extent.y, p.left.extent.x, h - p.topLeft.extent.y - p.bottomLeft.extent.y),
                 verticalSource(p.left));
   drawStretched(texture,
                 RectI(x + w - p.right.extent.x, y + p.topRight.extent.y, p.right.extent.x,
                       h - p.topRight.extent.y - p.bottomRight.extent.y),
                 verticalSource(p.right));
   // The centre is bounded by the thickness of the edge pieces, not by the corner sizes that bound
   // the edges.
   if (p.centre)
      drawStretched(texture,
                    RectI(x + p.left.extent.x, y + p.top.extent.y, w - p.left.extent.x - p.right.extent.x,
                          h - p.top.extent.y - p.bottom.extent.y),
                    centreSource(*p.centre));
}

void drawEightPieceBorder(const RectI& rect, const GuiControlProfile& profile)
{
   // Clears any modulation left by earlier drawing, which would otherwise tint the pieces. It
   // happens even when the array is too short to draw.
   DGL::resetDrawModulation();
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   if (pieces.count() < 8)
      return;
   // Plain array order with no centre piece, so index 4 is the right edge here, while in the
   // nine-piece sets it is the centre.
   BorderPieces border{pieces[0], pieces[1], pieces[2], pieces[3], pieces[4], pieces[5], pieces[6], pieces[7]};
   drawBorder(rect, border, borderTexture(profile));
}
} // namespace

void drawRaisedBox(const RectI& rect, const GuiControlProfile& profile)
{
   const S32 x = rect.point.x, y = rect.point.y;
   // Last column and row inside the rectangle: x 10 with width 20 gives r 29.
   const S32 r = x + rect.extent.x - 1, b = y + rect.extent.y - 1;
   DGL::fillRect(rect, profile.mFillColor);
   // The fill covers the whole rectangle, so the lines must follow it. Left and top stop one pixel
   // short, leaving the bottom row and the right column, with their corners, to the low bevel
   // colour.
   line(x, y, x, b - 1, profile.mBevelColorHL);
   line(x, y, r - 1, y, profile.mBevelColorHL);
   line(x, b, r, b, profile.mBevelColorLL);
   line(r, b - 1, r, y, profile.mBevelColorLL);
   line(x + 1, b - 1, r - 1, b - 1, profile.mBorderColor);
   line(r - 1, b - 2, r - 1, y + 1, profile.mBorderColor);
}

// The raised box with its light reversed: highlight on the bottom and right, low colour on the top
// and left, and the border colour inside the top and left.
void drawLoweredBox(const RectI& rect, const GuiControlProfile& profile)
{
   const S32 x = rect.point.x, y = rect.point.y;
   const S32 r = x + rect.extent.x - 1, b = y + rect.extent.y - 1;
   DGL::fillRect(rect, profile.mFillColor);
   line(x, b, r, b, profile.mBevelColorHL);
   line(r, b - 1, r, y, profile.mBevelColorHL);
   line(x, y, r - 1, y, profile.mBevelColorLL);
   line(x, y + 1, x, b - 1, profile.mBevelColorLL);
   // The inner lines share no pixel: in a 10 by 10 box at 0,0 this one covers columns 1 to 7 of
   // row 1, the next rows 2 to 7 of column 1.
   line(x + 1, y + 1, r - 2, y + 1, profile.mBorderColor);
   line(x + 1, y + 2, x + 1, b - 2, profile.mBorderColor);
}

// A single ring of lines, with no inner shadow; the bottom line owns both lower corners.
void drawLoweredFrame(const RectI& rect, const GuiControlProfile& profile)
{
   const S32 x = rect.point.x, y = rect.point.y;
   const S32 r = x + rect.extent.x - 1, b = y + rect.extent.y - 1;
   DGL::fillRect(rect, profile.mFillColor);
   line(x, b, r, b, profile.mBevelColorHL);
   line(r, y, r, b - 1, profile.mBevelColorHL);
   line(x, y, x, b - 1, profile.mBorderColor);
   line(x + 1, y, r - 1, y, profile.mBorderColor);
}

void drawFilledFrame(const RectI& rect, const ColorI& frameColor, const ColorI& fillColor)
{
   DGL::drawRectOutline(rect, frameColor);
   // The fill is inset by one pixel on each side so that it does not cover the outline: a 20 by 10
   // frame gets an 18 by 8 fill.
   DGL::fillRect(RectI(rect.point.x + 1, rect.point.y + 1, rect.extent.x - 2, rect.extent.y - 2), fillColor);
}

void drawProfileFilledFrame(const RectI& rect, const GuiControlProfile& profile)
{
   drawFilledFrame(rect, profile.mBorderColor, profile.mFillColor);
}

void drawProfileBorder(const RectI& rect, const GuiControlProfile& profile)
{
   const S32 x = rect.point.x, y = rect.point.y;
   const S32 r = x + rect.extent.x - 1, b = y + rect.extent.y - 1;
   switch (profile.mBorder)
   {
   case 1:
      DGL::drawRectOutline(rect, profile.mBorderColor);
      break;
   // Two nested rings with opposite colouring, which gives a groove: the outer ring is highlighted
   // at the bottom and right, the inner one at the top and left. The interior is not filled.
   case 2:
      line(x + 1, y + 1, x + 1, b - 2, profile.mBevelColorHL);
      line(x + 2, y + 1, r - 2, y + 1, profile.mBevelColorHL);
      line(r, y, r, b, profile.mBevelColorHL);
      line(x, b, r - 1, b, profile.mBevelColorHL);
      line(x, y, r - 1, y, profile.mBorderColorNA);
      line(x, y + 1, x, b - 1, profile.mBorderColorNA);
      line(x + 1, b - 1, r - 1, b - 1, profile.mBorderColorNA);
      line(r - 1, y + 1, r - 1, b - 2, profile.mBorderColorNA);
      break;
   // A sunken edge two pixels deep; the fill colour is used only for the inner bottom and right
   // lines.
   case 3:
      line(x, b, r, b, profile.mBevelColorHL);
      line(r, y, r, b - 1, profile.mBevelColorHL);
      line(x + 1, b - 1, r - 1, b - 1, profile.mFillColor);
      line(r - 1, y + 1, r - 1, b - 2, profile.mFillColor);
      line(x, y, x, b - 1, profile.mBorderColorNA);
      line(x + 1, y, r - 1, y, profile.mBorderColorNA);
      line(x + 1, y + 1, x + 1, b - 2, profile.mBevelColorLL);
      line(x + 2, y + 1, r - 2, y + 1, profile.mBevelColorLL);
      break;
   // Raised like drawRaisedBox but without the fill, and here the top right pixel takes the
   // highlight.
   case 4:
      line(x, y, x, b - 1, profile.mBevelColorHL);
      line(x + 1, y, r, y, profile.mBevelColorHL);
      line(x, b, r, b, profile.mBevelColorLL);
      line(r, y + 1, r, b - 1, profile.mBevelColorLL);
      line(x + 1, b - 1, r - 1, b - 1, profile.mBorderColor);
      line(r - 1, y + 1, r - 1, b - 2, profile.mBorderColor);
      break;
   case 5:
      drawProfileFilledFrame(rect, profile);
      break;
   // Negative kinds use the profile's bitmap array, and the last two always take its first set.
   case -1:
      drawEightPieceBorder(rect, profile);
      break;
   case -2:
      drawBitmapBorderFilled(rect, 1, profile);
      break;
   case -3:
      drawBitmapBar(rect, 1, profile);
      break;
   default:
      break;
   }
}

void drawBitmapBorderFilled(const RectI& rect, S32 set, const GuiControlProfile& profile)
{
   // Set 2 starts at piece 9. Set 0 gives -9, which the callee rejects.
   drawBitmapBorderFilledAt(rect, 9 * (set - 1), profile);
}

void drawBitmapBorderFilledAt(const RectI& rect, S32 firstPiece, const GuiControlProfile& profile)
{
   DGL::resetDrawModulation();
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   if (firstPiece < 0 || S32(pieces.count()) < firstPiece + 9)
      return;
   const RectI* p = &pieces[U32(firstPiece)];
   // Index 4 is skipped here because it holds the centre, set separately below.
   BorderPieces border{p[0], p[1], p[2], p[3], p[5], p[6], p[7], p[8]};
   border.centre = &p[4];
   drawBorder(rect, border, borderTexture(profile));
}

void drawBitmapBar(const RectI& rect, S32 set, const GuiControlProfile& profile)
{
   DGL::resetDrawModulation();
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   // Set 2 uses pieces 3 to 5 and so needs 6 in the array.
   if (set < 1 || S32(pieces.count()) < 3 * set)
      return;
   const RectI& left = pieces[U32(3 * set - 3)];
   const RectI& middle = pieces[U32(3 * set - 2)];
   const RectI& right = pieces[U32(3 * set - 1)];
   const TextureEntry* texture = borderTexture(profile);
   const S32 x = rect.point.x, y = rect.point.y, w = rect.extent.x;
   drawCorner(texture, left, x, y);
   drawCorner(texture, right, x + w - right.extent.x, y);
   // The bar is as tall as its pieces; the rectangle's height is not used.
   drawStretched(texture, RectI(x + left.extent.x, y, w - left.extent.x - right.extent.x, middle.extent.y),
                 horizontalSource(middle));
}

// The array must hold all eight pieces, as no count is checked. Unlike the profile borders, this
// does not reset the modulation.
void drawFramePieces(const RectI& rect, const RectI pieces[8], const TextureEntry* texture)
{
   BorderPieces border{pieces[0], pieces[1], pieces[2], pieces[3], pieces[4], pieces[5], pieces[6], pieces[7]};
   drawBorder(rect, border, texture);
}
