// The progress bar: its value held to 0..1 and its drawing.
#include "gui/game/guiProgressCtrl.h"

#include "dgl/dgl.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <cmath>

// Holds one progress fraction, fed either by setValue or, before rendering, from the bound
// variable. Both routes pass through heldProgress, so the drawing can scale the width without
// checking the range.
DEFINE_SCRIPT_CLASS(GuiProgressCtrl);

namespace
{
F32 heldProgress(const char* text)
{
   const F32 value = text ? parseFloat(text) : 0.0f;
   // NaN is tested separately because its comparisons are all false and a clamp might pass it on.
   // "1.7" gives 1 and "-3" gives 0.
   return std::isnan(value) ? 0.0f : clampF32(value, 0.0f, 1.0f);
}
} // namespace

const char* GuiProgressCtrl::getValue()
{
   formatString(mValueText, sizeof(mValueText), "%g", mProgress);
   return mValueText;
}

void GuiProgressCtrl::setValue(const char* value)
{
   mProgress = heldProgress(value);
   invalidate();
}

void GuiProgressCtrl::onPreRender()
{
   const char* bound = readBoundVariable();
   if (!bound)
      return;
   const F32 value = heldProgress(bound);
   // An unchanged variable requests no redraw.
   if (value != mProgress)
   {
      mProgress = value;
      invalidate();
   }
}

void GuiProgressCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile& profile = *getProfile();
   // The fraction of a pixel is dropped: 0.5 of 101 fills 50.
   const S32 filledWidth = S32(mProgress * F32(mExtent.x));
   if (filledWidth > 0)
      DGL::fillRect(RectI(offset, Point2I(filledWidth, mExtent.y)), profile.mFillColor);
   if (profile.mBorder != 0)
      DGL::drawRectOutline(RectI(offset, mExtent), profile.mBorderColor);
   Parent::renderControl(offset, updateRect);
}
