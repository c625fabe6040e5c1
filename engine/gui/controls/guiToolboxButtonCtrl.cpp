// The toolbox button: its three pictures and its drawing.
#include "gui/controls/guiToolboxButtonCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"

// Keeps three picture names for the button's whole life and their textures only while it is awake.
// All three setters go through setPicture, and onWake calls them with the stored names to obtain
// the textures that onSleep released. Drawing then picks a background from the button state and
// puts the normal picture, or the caption, on top.
DEFINE_SCRIPT_CLASS(GuiToolboxButtonCtrl);

GuiToolboxButtonCtrl::GuiToolboxButtonCtrl()
{
   mLoweredBitmapName = StringTable::intern("sceneeditor/client/images/buttondown", true);
   mHoverBitmapName = StringTable::intern("sceneeditor/client/images/buttonup", true);
   mMinExtent = Point2I(16, 16);
   mExtent = Point2I(48, 48);
   mButtonType = RadioButton;
   mTipHoverTime = 100;
}

void GuiToolboxButtonCtrl::declareFields()
{
   Parent::declareFields();
   registerField("normalBitmap", TypeFilename, fieldOffset(&GuiToolboxButtonCtrl::mNormalBitmapName));
   registerField("loweredBitmap", TypeFilename, fieldOffset(&GuiToolboxButtonCtrl::mLoweredBitmapName));
   registerField("hoverBitmap", TypeFilename, fieldOffset(&GuiToolboxButtonCtrl::mHoverBitmapName));
}

void GuiToolboxButtonCtrl::setPicture(StringEntry& name, TextureRef& texture, const char* newName)
{
   // The name is stored before the awake test, so one set during sleep is picked up by the next
   // onWake.
   name = StringTable::intern(newName ? newName : "", true);
   if (!mAwake)
      return;
   if (*name)
      texture = TextureManager::obtainTexture(name, PlainTexture, true, false);
   else
      texture.release();
   invalidate();
}

void GuiToolboxButtonCtrl::setNormalBitmap(const char* name)
{
   setPicture(mNormalBitmapName, mNormalTexture, name);
}

void GuiToolboxButtonCtrl::setLoweredBitmap(const char* name)
{
   setPicture(mLoweredBitmapName, mLoweredTexture, name);
}

void GuiToolboxButtonCtrl::setHoverBitmap(const char* name)
{
   setPicture(mHoverBitmapName, mHoverTexture, name);
}

bool GuiToolboxButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Each wake makes the button active again, even if it had been deactivated before.
   setActive(true);
   setNormalBitmap(mNormalBitmapName);
   setLoweredBitmap(mLoweredBitmapName);
   setHoverBitmap(mHoverBitmapName);
   return true;
}

void GuiToolboxButtonCtrl::onSleep()
{
   mNormalTexture.release();
   mLoweredTexture.release();
   mHoverTexture.release();
   Parent::onSleep();
}

void GuiToolboxButtonCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   // Only a size of exactly 0 by 0 asks for the picture's own size, and the normal texture must be
   // held for it to be known.
   if (mExtent == Point2I(0, 0) && mNormalTexture)
   {
      const TextureEntry* normal = mNormalTexture.entry();
      resize(mPosition, Point2I(S32(normal->bitmapWidth), S32(normal->bitmapHeight)));
   }
}

void GuiToolboxButtonCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   if (mActive)
   {
      DGL::resetDrawModulation();
      const TextureEntry* background = nullptr;
      // Pressed or on wins over hover, so a chosen tool keeps its lowered background under the
      // mouse.
      if (mDepressed || mStateOn)
         background = mLoweredTexture.entry();
      else if (mMouseOver)
         background = mHoverTexture.entry();
      if (background)
         DGL::blitTextureStretched(background, RectI(offset, mExtent), 0, 0.0f, false);
   }
   if (const TextureEntry* normal = mNormalTexture.entry())
   {
      const Point2I size(S32(normal->bitmapWidth), S32(normal->bitmapHeight));
      // Centres the picture at its own size: a 32 by 32 one in a 48 by 48 button starts at 24 - 16
      // = 8 from the corner.
      DGL::blitTextureAt(normal, offset + Point2I(mExtent.x / 2, mExtent.y / 2) - Point2I(size.x / 2, size.y / 2), 0);
      renderChildren(offset, updateRect);
      return;
   }
   // Without a picture the caption stands in, and the children are not drawn.
   const GuiControlProfile& profile = *getProfile();
   DGL::setModulationColor(profile.mFontColor);
   Point2I textOffset = offset + profile.mTextOffset;
   // Only a press shifts the caption; being on does not.
   if (mDepressed)
      textOffset = textOffset + Point2I(1, 1);
   renderJustifiedText(textOffset, mExtent, mButtonText);
}
