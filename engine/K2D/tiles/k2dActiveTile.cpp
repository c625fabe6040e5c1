// The active tile's base: registration checks and its "2DAT" block.
#include "K2D/tiles/k2dActiveTile.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"

// Checks an active tile's datablock at registration and handles the base part of its stream data,
// which is a header alone.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dActiveTileDatablock, 1, AbstractClassRep::DataBlockClass);
DEFINE_SCRIPT_CLASS(k2dActiveTile);

namespace
{
const k2dStreamBlock activeTileBlock("k2dActiveTile", "2DAT", {{1, false}});
} // namespace

void k2dActiveTileDatablock::declareFields()
{
   Parent::declareFields();
}

void k2dActiveTile::declareFields()
{
   Parent::declareFields();
}

bool k2dActiveTile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   k2dActiveTileDatablock* datablock = mDatablock.get();
   // A tile with no datablock at all passes this test and registers normally.
   if (datablock && !k2dIsDatablockValid(datablock))
   {
      Con::printWarning("k2dActiveTile::onAdd() - k2dActiveTile Datablock is invalid! (%s)",
                        datablock->getName() ? datablock->getName() : "");
      return false;
   }
   return true;
}

bool k2dActiveTile::loadStream(Stream& stream, k2dSceneGraph*, const k2dLoadedObjects&, U32)
{
   U32 version = 0;
   // Only the header is consumed, which leaves the stream at the start of a subclass's own block.
   return activeTileBlock.readHeader(stream, version);
}

bool k2dActiveTile::saveStream(Stream& stream, U32 savePass, k2dSceneGraph*)
{
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   // Subclasses call this before writing their own block, so false here must stop them too.
   return activeTileBlock.writeHeader(stream);
}
