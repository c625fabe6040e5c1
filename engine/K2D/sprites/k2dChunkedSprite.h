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
   // "2DCS" in its four little-endian bytes.
   static constexpr U32 StreamTag = 0x53434432;
   static constexpr U32 StreamVersion = 1;
   // Each repeat draws every tile, so a frame's work grows with their
   // product: counts from files and scripts are held to this.
   static constexpr S32 MaxRepeat = 1024;

   k2dChunkedSprite();
   ~k2dChunkedSprite() override;

   void renderObject(const RectF& viewRect, const RectF& clipRect);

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

   // The "2DCS" block, after the scene object's own.
   bool writeSpriteBlock(Stream& stream);
   bool readSpriteBlock(Stream& stream);

private:
   // The whole image over the four corners, tile by tile.
   void drawImage(const ChunkedTextureEntry& image, const Point2F corners[4]) const;

   SafeObjectPtr mChunkedImage;
   S32 mRepeatX = 1;
   S32 mRepeatY = 1;
};
