// The bitmap border and the background container. The border borrows the
// profile's texture and pieces, which the profile holds while it has users.
#include "gui/controls/guiBitmapBorderCtrl.h"

#include "dgl/dgl.h"
#include "gui/core/guiDefaultRender.h"

// Draws the children first, then the optional fill and the frame, so both cover the children. The
// piece count is checked at wake and again at each draw, as the drawing indexes the profile's
// array directly.
DEFINE_SCRIPT_CLASS(GuiBitmapBorderCtrl);
DEFINE_SCRIPT_CLASS(GuiBackgroundCtrl);

bool GuiBitmapBorderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   return requireBitmapPieces(PieceCount);
}

void GuiBitmapBorderCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   renderChildren(offset, updateRect);
   DGL::setDrawClipRect(updateRect);
   const GuiControlProfile& profile = *getProfile();
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   if (S32(pieces.count()) < PieceCount)
      return;
   const S32 x = offset.x, y = offset.y, w = mExtent.x, h = mExtent.y;
   // The fill is what the edge pieces leave inside: a 100 by 60 control with sides 4 wide and a
   // top and bottom 3 high fills 92 by 54 from (4, 3).
   if (profile.mOpaque)
      DGL::fillRect(RectI(x + pieces[3].extent.x, y + pieces[2].extent.y, w - pieces[4].extent.x - pieces[3].extent.x,
                          h - pieces[6].extent.y - pieces[2].extent.y),
                    profile.mFillColor);
   DGL::resetDrawModulation();
   // The frame is passed row by row, top-left, top, top-right, while the profile's array has
   // top-right before top, so pieces 2 and 1 change places.
   const RectI frame[8] = {pieces[0], pieces[2], pieces[1], pieces[3], pieces[4], pieces[5], pieces[6], pieces[7]};
   drawFramePieces(RectI(offset, mExtent), frame, profile.getTexture().entry());
}

GuiBackgroundCtrl::GuiBackgroundCtrl()
{
   mIsContainer = true;
}

void GuiBackgroundCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   renderChildren(offset, updateRect);
}
