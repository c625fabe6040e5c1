// The bitmap buttons: their pictures by suffix, held while awake, and their
// drawing, which falls back to the plain button without a picture.
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"

#include <string>

// Keeps a picture name at all times but textures only between wake and sleep. Waking runs the
// stored name through setBitmap, which fills four texture slots, and sleeping empties them.
// Drawing asks stateTexture for the slot of the current state and leaves everything to the parent
// class when that slot is empty. The captioned variant shares all of this and replaces only the
// drawing.
DEFINE_SCRIPT_CLASS(GuiBitmapButtonCtrl);
DEFINE_SCRIPT_CLASS(GuiBitmapButtonTextCtrl);

namespace
{
TextureEntry* findPicture(const std::string& name)
{
   return TextureManager::obtainTexture(name.c_str(), PlainTexture, true, false);
}
} // namespace

GuiBitmapButtonCtrl::GuiBitmapButtonCtrl()
{
   mExtent = Point2I(140, 30);
}

void GuiBitmapButtonCtrl::declareFields()
{
   Parent::declareFields();
   registerField("bitmap", TypeFilename, fieldOffset(&GuiBitmapButtonCtrl::mBitmapName));
}

void GuiBitmapButtonCtrl::releaseTextures()
{
   mNormalTexture.release();
   mHilightTexture.release();
   mDepressedTexture.release();
   mInactiveTexture.release();
}

void GuiBitmapButtonCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::intern(name ? name : "", true);
   // While asleep only the name is kept; onWake calls again with it to take the textures.
   if (!mAwake)
      return;
   if (!*mBitmapName)
   {
      releaseTextures();
      invalidate();
      return;
   }
   const std::string base = mBitmapName;
   // The slots are filled in an order that matters, since each fall-back copies one settled
   // earlier: hover from normal, pressed from hover, inactive from normal. With only "ok" and
   // "ok_h" found, normal and inactive show "ok", hover and pressed show "ok_h".
   mNormalTexture = findPicture(base);
   if (!mNormalTexture)
      mNormalTexture = findPicture(base + "_n");
   mHilightTexture = findPicture(base + "_h");
   if (!mHilightTexture)
      mHilightTexture = mNormalTexture;
   mDepressedTexture = findPicture(base + "_d");
   if (!mDepressedTexture)
      mDepressedTexture = mHilightTexture;
   mInactiveTexture = findPicture(base + "_i");
   if (!mInactiveTexture)
      mInactiveTexture = mNormalTexture;
   invalidate();
}

bool GuiBitmapButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   // This comes after the parent's wake because setBitmap takes no textures until mAwake is set. A
   // name never set is null here and is stored as "".
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapButtonCtrl::onSleep()
{
   releaseTextures();
   Parent::onSleep();
}

void GuiBitmapButtonCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   // Only an extent of exactly 0 by 0 takes the picture's size. A sleeping button holds no
   // texture, so its extent stays as it is.
   if (mExtent == Point2I(0, 0) && mNormalTexture)
   {
      const TextureEntry* normal = mNormalTexture.entry();
      resize(mPosition, Point2I(S32(normal->bitmapWidth), S32(normal->bitmapHeight)));
   }
}

TextureEntry* GuiBitmapButtonCtrl::stateTexture() const
{
   // The order sets the priority: inactive hides every other state, and pressed or on wins over
   // hover.
   if (!mActive)
      return mInactiveTexture.entry();
   if (mDepressed || mStateOn)
      return mDepressedTexture.entry();
   if (mMouseOver)
      return mHilightTexture.entry();
   return mNormalTexture.entry();
}

void GuiBitmapButtonCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   TextureEntry* texture = stateTexture();
   if (!texture)
   {
      Parent::renderControl(offset, updateRect);
      return;
   }
   DGL::resetDrawModulation();
   DGL::blitTextureStretched(texture, RectI(offset, mExtent), 0, 0.0f, false);
   renderChildren(offset, updateRect);
}

void GuiBitmapButtonTextCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   TextureEntry* texture = stateTexture();
   if (!texture)
   {
      Parent::renderControl(offset, updateRect);
      return;
   }
   const GuiControlProfile& profile = *getProfile();
   DGL::resetDrawModulation();
   DGL::blitTextureStretched(texture, RectI(offset, mExtent), 0, 0.0f, false);
   // The picture is drawn with the modulation reset; the font colour is set only afterwards, so
   // that it tints the caption and not the picture.
   DGL::setModulationColor(profile.mFontColor);
   Point2I textOffset = offset + profile.mTextOffset;
   // The caption moves one pixel right and down only while pressed; a button that is merely on
   // shows the pressed picture with its caption in place.
   if (mDepressed)
      textOffset = textOffset + Point2I(1, 1);
   renderJustifiedText(textOffset, mExtent, mButtonText);
   renderChildren(offset, updateRect);
}
