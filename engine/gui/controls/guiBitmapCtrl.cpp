// The picture control: its texture, tiling offset and drawing.
#include "gui/controls/guiBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"

// Shows one texture, either stretched to the control's bounds or repeated across them from a
// scroll offset. Script assignments to the picture field and direct calls both end in setBitmap,
// which keeps name and texture in step. Sleeping releases the texture but keeps the name, from
// which waking takes it again.
DEFINE_SCRIPT_CLASS(GuiBitmapCtrl);

namespace
{
S32 wrapToByte(S32 value)
{
   // In C++ the remainder of a negative value is negative or zero, hence the added 256: -10 gives
   // -10, then 246. A value of 300 gives 44.
   return ((value % 256) + 256) % 256;
}
} // namespace

void GuiBitmapCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("GuiBitmapCtrl");
   registerGuardedField("bitmap", TypeFilename, fieldOffset(&GuiBitmapCtrl::mBitmapName), &setBitmapField,
                        &valueUnchanged);
   registerField("wrap", TypeBool, fieldOffset(&GuiBitmapCtrl::mWrap));
   closeFieldGroup("GuiBitmapCtrl");
}

bool GuiBitmapCtrl::setBitmapField(ConsoleObject* object, const char* data)
{
   static_cast<GuiBitmapCtrl*>(object)->setBitmap(data);
   return false;
}

void GuiBitmapCtrl::setBitmap(const char* path)
{
   mBitmapName = StringTable::intern(path ? path : "", true);
   // Unlike the picture button, this does not wait for the control to be awake: the texture is
   // taken at once.
   if (*mBitmapName)
      mTexture = TextureManager::obtainTexture(mBitmapName, PlainTexture, true, false);
   else
      mTexture.release();
   invalidate();
}

void GuiBitmapCtrl::setOffset(S32 x, S32 y)
{
   // The half-size shift uses the texture held at the time of the call, so a later picture does
   // not change a stored offset. With a 64 by 32 picture, (230, 0) becomes (262, 16) and is stored
   // as (6, 16).
   if (const TextureEntry* texture = mTexture.entry())
   {
      x += S32(texture->bitmapWidth / 2);
      y += S32(texture->bitmapHeight / 2);
   }
   mOffset = Point2I(wrapToByte(x), wrapToByte(y));
}

bool GuiBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName);
   return true;
}

void GuiBitmapCtrl::onSleep()
{
   mTexture.release();
   Parent::onSleep();
}

void GuiBitmapCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   // A tiled picture is left out because its extent is the area to cover, not the size of one
   // tile.
   if (!mWrap && mExtent == Point2I(0, 0) && mTexture)
   {
      const TextureEntry* texture = mTexture.entry();
      resize(mPosition, Point2I(S32(texture->bitmapWidth), S32(texture->bitmapHeight)));
   }
}

void GuiBitmapCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI bounds(offset, mExtent);
   const TextureEntry* texture = mTexture.entry();
   if (texture)
   {
      DGL::resetDrawModulation();
      if (!mWrap)
         DGL::blitTextureStretched(texture, bounds, 0, 0.0f, false);
      else
      {
         // Tiles past the control's edge are cut by the clip rectangle.
         const S32 w = S32(texture->bitmapWidth);
         const S32 h = S32(texture->bitmapHeight);
         // The extra tile covers the gap that the shift opens at the far edge. For a control 100
         // wide and tiles 64 wide, columns is 2.56, so three tiles are drawn; even at the largest
         // shift, 63, they reach 129.
         const F32 columns = F32(mExtent.x) / F32(w) + 1.0f;
         const F32 rows = F32(mExtent.y) / F32(h) + 1.0f;
         const S32 shiftX = mOffset.x % w;
         const S32 shiftY = mOffset.y % h;
         for (S32 row = 0; F32(row) < rows; ++row)
            for (S32 column = 0; F32(column) < columns; ++column)
               DGL::blitTextureStretched(
                  texture, RectI(offset.x + column * w - shiftX, offset.y + row * h - shiftY, w, h), 0, 0.0f,
                  false);
      }
   }
   const GuiControlProfile& profile = *getProfile();
   if (profile.mBorder != 0 || !texture)
      DGL::drawRectOutline(bounds, profile.mBorderColor);
   renderChildren(offset, updateRect);
}
