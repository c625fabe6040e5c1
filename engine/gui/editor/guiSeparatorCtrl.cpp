// The separator's fields and its lowered line pieces around the caption.
#include "gui/editor/guiSeparatorCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiDefaultRender.h"

// Draws a separator from lowered frames two pixels thick. A captioned horizontal one is laid out
// from left to right with a moving pen: an optional left piece, the text, then a piece filling the
// rest. Without a usable caption, or when vertical, it is a single centred piece. The fields are
// read on each drawing.
DEFINE_SCRIPT_CLASS(GuiSeparatorCtrl);

namespace
{
const EnumNameTable::Entry directionEntries[] = {
   {GuiSeparatorCtrl::Vertical, "Vertical"},
   {GuiSeparatorCtrl::Horizontal, "Horizontal"},
};
const EnumNameTable directionTable = {S32(countOf(directionEntries)), directionEntries};

// A piece of the line is two pixels thick.
const S32 LineThickness = 2;
} // namespace

GuiSeparatorCtrl::GuiSeparatorCtrl()
{
   // Taller than wide, which suits the default vertical direction.
   mExtent = Point2I(12, 35);
   mCaption = StringTable::intern("", true);
}

void GuiSeparatorCtrl::declareFields()
{
   Parent::declareFields();
   registerField("Caption", TypeCaseString, fieldOffset(&GuiSeparatorCtrl::mCaption));
   registerFieldArray("Type", TypeEnum, fieldOffset(&GuiSeparatorCtrl::mType), 1, &directionTable);
   registerField("BorderMargin", TypeS32, fieldOffset(&GuiSeparatorCtrl::mBorderMargin));
   registerField("Invisible", TypeBool, fieldOffset(&GuiSeparatorCtrl::mInvisible));
   registerField("LeftMargin", TypeS32, fieldOffset(&GuiSeparatorCtrl::mLeftMargin));
}

void GuiSeparatorCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile* profile = getProfile();
   const RectI bounds(offset, mExtent);
   if (profile->mOpaque)
      DGL::fillRect(bounds, profile->mFillColor);
   if (profile->mBorder)
      drawProfileBorder(bounds, *profile);
   if (!mInvisible)
   {
      GFont* font = profile->getFont();
      // A null or empty caption, or a missing font, falls back to the unbroken line.
      const bool captioned = mCaption && *mCaption && font;
      if (captioned && mType == Horizontal)
      {
         // Centres the line on the text's height: a font 14 high gives (14 - 2) / 2 = 6 pixels
         // below the top.
         const S32 lineY = offset.y + (S32(font->getHeight()) - LineThickness) / 2;
         S32 pen = offset.x + mBorderMargin;
         if (mLeftMargin > 0)
         {
            drawLoweredFrame(RectI(pen, lineY, mLeftMargin, LineThickness), *profile);
            pen += mLeftMargin;
         }
         DGL::setModulationColor(profile->mFontColor);
         pen += S32(DGL::drawTextUtf8(font, Point2I(pen, offset.y), mCaption));
         // The last piece takes what the pen has left. In a control 200 wide, with margin 2, left
         // piece 10 and text 50, it starts at 62 and is 138 wide.
         drawLoweredFrame(RectI(pen, lineY, offset.x + mExtent.x - pen, LineThickness), *profile);
      }
      else if (mType == Horizontal)
         drawLoweredFrame(RectI(offset.x + mBorderMargin, offset.y + mExtent.y / 2, mExtent.x - 2 * mBorderMargin,
                                LineThickness),
                          *profile);
      else
         drawLoweredFrame(RectI(offset.x + mExtent.x / 2, offset.y + mBorderMargin, LineThickness,
                                mExtent.y - 2 * mBorderMargin),
                          *profile);
   }
   // Stands outside the test above, so children are drawn even when the line is invisible.
   renderChildren(offset, updateRect);
}
