// The chunked picture control: loading by name or bound variable, and the
// stretched or repeated drawing of the tiles.
#include "gui/game/guiChunkedBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"

// Holds a tiled picture from wake to sleep and draws it. Waking picks the name from the field or
// the bound variable and obtains the texture; drawing scales each tile into place, once for the
// whole control or once for each repeated copy.
DEFINE_SCRIPT_CLASS(GuiChunkedBitmapCtrl);

void GuiChunkedBitmapCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("GuiChunkedBitmapCtrl");
   registerField("bitmap", TypeFilename, fieldOffset(&GuiChunkedBitmapCtrl::mBitmapName));
   registerField("useVariable", TypeBool, fieldOffset(&GuiChunkedBitmapCtrl::mUseVariable));
   registerField("tile", TypeBool, fieldOffset(&GuiChunkedBitmapCtrl::mTile));
   closeFieldGroup("GuiChunkedBitmapCtrl");
}

bool GuiChunkedBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   const char* name = mUseVariable ? readBoundVariable() : mBitmapName;
   // Without a name the control still wakes; the texture stays empty and renderControl leaves the
   // drawing to the parent.
   if (name && *name)
      mTexture = TextureManager::obtainChunkedTexture(name);
   return true;
}

void GuiChunkedBitmapCtrl::onSleep()
{
   mTexture = ChunkedTextureRef();
   Parent::onSleep();
}

void GuiChunkedBitmapCtrl::setBitmap(const char* name)
{
   // Saved before the sleep, because the test further down needs the state from before the change.
   const bool wasAwake = mAwake;
   if (wasAwake)
      onSleep();
   mBitmapName = StringTable::intern(name ? name : "", true);
   // Waking reads the bound variable when useVariable is set, so the new name is loaded only
   // without it.
   if (wasAwake && isRegistered())
      onWake();
   invalidate();
}

void GuiChunkedBitmapCtrl::drawChunkedPicture(const ChunkedTextureRef& picture, const RectI& rect)
{
   const ChunkedTextureEntry* entry = picture.entry();
   // The sizes are divisors below, so a zero one must stop here.
   if (!entry || entry->width == 0 || entry->height == 0)
      return;
   DGL::resetDrawModulation();
   const F32 scaleX = F32(rect.extent.x) / F32(entry->width);
   const F32 scaleY = F32(rect.extent.y) / F32(entry->height);
   const S32 side = S32(ChunkedTextureEntry::TileSide);
   for (U32 row = 0; row < entry->rows; ++row)
      for (U32 column = 0; column < entry->columns; ++column)
      {
         TextureRef tile;
         picture.tileTexture(tile, column, row);
         const TextureEntry* texture = tile.entry();
         if (!texture)
            continue;
         const S32 tileWidth = S32(texture->bitmapWidth);
         const S32 tileHeight = S32(texture->bitmapHeight);
         // Edges are computed from picture coordinates, not by adding up rounded widths, so
         // neighbouring tiles meet. A picture 300 wide drawn 150 wide has scale 0.5: column 0
         // covers 0 to 128 and column 1 covers 128 to 150.
         const S32 left = rect.point.x + S32(scaleX * F32(side * S32(column)));
         const S32 top = rect.point.y + S32(scaleY * F32(side * S32(row)));
         // The last column takes the rectangle's own edge, so rounding down cannot leave a gap
         // there.
         const S32 right = column + 1 == entry->columns ? rect.point.x + rect.extent.x
                                                        : rect.point.x + S32(scaleX * F32(side * S32(column) + tileWidth));
         const S32 bottom = row + 1 == entry->rows ? rect.point.y + rect.extent.y
                                                   : rect.point.y + S32(scaleY * F32(side * S32(row) + tileHeight));
         DGL::blitTextureStretched(texture, RectI(left, top, right - left, bottom - top), 0, 0.0f, false);
      }
}

void GuiChunkedBitmapCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const ChunkedTextureEntry* entry = mTexture.entry();
   if (!entry)
   {
      Parent::renderControl(offset, updateRect);
      return;
   }
   if (mTile)
   {
      // Copies past the control's edge are cut by the clip rectangle.
      const S32 width = S32(entry->width);
      const S32 height = S32(entry->height);
      // The tests for a positive size keep a zero step from looping forever. A picture 100 wide in
      // a control 250 wide is drawn at 0, 100 and 200.
      for (S32 y = 0; height > 0 && y < mExtent.y; y += height)
         for (S32 x = 0; width > 0 && x < mExtent.x; x += width)
            drawChunkedPicture(mTexture, RectI(offset.x + x, offset.y + y, width, height));
   }
   else
      drawChunkedPicture(mTexture, RectI(offset, mExtent));
   renderChildren(offset, updateRect);
}
