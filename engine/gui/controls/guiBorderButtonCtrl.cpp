// The border button's drawing.
#include "gui/controls/guiBorderButtonCtrl.h"

#include "dgl/dgl.h"

// Turns the button's state into outlines of one colour, then draws the children; an inactive
// button gets no outline at all.
DEFINE_SCRIPT_CLASS(GuiBorderButtonCtrl);

void GuiBorderButtonCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   if (mActive)
   {
      const ColorI& colour = getProfile()->mFontColorHL;
      if (mMouseOver)
         DGL::drawRectOutline(RectI(offset + Point2I(2, 2), mExtent - Point2I(4, 4)), colour);
      // These rings sit at insets 0 and 1 and the hover outline at 2, so together they make a
      // border three pixels thick.
      if (mStateOn || mDepressed)
      {
         DGL::drawRectOutline(RectI(offset, mExtent), colour);
         DGL::drawRectOutline(RectI(offset + Point2I(1, 1), mExtent - Point2I(2, 2)), colour);
      }
   }
   renderChildren(offset, updateRect);
}
