// The push button's wake (does the profile hold a skin?) and drawing.
#include "gui/controls/guiButtonCtrl.h"

#include "dgl/dgl.h"
#include "gui/core/guiDefaultRender.h"

// Draws a push button from the state its base class keeps. Waking decides once whether the profile
// has a full skin, and each draw then takes the skin or, failing that, a frame if the profile has
// a border, with caption and children on top.
DEFINE_SCRIPT_CLASS(GuiButtonCtrl);

namespace
{
// Four nine-piece sets.
const S32 skinPieceCount = 36;
} // namespace

GuiButtonCtrl::GuiButtonCtrl()
{
   mExtent = Point2I(140, 30);
   mButtonText = StringTable::intern("", true);
}

bool GuiButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mHasSkin = getProfile()->buildBitmapArray() >= skinPieceCount;
   return true;
}

S32 GuiButtonCtrl::skinSet() const
{
   // The order sets the priority: inactive beats pressed, and pressed beats hover, so a button
   // held down under the mouse gives 2 and not 3.
   if (!mActive)
      return 4;
   if (mDepressed || mStateOn)
      return 2;
   if (mMouseOver)
      return 3;
   return 1;
}

void GuiButtonCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile& profile = *getProfile();
   const RectI bounds(offset, mExtent);
   ColorI textColour = profile.mFontColor;
   if (!mActive)
      textColour = profile.mFontColorNA;
   else if (mMouseOver)
      textColour = profile.mFontColorHL;

   if (mHasSkin)
      drawBitmapBorderFilled(bounds, skinSet(), profile);
   else if (profile.mBorder != 0)
   {
      if (mDepressed || mStateOn)
         drawFilledFrame(bounds, profile.mBorderColorHL, profile.mFillColorHL);
      else
         drawFilledFrame(bounds, profile.mBorderColor, profile.mFillColor);
   }

   DGL::setModulationColor(textColour);
   // Only a press shifts the caption by a pixel; a button that is merely on keeps it in place.
   const Point2I textOffset = mDepressed ? offset + Point2I(1, 1) : offset;
   renderJustifiedText(textOffset, mExtent, mButtonText);
   renderChildren(offset, updateRect);
}
