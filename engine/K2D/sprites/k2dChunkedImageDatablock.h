// k2dChunkedImageDatablock: names an image that may be larger than a texture
// and holds it as the texture manager's grid of 256 x 256 tiles.
#pragma once

#include "K2D/physics/k2dBaseDatablock.h"
#include "dgl/chunkedTexture.h"

class k2dChunkedImageDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dChunkedImageDatablock, k2dBaseDatablock);

public:
   k2dChunkedImageDatablock();
   static void declareFields();

   // Refused when the image can't be loaded.
   bool onAdd() override;
   // Loads the image's tiles; the valid flag says whether it worked.
   void calculateChunkedImage();

   const ChunkedTextureRef& getChunkedTexture() const { return mChunkedTexture; }

   StringEntry mImageName;

private:
   ChunkedTextureRef mChunkedTexture;
};
