// Copying back-buffer rectangles into a growing texture, and making that
// texture again around device changes.
#include "dgl/screenGrabTexture.h"

#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "platform/glBinding.h"

ScreenGrabTexture::ScreenGrabTexture()
{
   mListenerKey = TextureManager::addEventListener(&ScreenGrabTexture::onTextureEvent, this);
}

ScreenGrabTexture::~ScreenGrabTexture()
{
   // The manager's list holds a bare pointer to this grab, so the key must be withdrawn before the
   // object goes.
   TextureManager::removeEventListener(mListenerKey);
}

// While the manager refuses uploads this still yields an entry, but with GL name 0, which
// copyFromBackBuffer checks for.
void ScreenGrabTexture::makeTexture(S32 width, S32 height)
{
   // Unnamed: the manager leaves it to this grab around device changes.
   GBitmap* bitmap = new GBitmap(U32(width), U32(height), false, GBitmap::RGBA);
   mTexture = std::make_unique<TextureRef>(
      TextureManager::installBitmap(nullptr, bitmap, KeepBitmapTexture, true));
}

void ScreenGrabTexture::setCaptureRect(const RectI& screenRect)
{
   const Point2I size = screenRect.extent;
   if (size.x < 1 || size.y < 1)
      return;

   mValid = 1;
   if (!mTexture)
   {
      makeTexture(size.x, size.y);
      mGrabWidth = size.x;
      mGrabHeight = size.y;
   }
   if (mChained)
      mChained->setCaptureRect(screenRect);

   // With a drawable 600 high, a rectangle at y 100 and 200 high starts at 600 - 200 - 100 = 300
   // from the bottom.
   const Point2I glPosition(screenRect.point.x, DGL::drawableHeight() - size.y - screenRect.point.y);
   if (size == mCaptureExtent)
      mCapturePosition = glPosition;
   else
   {
      mCapturePosition = glPosition;
      mCaptureExtent = size;
      TextureEntry* entry = mTexture->entry();
      // The upload size is the size the texture was made with. One made at 800x600 takes 640x480
      // in place, changing only the bitmap size; 1024x768 needs a new one.
      if (entry->uploadWidth >= U32(size.x) && entry->uploadHeight >= U32(size.y))
      {
         entry->bitmapWidth = U32(size.x);
         entry->bitmapHeight = U32(size.y);
      }
      else
      {
         mTexture.reset();
         makeTexture(size.x, size.y);
         mGrabWidth = size.x;
         mGrabHeight = size.y;
      }
   }

   // Fetched again because the branch above may have replaced the texture. A 640x480 capture in a
   // 1024x512 texture gives 0.9375 for the height and 0.625 for the width.
   const TextureEntry* entry = mTexture->entry();
   mUsedArea[0] = F32(screenRect.point.x);
   mUsedArea[1] = F32(size.y) / F32(entry->texHeight);
   mUsedArea[2] = F32(size.x) / F32(entry->texWidth);
   mUsedArea[3] = F32(screenRect.point.y);
}

void ScreenGrabTexture::copyFromBackBuffer()
{
   if (!mValid || !mTexture || mTexture->glName() == 0)
      return;
   glReadBuffer(GL_BACK);
   glBindTexture(GL_TEXTURE_2D, mTexture->glName());
   // Overwrites storage that makeTexture allocated, starting at its first texel, and leaves the
   // texture bound.
   glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mCapturePosition.x, mCapturePosition.y, mCaptureExtent.x,
                       mCaptureExtent.y);
}

TextureRef ScreenGrabTexture::textureRef() const
{
   return mTexture ? *mTexture : TextureRef();
}

void ScreenGrabTexture::onTextureEvent(U32 event, void* grabPointer)
{
   ScreenGrabTexture* grab = static_cast<ScreenGrabTexture*>(grabPointer);
   if (event == TextureZombify)
      grab->mTexture.reset();
   else if (event == TextureEndResurrect)
   {
      // The first context's resurrect comes without a zombify before it.
      grab->mTexture.reset();
      // The sizes outlive the handle, so the texture comes back as large as it was and mUsedArea
      // still holds. The manager already allows uploads when it sends this event.
      if (grab->mGrabWidth > 0 && grab->mGrabHeight > 0)
      {
         grab->makeTexture(grab->mGrabWidth, grab->mGrabHeight);
         // The grab goes on copying the rectangle it had.
         if (grab->mValid)
         {
            grab->mTexture->entry()->bitmapWidth = U32(grab->mCaptureExtent.x);
            grab->mTexture->entry()->bitmapHeight = U32(grab->mCaptureExtent.y);
         }
      }
   }
}
