// Video frames as updatable textures, and the frame size limit the drawing
// context sets.
#include "dgl/videoFrameTexture.h"

#include "platform/glBinding.h"

#include <algorithm>

namespace
{
constexpr U32 LargestFrame = 4096;
}

VideoFrameTexture::VideoFrameTexture(U32 width, U32 height)
   : mWidth(width), mHeight(height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGB);
   mTexture = TextureManager::installUpdatableBitmap(nullptr, bitmap, true);
}

U8* VideoFrameTexture::pixels()
{
   return mTexture.entry()->bitmap->getBits();
}

void VideoFrameTexture::upload()
{
   mTexture.reupload();
}

std::unique_ptr<VideoFrame> VideoFrameTextures::makeFrame(U32 width, U32 height)
{
   return std::make_unique<VideoFrameTexture>(width, height);
}

U32 VideoFrameTextures::maxFrameSize() const
{
   // The GL query needs a context, so without a live texture manager the answer is the fixed cap.
   if (!TextureManager::isCreated() || TextureManager::isZombie())
      return LargestFrame;
   GLint limit = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
   // The limit starts at 0, so a query that writes nothing yields 4096, and testing the sign first
   // keeps the cast from turning a negative into a huge size. A limit of 2048 gives 2048, 16384
   // gives 4096.
   return limit > 0 ? std::min(U32(limit), LargestFrame) : LargestFrame;
}
