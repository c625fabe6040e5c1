// The chunked image datablock: its image field and the load of its tiles.
#include "K2D/sprites/k2dChunkedImageDatablock.h"

#include "console/console.h"
#include "console/consoleTypes.h"

// Resolves an image name into the tiled texture a chunked sprite draws: onAdd runs the load and
// lets the parent's add go ahead only if it raised the valid flag.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dChunkedImageDatablock, 1, AbstractClassRep::DataBlockClass);

k2dChunkedImageDatablock::k2dChunkedImageDatablock()
{
   mImageName = StringTable::intern("");
}

void k2dChunkedImageDatablock::declareFields()
{
   Parent::declareFields();
   registerField("imageName", TypeFilename, fieldOffset(&k2dChunkedImageDatablock::mImageName));
}

void k2dChunkedImageDatablock::calculateChunkedImage()
{
   // Cleared before the load, so a failed reload doesn't keep the mark of an earlier success.
   setIsValid(false);
   mChunkedTexture = TextureManager::obtainChunkedTexture(mImageName);
   if (!mChunkedTexture)
   {
      Con::printWarning("k2dChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!");
      return;
   }
   setIsValid(true);
}

bool k2dChunkedImageDatablock::onAdd()
{
   calculateChunkedImage();
   return getIsValid() && Parent::onAdd();
}
