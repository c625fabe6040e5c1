// k2dChunkedSprite: the scene object that shows a chunked image over its
// oriented box, tile by tile, repeated repeatX x repeatY times. It draws on
// its own, so the scene flushes the sprite batch before it.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/sprites/k2dChunkedImageDatablock.h"

class k2dChunkedSprite : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dChunkedSprite, k2dSceneObject);

public:
   // Each repeat draws every tile, so a frame's work grows with their
   // product: counts from files and scripts are held to this.
   static constexpr S32 MaxRepeat = 1024;

   k2dChunkedSprite();
   ~k2dChunkedSprite() override;

   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DCS" block after the scene object's.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   bool setChunkedImage(const char* name);
   // Counts below 1 become 1 and above MaxRepeat become MaxRepeat, each
   // with its warning.
   void setRepeat(S32 x, S32 y);
   k2dChunkedImageDatablock* getChunkedImage() const
   {
      return static_cast<k2dChunkedImageDatablock*>(mChunkedImage.get());
   }
   S32 getRepeatX() const { return mRepeatX; }
   S32 getRepeatY() const { return mRepeatY; }

private:
   // The whole image over the four corners, tile by tile.
   void drawImage(const ChunkedTextureEntry& image, const Point2F corners[4]) const;

   SafeObjectPtr mChunkedImage;
   S32 mRepeatX = 1;
   S32 mRepeatY = 1;
   U32 mSpriteLastSavePass = 0;
};
