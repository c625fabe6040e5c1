// Bitmap cursors: their fields, their place in GuiDataGroup and their drawing.
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "dgl/dgl.h"
#include "gui/core/guiControlProfile.h"

// Draws an image cursor and loads its texture at the first render rather than in onAdd. That load
// also sets the extent, which is (1, 1) until then.
DEFINE_SCRIPT_CLASS(GuiCursor);

void GuiCursor::declareFields()
{
   Parent::declareFields();
   registerField("hotSpot", TypePoint2I, fieldOffset(&GuiCursor::mHotSpot));
   registerField("renderOffset", TypePoint2F, fieldOffset(&GuiCursor::mRenderOffset));
   registerField("bitmapName", TypeFilename, fieldOffset(&GuiCursor::mBitmapName));
}

bool GuiCursor::onAdd()
{
   if (!Parent::onAdd())
      return false;
   Sim::guiDataGroup()->addObject(this);
   return true;
}

bool GuiCursor::render(const Point2I& point)
{
   // A failed load leaves the texture empty, so the next render tries again.
   if (!mTexture && mBitmapName && *mBitmapName)
   {
      mTexture = TextureManager::obtainTexture(mBitmapName, PlainTexture, false, false);
      if (!mTexture)
         return false;
      mExtent = Point2I(S32(mTexture.entry()->bitmapWidth), S32(mTexture.entry()->bitmapHeight));
   }
   if (!mTexture)
      return false;
   // The offset is a share of the image size, cut to whole pixels: 0.25 of a width of 30 is 7.5
   // and moves the image 7 left.
   const Point2I at(point.x - S32(mRenderOffset.x * F32(mExtent.x)), point.y - S32(mRenderOffset.y * F32(mExtent.y)));
   DGL::resetDrawModulation();
   DGL::blitTextureAt(mTexture.entry(), at, 0);
   return true;
}
