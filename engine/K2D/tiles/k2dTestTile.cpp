// The pulsing test tile: its datablock check, its cycle, its quad and its
// "2DAT" block.
#include "K2D/tiles/k2dTestTile.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "math/processRandom.h"
#include "platform/glBinding.h"

#include <cmath>

// Fills a tile with one colour scaled by a brightness that climbs towards 1 and drops back to 0.
// resetTile picks offset and colour, integrateTile advances the phase, and getIntensity joins
// phase and offset for renderTile. Of these only the phase is streamed, after the parent's data.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dTestTileDatablock, 1, AbstractClassRep::DataBlockClass);
DEFINE_SCRIPT_CLASS(k2dTestTile);

namespace
{
const k2dStreamBlock testTileBlock("k2dTestTile", "2DAT", {{1, false}});
} // namespace

void k2dTestTileDatablock::declareFields()
{
   Parent::declareFields();
}

void k2dTestTile::declareFields()
{
   Parent::declareFields();
}

bool k2dTestTile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   k2dActiveTileDatablock* datablock = getDatablock();
   // A tile without a datablock is accepted; one of another class fails the cast and is refused.
   if (!datablock)
      return true;
   auto* own = dynamic_cast<k2dTestTileDatablock*>(datablock);
   if (!own || !k2dIsDatablockValid(own))
   {
      Con::printWarning("k2dTestTile::onAdd() - k2dTestTile Datablock is invalid! (%s)",
                        own ? (own->getName() ? own->getName() : "") : "UNKNOWN!");
      return false;
   }
   return true;
}

void k2dTestTile::resetTile()
{
   mPhase = 0.0f;
   MRandomLCG& random = generalRandom();
   mOffset = random.nextUnitFloat();
   // The order of the draws decides which random number each channel gets.
   mColour.blue = random.nextUnitFloat();
   mColour.green = random.nextUnitFloat();
   mColour.red = random.nextUnitFloat();
   mColour.alpha = 1.0f;
}

void k2dTestTile::integrateTile(F32, F32 elapsed, k2dDebugStats&)
{
   // Wraps into [0, 1), the range loadStream insists on: 0.9 + 0.25 becomes 0.15.
   mPhase = std::fmod(mPhase + elapsed, 1.0f);
}

F32 k2dTestTile::getIntensity() const
{
   return std::fmod(mOffset + mPhase, 1.0f);
}

void k2dTestTile::renderTile(const RectF&, const RectF&, const Point2F* corners)
{
   const F32 intensity = getIntensity();
   glDisable(GL_TEXTURE_2D);
   glColor4f(mColour.red * intensity, mColour.green * intensity, mColour.blue * intensity, 1.0f);
   glBegin(GL_QUADS);
   for (U32 i = 0; i < 4; ++i)
      glVertex2f(corners[i].x, corners[i].y);
   glEnd();
   // White and texturing are put back for whatever draws next.
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glEnable(GL_TEXTURE_2D);
}

bool k2dTestTile::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !testTileBlock.readHeader(stream, version))
      return false;
   F32 phase = 0;
   // Written as a negated range so that NaN, which fails both comparisons, is refused too; mPhase
   // changes only after the check.
   if (!stream.read(&phase) || !(phase >= 0.0f && phase < 1.0f))
   {
      testTileBlock.reportInvalid();
      return false;
   }
   mPhase = phase;
   return true;
}

bool k2dTestTile::saveStream(Stream& stream, U32 savePass, k2dSceneGraph* scene)
{
   if (!Parent::saveStream(stream, savePass, scene))
      return false;
   if (k2dStreamBlock::alreadySaved(mTestTileLastSavePass, savePass))
      return true;
   return testTileBlock.writeHeader(stream) && stream.write(mPhase);
}
