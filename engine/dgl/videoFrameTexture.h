// The video player's frame buffers as textures: each frame is an updatable
// texture entry (kind 3, clamped) that keeps its RGB bitmap, which the
// decoding thread writes and the main thread uploads again. Without a
// drawing context the entries are made and kept with their bitmaps and no GL
// call is made; they upload when a context comes. The entry is held through
// its TextureRef.
#pragma once

#include "core/video/videoOutputs.h"
#include "dgl/textureManager.h"

class VideoFrameTexture : public VideoFrame
{
public:
   VideoFrameTexture(U32 width, U32 height);

   U8* pixels() override;
   U32 width() const override { return mWidth; }
   U32 height() const override { return mHeight; }
   void upload() override;

   // For drawing.
   const TextureRef& texture() const { return mTexture; }

private:
   TextureRef mTexture;
   U32 mWidth;
   U32 mHeight;
};

class VideoFrameTextures : public VideoFrameMaker
{
public:
   std::unique_ptr<VideoFrame> makeFrame(U32 width, U32 height) override;
   // 4096, or the GL limit when a context is current and it is lower.
   U32 maxFrameSize() const override;
};
