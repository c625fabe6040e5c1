// ScreenGrabTexture: a clamped RGBA texture (held through a TextureRef) that
// receives a window rectangle of the frame being drawn, for full-screen
// effects; it listens to the texture manager to outlive device changes.
#pragma once

#include "dgl/textureManager.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <memory>

// The texture grows and never shrinks; every rectangle is passed on to the
// chained grab. Main thread only, like every GL call.
class ScreenGrabTexture
{
public:
   ScreenGrabTexture();
   ~ScreenGrabTexture();
   ScreenGrabTexture(const ScreenGrabTexture&) = delete;
   ScreenGrabTexture& operator=(const ScreenGrabTexture&) = delete;

   // The window rectangle (origin at the upper left, y down) the next copies
   // take. A side below 1 leaves the grab as it was.
   void setCaptureRect(const RectI& screenRect);
   // Copies the rectangle from the back buffer into the texture; nothing
   // before a rectangle is set or while the texture has no GL name.
   void copyFromBackBuffer();
   // A retained handle to the texture; empty while there is none.
   TextureRef textureRef() const;

   // The grab that follows every rectangle this one is given; owned.
   void setChainedGrab(std::unique_ptr<ScreenGrabTexture> grab) { mChained = std::move(grab); }
   ScreenGrabTexture* chainedGrab() const { return mChained.get(); }

   S32 grabWidth() const { return mGrabWidth; }
   S32 grabHeight() const { return mGrabHeight; }
   // Lower-left corner in GL window coordinates (y from the bottom).
   Point2I capturePosition() const { return mCapturePosition; }
   Point2I captureExtent() const { return mCaptureExtent; }
   // In this order: the rectangle's x, captured height / texHeight, captured
   // width / texWidth, the rectangle's y.
   const F32* usedArea() const { return mUsedArea; }
   bool isValid() const { return mValid != 0; }

private:
   static void onTextureEvent(U32 event, void* grab);
   void makeTexture(S32 width, S32 height);

   std::unique_ptr<TextureRef> mTexture;
   S32 mGrabWidth = 0;
   S32 mGrabHeight = 0;
   S32 mListenerKey = -1;
   Point2I mCapturePosition;
   Point2I mCaptureExtent;
   F32 mUsedArea[4] = {};
   U8 mValid = 0;
   std::unique_ptr<ScreenGrabTexture> mChained;
};
