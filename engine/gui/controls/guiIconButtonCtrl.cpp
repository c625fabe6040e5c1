// The icon button: its skin or boxes by state, the icon and the caption.
#include "gui/controls/guiIconButtonCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiDefaultRender.h"

// Draws a button in layers: the background for its state, the icon, the caption, then any
// children. The icon's name is kept all the time but its texture only between wake and sleep, so
// waking passes the stored name through setIconBitmap again to load it. The caption's position
// depends on whether an icon is shown and how wide it is, which is why the icon is worked out
// first.
DEFINE_SCRIPT_CLASS(GuiIconButtonCtrl);

namespace
{
// Pairs each stored value with the name scripts use for it; a new enum value needs an entry here
// to be reachable by name.
const EnumNameTable::Entry iconLocationEntries[] = {
   {GuiIconButtonCtrl::IconLeft, "Left"},
   {GuiIconButtonCtrl::IconRight, "Right"},
   {GuiIconButtonCtrl::IconNone, "None"},
};
const EnumNameTable iconLocationTable = {S32(countOf(iconLocationEntries)), iconLocationEntries};

const EnumNameTable::Entry textLocationEntries[] = {
   {GuiIconButtonCtrl::TextNone, "None"},     {GuiIconButtonCtrl::TextBottom, "Bottom"},
   {GuiIconButtonCtrl::TextRight, "Right"},   {GuiIconButtonCtrl::TextTop, "Top"},
   {GuiIconButtonCtrl::TextLeft, "Left"},     {GuiIconButtonCtrl::TextCenter, "Center"},
};
const EnumNameTable textLocationTable = {S32(countOf(textLocationEntries)), textLocationEntries};

// Rounds toward minus infinity, as the caption's vertical centring does.
S32 floorHalf(S32 value)
{
   // Plain division truncates toward zero, so negative values are handled apart: -3 gives -((1 +
   // 3) / 2) = -2, where -3 / 2 would give -1.
   return value >= 0 ? value / 2 : -((1 - value) / 2);
}
} // namespace

GuiIconButtonCtrl::GuiIconButtonCtrl()
{
   mExtent = Point2I(140, 30);
}

void GuiIconButtonCtrl::declareFields()
{
   Parent::declareFields();
   registerField("buttonMargin", TypePoint2I, fieldOffset(&GuiIconButtonCtrl::mButtonMargin));
   registerField("iconBitmap", TypeFilename, fieldOffset(&GuiIconButtonCtrl::mIconBitmapName));
   registerFieldArray("iconLocation", TypeEnum, fieldOffset(&GuiIconButtonCtrl::mIconLocation), 1,
                      &iconLocationTable);
   registerField("sizeIconToButton", TypeBool, fieldOffset(&GuiIconButtonCtrl::mSizeIconToButton));
   registerFieldArray("textLocation", TypeEnum, fieldOffset(&GuiIconButtonCtrl::mTextLocation), 1,
                      &textLocationTable);
   registerField("textMargin", TypeS32, fieldOffset(&GuiIconButtonCtrl::mTextMargin));
}

void GuiIconButtonCtrl::setIconBitmap(const char* name)
{
   // Null is stored as "", so the dereference further down always has a string to read.
   mIconBitmapName = StringTable::intern(name ? name : "", true);
   // Asleep, only the name changes; the next wake loads the texture.
   if (!mAwake)
      return;
   if (*mIconBitmapName)
      mIconTexture = TextureManager::obtainTexture(mIconBitmapName, PlainTexture, true, false);
   else
      mIconTexture.release();
   invalidate();
}

bool GuiIconButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Each wake makes the button active, whatever state it was left in.
   setActive(true);
   setIconBitmap(mIconBitmapName);
   // Fills the bitmap rectangles that renderBackground tests to choose between skin and plain
   // boxes.
   getProfile()->buildBitmapArray();
   return true;
}

void GuiIconButtonCtrl::onSleep()
{
   mIconTexture.release();
   Parent::onSleep();
}

void GuiIconButtonCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   // An extent of 0 by 0 asks for the icon's own size plus 4 each way, so a 16 by 16 icon gives 20
   // by 20. This needs the texture, so it has no effect while the control is asleep.
   if (mExtent == Point2I(0, 0) && mIconTexture)
   {
      const TextureEntry* icon = mIconTexture.entry();
      resize(mPosition, Point2I(S32(icon->bitmapWidth) + 4, S32(icon->bitmapHeight) + 4));
   }
}

// Picks the look by priority: pressed or on, then mouse over, then at rest. The skin sets are 3
// for pressed or on, 2 for mouse over, 1 for active and 4 for inactive. As pressed or on is tested
// first, an inactive button that is on still shows set 3.
void GuiIconButtonCtrl::renderBackground(const RectI& bounds, const GuiControlProfile& profile)
{
   const bool hasArray = !profile.bitmapArrayRects().isEmpty();
   auto drawSkin = [&](S32 set) {
      if (profile.mBorder == -2)
         drawBitmapBorderFilled(bounds, set, profile);
      else
         drawBitmapBar(bounds, set, profile);
   };
   if (mDepressed || mStateOn)
   {
      if (hasArray)
         drawSkin(3);
      else
         drawLoweredBox(bounds, profile);
   }
   else if (mMouseOver && mActive)
   {
      if (hasArray)
         drawSkin(2);
      else
         drawRaisedBox(bounds, profile);
   }
   else if (!hasArray)
   {
      DGL::fillRect(bounds, profile.mFillColorNA);
      DGL::drawRectOutline(bounds, profile.mBorderColorNA);
   }
   else
      drawSkin(mActive ? 1 : 4);
}

void GuiIconButtonCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile& profile = *getProfile();
   const RectI bounds(offset, mExtent);
   const ColorI textColour = mActive ? profile.mFontColor : profile.mFontColorNA;
   renderBackground(bounds, profile);

   const TextureEntry* icon = mIconTexture.entry();
   const bool iconShown = icon && mIconLocation != IconNone;
   // Zero when no icon is drawn, so the caption doesn't leave room for one.
   const S32 iconWidth = iconShown ? S32(icon->bitmapWidth) : 0;
   if (iconShown)
   {
      // Clears any colour left by earlier drawing, which would tint the icon.
      DGL::resetDrawModulation();
      RectI iconRect;
      // Sizing to the button overrides the icon location: 140 by 30 with margins of 4 stretches
      // the icon to 132 by 22.
      if (mSizeIconToButton)
         iconRect = RectI(offset + mButtonMargin, mExtent - mButtonMargin - mButtonMargin);
      else if (mIconLocation == IconLeft)
         iconRect = RectI(offset + mButtonMargin, Point2I(iconWidth, S32(icon->bitmapHeight)));
      else
         iconRect = RectI(offset.x + mExtent.x - mButtonMargin.x - iconWidth,
                          offset.y + mExtent.y - mButtonMargin.y - S32(icon->bitmapHeight), iconWidth,
                          S32(icon->bitmapHeight));
      DGL::blitTextureStretched(icon, iconRect, 0, 0.0f, false);
   }

   GFont* font = profile.getFont();
   // A caption is drawn only for these two locations; with the others the button shows none.
   if (font && (mTextLocation == TextRight || mTextLocation == TextCenter))
   {
      DGL::setModulationColor(textColour);
      const S32 textWidth = S32(font->textWidth(mButtonText));
      // A font taller than the button gives a negative difference: 30 - 33 = -3 moves the text up
      // by 2.
      const S32 textY = offset.y + floorHalf(mExtent.y - S32(font->getHeight()));
      Point2I at;
      if (mTextLocation == TextRight)
         at = Point2I(offset.x + mTextMargin + (iconShown ? iconWidth + mButtonMargin.x : 0), textY);
      else if (iconShown)
         at = Point2I(offset.x + iconWidth + floorHalf(mExtent.x - iconWidth - textWidth), textY);
      else
         at = Point2I(offset.x + (mExtent.x - textWidth) / 2, textY);
      DGL::drawTextUtf8(font, at, mButtonText, profile.mFontColors, 9, 0.0f);
   }
   renderChildren(offset, updateRect);
}
